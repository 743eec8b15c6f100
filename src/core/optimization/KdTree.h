#pragma once
// A k-d tree over points of a few dimensions, for the k nearest neighbours of every point of a set
// without comparing each pair.

#include <cstdint>
#include <vector>

namespace qvx {

class KdTree {
public:
    // `points`: count x dims values, row by row; kept by reference, must outlive the tree.
    KdTree(const std::vector<float>& points, int count, int dims);
    // The k nearest points to `query`, nearest first. Among points at equal distance the search
    // keeps those it meets first: the same ones on every run.
    void nearest(const float* query, int k, std::vector<int32_t>& out) const;

private:
    struct Node {
        int32_t begin, end; // range of m_order
        int32_t left = -1, right = -1;
        int32_t dim = 0;
        float split = 0;
    };
    int32_t build(int32_t begin, int32_t end);

    const std::vector<float>& m_points;
    int m_dims;
    std::vector<int32_t> m_order;
    std::vector<Node> m_nodes;
};

} // namespace qvx
