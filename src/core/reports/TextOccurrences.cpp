/*
 * Keeps, after one pass of the shared automaton, up to kPlacesKept start positions of each needle,
 * and answers indexOf from those lists. Construction scans at once, so lookups only read.
 */
#include "core/reports/TextOccurrences.h"

#include <algorithm>

namespace qvx {

namespace {

// Places kept per needle: enough for every label of a page; a needle found more often than this is
// searched for in the text beyond its last kept place.
constexpr qsizetype kPlacesKept = 256;

} // namespace

TextOccurrences::TextOccurrences(QStringView text, std::shared_ptr<const NeedleAutomaton> needles)
    : m_text(text)
    , m_needles(std::move(needles)) {
    m_places.resize(size_t(m_needles->needleCount()));
    scan();
}

TextOccurrences::TextOccurrences(QStringView text, const QStringList& needles)
    : TextOccurrences(text, std::make_shared<const NeedleAutomaton>(needles)) {}

void TextOccurrences::scan() {
    const NeedleAutomaton& automaton = *m_needles;
    const QChar* d = m_text.data();
    const qsizetype n = m_text.size();
    int state = 0;
    for (qsizetype i = 0; i < n; ++i) {
        state = automaton.next(state, d[i].unicode());
        for (int match = automaton.firstMatch(state); match >= 0; match = automaton.nextMatch(match)) {
            const int needle = automaton.needleAt(match);
            Places& places = m_places[size_t(needle)];
            if (places.starts.size() < kPlacesKept)
                places.starts.append(i + 1 - automaton.needleLength(needle));
            else
                places.complete = false;
        }
    }
}

qsizetype TextOccurrences::indexOf(QStringView needle, qsizetype from) const {
    const int known = m_needles->needleIndex(needle);
    if (known < 0) return m_text.indexOf(needle, from);
    const Places& places = m_places[size_t(known)];
    const auto at = std::lower_bound(places.starts.cbegin(), places.starts.cend(), from);
    if (at != places.starts.cend()) return *at;
    if (places.complete) return -1;
    // Every place before the last kept one is kept, so searching on past it finds the same next
    // place as a plain search from `from`.
    return m_text.indexOf(needle, qMax(from, places.starts.last() + 1));
}

} // namespace qvx
