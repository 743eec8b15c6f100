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
    // The k nearest points to `query`, nearest first, searching the boxes nearest the query first.
    // Among points at equal distance the search keeps those it meets first: the same ones on every
    // run. When `maxExamined` > 0 the search stops once it has compared that many points and holds
    // k: in many dimensions an exact answer means comparing most of the set, and points found
    // after that many comparisons are near, if not always the very nearest.
    void nearest(const float* query, int k, std::vector<int32_t>& out, int maxExamined = 0) const;

private:
    struct Node {
        int32_t begin, end; // range of m_order
        int32_t left = -1, right = -1;
    };
    int32_t build(int32_t begin, int32_t end);
    // Squared distance from `query` to the bounding box of a node.
    float boxDistance(const float* query, int32_t node) const;

    const std::vector<float>& m_points;
    int m_dims;
    std::vector<int32_t> m_order;
    std::vector<Node> m_nodes;
    std::vector<float> m_boxes; // per node: dims lows, then dims highs
};

} // namespace qvx
