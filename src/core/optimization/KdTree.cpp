/*
 * Builds a k-d tree over a flat, row-major array of points and answers k-nearest queries by
 * best-first search. build() sorts the permutation m_order in place, giving each node an index
 * range and a bounding box. It splits a range at the median of its widest dimension until the
 * range holds at most kLeafSize points. nearest() walks down to the nearer leaf, queues the
 * farther sides by their box distance, and keeps a sorted list of the k best squared distances;
 * that list also bounds which boxes and coordinates are still worth examining.
 */
#include "core/optimization/KdTree.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <queue>
#include <utility>

namespace qvx {

namespace {
// A range of this many points or fewer becomes a leaf. For example, 100 points split into 50 and
// 50, then 25 and 25, then 12 and 13, and the 13 split again into 6 and 7.
constexpr int32_t kLeafSize = 12;

struct Best {
    float dist;
    int32_t index;
    // Ties in distance are ordered by point index, so the order inside the result does not depend
    // on which leaf was visited first.
    bool operator<(const Best& o) const { return dist < o.dist || (dist == o.dist && index < o.index); }
};

// A box waiting to be searched; the nearest box first, ties by node so the order is fixed.
struct Pending {
    float dist;
    int32_t node;
    bool operator>(const Pending& o) const { return dist > o.dist || (dist == o.dist && node > o.node); }
};
} // namespace

KdTree::KdTree(const std::vector<float>& points, int count, int dims)
    : m_points(points)
    , m_dims(dims)
    , m_order(size_t(count)) {
    std::iota(m_order.begin(), m_order.end(), 0);
    m_nodes.reserve(size_t(2 * count / kLeafSize + 2));
    m_boxes.reserve(m_nodes.capacity() * size_t(2 * dims));
    if (count > 0) build(0, count);
}

int32_t KdTree::build(int32_t begin, int32_t end) {
    const auto id = int32_t(m_nodes.size());
    m_nodes.push_back(Node{begin, end});
    const size_t box = m_boxes.size();
    // Each box sits at node id times 2*dims, all lows first and then all highs. This holds because
    // every build() call appends exactly one node and one box, in the same order.
    m_boxes.resize(box + size_t(2 * m_dims));
    int bestDim = 0;
    float bestSpread = -1;
    for (int d = 0; d < m_dims; ++d) {
        float lo = m_points[size_t(m_order[begin]) * m_dims + d], hi = lo;
        for (int32_t i = begin + 1; i < end; ++i) {
            const float v = m_points[size_t(m_order[i]) * m_dims + d];
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        m_boxes[box + size_t(d)] = lo;
        m_boxes[box + size_t(m_dims + d)] = hi;
        if (hi - lo > bestSpread) {
            bestSpread = hi - lo;
            bestDim = d;
        }
    }
    // A range is a leaf when it is small, when there are no dimensions, or when all its points
    // coincide (zero spread), since no median split could then separate them.
    if (end - begin <= kLeafSize || m_dims == 0 || bestSpread <= 0) return id; // a leaf
    // Split the widest dimension at its median.
    const int32_t mid = begin + (end - begin) / 2;
    std::nth_element(
        m_order.begin() + begin, m_order.begin() + mid, m_order.begin() + end, [&](int32_t a, int32_t b) {
            return m_points[size_t(a) * m_dims + bestDim] < m_points[size_t(b) * m_dims + bestDim];
        });
    const int32_t left = build(begin, mid);
    const int32_t right = build(mid, end);
    // The child ids are written through an index rather than a reference taken earlier, because
    // the recursive calls may have reallocated m_nodes.
    m_nodes[size_t(id)].left = left;
    m_nodes[size_t(id)].right = right;
    return id;
}

float KdTree::boxDistance(const float* query, int32_t node) const {
    const float* lo = m_boxes.data() + size_t(node) * size_t(2 * m_dims);
    const float* hi = lo + m_dims;
    float sum = 0;
    for (int d = 0; d < m_dims; ++d) {
        // Per dimension the gap is zero inside [lo, hi] and the distance to the nearer face
        // outside it. For example, query 5 against [1, 3] adds (5-3)^2 = 4.
        const float diff = query[d] < lo[d] ? lo[d] - query[d] : (query[d] > hi[d] ? query[d] - hi[d] : 0.0f);
        sum += diff * diff;
    }
    return sum;
}

void KdTree::nearest(const float* query, int k, std::vector<int32_t>& out, int maxExamined) const {
    out.clear();
    if (m_nodes.empty() || k <= 0) return;
    std::vector<Best> best; // sorted, at most k
    best.reserve(size_t(k) + 1);
    auto limit = [&] { return int(best.size()) == k ? best.back().dist : std::numeric_limits<float>::max(); };
    std::priority_queue<Pending, std::vector<Pending>, std::greater<>> pending;
    pending.push({0.0f, 0});
    int examined = 0;
    // A box is skipped when its distance reaches the k-th distance found so far (a point at that very
    // distance changes nothing but a tie).
    while (!pending.empty()) {
        const Pending next = pending.top();
        pending.pop();
        // Boxes come out of the queue nearest first. Once the nearest pending box is no closer
        // than the k-th best point, no remaining box can hold a better one.
        if (next.dist >= limit()) break;
        if (maxExamined > 0 && examined >= maxExamined && int(best.size()) == k) break;
        int32_t id = next.node;
        // Down to the nearer leaf, leaving the farther sides for later.
        while (m_nodes[size_t(id)].left >= 0) {
            const Node& n = m_nodes[size_t(id)];
            const float toLeft = boxDistance(query, n.left), toRight = boxDistance(query, n.right);
            const bool leftFirst = toLeft <= toRight;
            const int32_t farther = leftFirst ? n.right : n.left;
            const float fartherDist = leftFirst ? toRight : toLeft;
            if (fartherDist < limit()) pending.push({fartherDist, farther});
            id = leftFirst ? n.left : n.right;
        }
        const Node& leaf = m_nodes[size_t(id)];
        for (int32_t i = leaf.begin; i < leaf.end; ++i) {
            const int32_t point = m_order[size_t(i)];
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
        examined += leaf.end - leaf.begin;
    }
    for (const Best& b : best)
        out.push_back(b.index);
}

} // namespace qvx
