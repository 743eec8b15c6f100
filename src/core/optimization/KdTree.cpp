#include "core/optimization/KdTree.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <utility>

namespace qvx {

namespace {
constexpr int32_t kLeafSize = 12;

struct Best {
    float dist;
    int32_t index;
    bool operator<(const Best& o) const { return dist < o.dist || (dist == o.dist && index < o.index); }
};
} // namespace

KdTree::KdTree(const std::vector<float>& points, int count, int dims)
    : m_points(points)
    , m_dims(dims)
    , m_order(size_t(count)) {
    std::iota(m_order.begin(), m_order.end(), 0);
    m_nodes.reserve(size_t(2 * count / kLeafSize + 2));
    if (count > 0) build(0, count);
}

int32_t KdTree::build(int32_t begin, int32_t end) {
    const auto id = int32_t(m_nodes.size());
    m_nodes.push_back(Node{begin, end});
    if (end - begin <= kLeafSize || m_dims == 0) return id;
    // Split the widest dimension at its median.
    int bestDim = 0;
    float bestSpread = -1;
    for (int d = 0; d < m_dims; ++d) {
        float lo = m_points[size_t(m_order[begin]) * m_dims + d], hi = lo;
        for (int32_t i = begin + 1; i < end; ++i) {
            const float v = m_points[size_t(m_order[i]) * m_dims + d];
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        if (hi - lo > bestSpread) {
            bestSpread = hi - lo;
            bestDim = d;
        }
    }
    if (bestSpread <= 0) return id; // all points equal: one leaf
    const int32_t mid = begin + (end - begin) / 2;
    std::nth_element(
        m_order.begin() + begin, m_order.begin() + mid, m_order.begin() + end, [&](int32_t a, int32_t b) {
            return m_points[size_t(a) * m_dims + bestDim] < m_points[size_t(b) * m_dims + bestDim];
        });
    const float split = m_points[size_t(m_order[mid]) * m_dims + bestDim];
    const int32_t left = build(begin, mid);
    const int32_t right = build(mid, end);
    Node& n = m_nodes[size_t(id)];
    n.dim = bestDim;
    n.split = split;
    n.left = left;
    n.right = right;
    return id;
}

void KdTree::nearest(const float* query, int k, std::vector<int32_t>& out) const {
    out.clear();
    if (m_nodes.empty() || k <= 0) return;
    std::vector<Best> best; // sorted, at most k
    best.reserve(size_t(k) + 1);
    auto limit = [&] { return int(best.size()) == k ? best.back().dist : std::numeric_limits<float>::max(); };
    std::vector<float> offset(size_t(m_dims), 0.0f); // per dimension: the query's distance to the box
    // Depth first, nearer side first. A farther side is a box whose distance from the query is at
    // least the sum over the dimensions of the offsets to its planes; it is skipped when that reaches
    // the k-th distance found so far (a point at that very distance changes nothing but a tie).
    auto search = [&](auto&& self, int32_t id, float bound) -> void {
        const Node& n = m_nodes[size_t(id)];
        if (n.left < 0) {
            for (int32_t i = n.begin; i < n.end; ++i) {
                const int32_t point = m_order[i];
                const float* p = m_points.data() + size_t(point) * m_dims;
                const float most = limit();
                float sum = 0;
                for (int d = 0; d < m_dims && sum < most; ++d) {
                    const float diff = query[d] - p[d];
                    sum += diff * diff;
                }
                if (sum >= most) continue;
                const Best b{sum, point};
                best.insert(std::upper_bound(best.begin(), best.end(), b), b);
                if (int(best.size()) > k) best.pop_back();
            }
            return;
        }
        const float diff = query[n.dim] - n.split;
        self(self, diff < 0 ? n.left : n.right, bound);
        const float old = offset[size_t(n.dim)];
        const float farBound = bound - old * old + diff * diff;
        if (farBound >= limit()) return;
        offset[size_t(n.dim)] = diff;
        self(self, diff < 0 ? n.right : n.left, farBound);
        offset[size_t(n.dim)] = old;
    };
    search(search, 0, 0.0f);
    for (const Best& b : best)
        out.push_back(b.index);
}

} // namespace qvx
