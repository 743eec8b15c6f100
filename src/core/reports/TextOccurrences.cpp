#include "core/reports/TextOccurrences.h"

#include <algorithm>
#include <deque>

namespace qvx {

namespace {

// Places kept per needle: enough for every label of a page; a needle found more often than this is
// searched for in the text beyond its last kept place.
constexpr qsizetype kPlacesKept = 256;

} // namespace

TextOccurrences::TextOccurrences(QStringView text, const QStringList& needles)
    : m_text(text) {
    m_nodes.emplace_back();
    for (const QString& needle : needles)
        if (!needle.isEmpty() && !m_needleIndex.contains(needle)) addNeedle(needle);
    m_places.resize(size_t(m_needles.size()));
    m_fromRoot.assign(0x10000, 0);
    for (auto it = m_nodes[0].next.cbegin(); it != m_nodes[0].next.cend(); ++it)
        m_fromRoot[it.key()] = it.value();
    linkFailures();
    scan();
}

void TextOccurrences::addNeedle(const QString& needle) {
    int node = 0;
    for (QChar c : needle) {
        const auto it = m_nodes[size_t(node)].next.constFind(c.unicode());
        if (it != m_nodes[size_t(node)].next.cend()) {
            node = *it;
            continue;
        }
        m_nodes.emplace_back();
        const int added = int(m_nodes.size() - 1);
        m_nodes[size_t(node)].next.insert(c.unicode(), added);
        node = added;
    }
    m_nodes[size_t(node)].output = int(m_needles.size());
    m_needleIndex.insert(needle, int(m_needles.size()));
    m_needles.append(needle);
}

// Breadth first: every node's failure is the longest proper suffix of its path that is in the trie.
void TextOccurrences::linkFailures() {
    std::deque<int> queue;
    for (const int child : std::as_const(m_nodes[0].next))
        queue.push_back(child);
    while (!queue.empty()) {
        const int node = queue.front();
        queue.pop_front();
        for (auto it = m_nodes[size_t(node)].next.cbegin(); it != m_nodes[size_t(node)].next.cend(); ++it) {
            const char16_t c = it.key();
            const int child = it.value();
            int f = m_nodes[size_t(node)].fail;
            while (f != 0 && !m_nodes[size_t(f)].next.contains(c))
                f = m_nodes[size_t(f)].fail;
            const int target = m_nodes[size_t(f)].next.value(c, 0);
            Node& childNode = m_nodes[size_t(child)];
            childNode.fail = target == child ? 0 : target;
            const Node& failNode = m_nodes[size_t(childNode.fail)];
            childNode.nextOutput = failNode.output >= 0 ? childNode.fail : failNode.nextOutput;
            queue.push_back(child);
        }
    }
}

void TextOccurrences::scan() {
    const QChar* d = m_text.data();
    const qsizetype n = m_text.size();
    int state = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = d[i].unicode();
        while (true) {
            if (state == 0) {
                state = m_fromRoot[c];
                break;
            }
            const auto& next = m_nodes[size_t(state)].next;
            const auto it = next.constFind(c);
            if (it != next.cend()) {
                state = *it;
                break;
            }
            state = m_nodes[size_t(state)].fail;
        }
        for (int out = m_nodes[size_t(state)].output >= 0 ? state : m_nodes[size_t(state)].nextOutput;
             out >= 0; out = m_nodes[size_t(out)].nextOutput) {
            const int needle = m_nodes[size_t(out)].output;
            Places& places = m_places[size_t(needle)];
            if (places.starts.size() < kPlacesKept)
                places.starts.append(i + 1 - m_needles[needle].size());
            else
                places.complete = false;
        }
    }
}

qsizetype TextOccurrences::indexOf(QStringView needle, qsizetype from) const {
    const auto known = m_needleIndex.constFind(needle.toString());
    if (known == m_needleIndex.cend()) return m_text.indexOf(needle, from);
    const Places& places = m_places[size_t(*known)];
    const auto at = std::lower_bound(places.starts.cbegin(), places.starts.cend(), from);
    if (at != places.starts.cend()) return *at;
    if (places.complete) return -1;
    return m_text.indexOf(needle, qMax(from, places.starts.last() + 1));
}

} // namespace qvx
