/*
 * Builds the Aho-Corasick tables from the needle list: a trie with ordered child maps is laid out
 * as each node's range of one edge array, then failure links and output chains are filled breadth
 * first. next() follows edges and failure links and, at the root, reads a table with one entry per
 * UTF-16 code unit. Needle numbers follow first appearance once empty and repeated needles are
 * skipped.
 */
#include "core/reports/NeedleAutomaton.h"

#include <algorithm>
#include <map>

namespace qvx {

NeedleAutomaton::NeedleAutomaton(const QStringList& needles) {
    // The trie first, with ordered children, then flattened into one edge array.
    std::vector<std::map<char16_t, int>> children(1);
    std::vector<int> outputs(1, -1);
    for (const QString& needle : needles) {
        // Example: {"ab", "", "ab", "b"} numbers "ab" 0 and "b" 1.
        if (needle.isEmpty() || m_needleIndex.contains(needle)) continue;
        int node = 0;
        for (QChar c : needle) {
            // try_emplace offers the next free node number; a node is appended only when the
            // character was new, keeping children and outputs the same length.
            const auto [it, added] = children[size_t(node)].try_emplace(c.unicode(), int(children.size()));
            if (added) {
                children.emplace_back();
                outputs.push_back(-1);
            }
            node = it->second;
        }
        outputs[size_t(node)] = int(m_needles.size());
        m_needleIndex.insert(needle, int(m_needles.size()));
        m_needles.append(needle);
    }
    m_nodes.resize(children.size());
    for (size_t n = 0; n < children.size(); ++n) {
        Node& node = m_nodes[n];
        node.output = outputs[n];
        // std::map iterates in character order, so each node's edges are sorted, as the binary
        // search in edge() requires.
        node.firstEdge = int(m_edges.size());
        node.edgeCount = int(children[n].size());
        for (const auto& [c, to] : children[n])
            m_edges.push_back({c, to});
    }
    // Entry 0 means the root, so a character that starts no needle leaves the scan at the start
    // state.
    m_fromRoot.assign(0x10000, 0);
    for (const auto& [c, to] : children[0])
        m_fromRoot[c] = to;

    // Breadth first: every node's failure is the longest proper suffix of its path in the trie.
    std::vector<int> queue;
    for (const auto& [c, to] : children[0])
        queue.push_back(to);
    for (size_t head = 0; head < queue.size(); ++head) {
        const int node = queue[head];
        for (const auto& [c, child] : children[size_t(node)]) {
            Node& childNode = m_nodes[size_t(child)];
            // The root's children keep fail 0; going by depth means the parent's fail node and its
            // edges are finished first. Example: needles "bc" and "c" give node "bc" the fail node
            // "c".
            childNode.fail = next(m_nodes[size_t(node)].fail, c);
            const Node& failNode = m_nodes[size_t(childNode.fail)];
            // Skips fail nodes without a needle, so firstMatch() and nextMatch() visit only needle
            // ends: node "bc" above gets "c".
            childNode.nextOutput = failNode.output >= 0 ? childNode.fail : failNode.nextOutput;
            queue.push_back(child);
        }
    }
}

int NeedleAutomaton::needleIndex(QStringView needle) const {
    const auto it = m_needleIndex.constFind(needle.toString());
    return it == m_needleIndex.cend() ? -1 : *it;
}

int NeedleAutomaton::edge(int state, char16_t c) const {
    const Node& node = m_nodes[size_t(state)];
    const Edge* first = m_edges.data() + node.firstEdge;
    const Edge* last = first + node.edgeCount;
    // Up to eight edges are scanned in order; larger nodes use lower_bound on their sorted range.
    if (node.edgeCount <= 8) {
        for (const Edge* e = first; e != last; ++e)
            if (e->c == c) return e->to;
        return -1;
    }
    const Edge* e = std::lower_bound(first, last, c, [](const Edge& a, char16_t x) { return a.c < x; });
    return e != last && e->c == c ? e->to : -1;
}

} // namespace qvx
