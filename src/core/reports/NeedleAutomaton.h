#pragma once
// A set of needles compiled once into an Aho-Corasick automaton, so that many texts can each be
// searched for all of them in one pass (TextOccurrences). Building it costs far more than a scan of
// a page body, so a parser builds it once for its labels and shares it among the pages it reads.

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace qvx {

class NeedleAutomaton {
public:
    // Empty needles and repeats are left out.
    explicit NeedleAutomaton(const QStringList& needles);

    int needleCount() const { return int(m_needles.size()); }
    qsizetype needleLength(int needle) const { return m_needles[needle].size(); }
    // The needle's number, or -1 when it was not given.
    int needleIndex(QStringView needle) const;

    // The state after reading `c` in `state` (0 is the start).
    int next(int state, char16_t c) const {
        while (state != 0) {
            const int to = edge(state, c);
            if (to >= 0) return to;
            state = m_nodes[size_t(state)].fail;
        }
        return m_fromRoot[c];
    }
    // The first state on `state`'s chain of needle ends, or -1; follow with nextMatch().
    int firstMatch(int state) const {
        const Node& node = m_nodes[size_t(state)];
        return node.output >= 0 ? state : node.nextOutput;
    }
    int nextMatch(int matchState) const { return m_nodes[size_t(matchState)].nextOutput; }
    int needleAt(int matchState) const { return m_nodes[size_t(matchState)].output; }

private:
    struct Edge {
        char16_t c;
        int to;
    };
    struct Node {
        int firstEdge = 0; // the node's edges in m_edges, sorted by character
        int edgeCount = 0;
        int fail = 0;
        int output = -1;     // the needle ending here, or -1
        int nextOutput = -1; // the nearest node on the fail chain with an output, or -1
    };

    int edge(int state, char16_t c) const;

    QStringList m_needles;
    QHash<QString, int> m_needleIndex;
    std::vector<Node> m_nodes;
    std::vector<Edge> m_edges;
    std::vector<int> m_fromRoot; // by character: most of a page starts no needle
};

} // namespace qvx
