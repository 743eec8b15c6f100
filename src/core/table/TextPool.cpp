#include "core/table/TextPool.h"

#include <QHashFunctions>

namespace qvx {

namespace {
// Beyond this many distinct values a column is treated as one of unique texts.
constexpr quint32 kMaxDedupEntries = 20000;
} // namespace

TextPool::TextPool() {
    clear();
}

void TextPool::clear() {
    m_chars.clear();
    m_starts.assign(1, 0);
    m_slots.assign(256, 0);
    m_dedup = true;
}

void TextPool::stopDeduplicating() {
    m_dedup = false;
    std::vector<quint32>().swap(m_slots);
}

qsizetype TextPool::memoryBytes() const {
    return m_chars.capacity() * 2 + qsizetype(m_starts.capacity() * 4 + m_slots.capacity() * 4);
}

quint32 TextPool::add(QStringView text) {
    m_chars.append(text);
    return commitLast();
}

quint32 TextPool::addLatin1(const char* data, qsizetype size) {
    m_chars.append(QLatin1StringView(data, size));
    return commitLast();
}

void TextPool::grow() {
    std::vector<quint32> table(m_slots.size() * 2, 0);
    const size_t mask = table.size() - 1;
    for (quint32 stored : m_slots) {
        if (!stored) continue;
        size_t h = qHash(at(stored - 1)) & mask;
        while (table[h])
            h = (h + 1) & mask;
        table[h] = stored;
    }
    m_slots.swap(table);
}

quint32 TextPool::commitLast() {
    const quint32 start = m_starts.back();
    const quint32 index = count();
    m_starts.push_back(quint32(m_chars.size()));
    if (!m_dedup) return index;

    const QStringView text = at(index);
    const size_t mask = m_slots.size() - 1;
    size_t h = qHash(text) & mask;
    while (m_slots[h]) {
        const quint32 other = m_slots[h] - 1;
        if (at(other) == text) {
            // Already stored: forget the copy just appended.
            m_starts.pop_back();
            m_chars.truncate(start);
            return other;
        }
        h = (h + 1) & mask;
    }
    m_slots[h] = index + 1;
    if (count() >= kMaxDedupEntries)
        stopDeduplicating();
    else if (count() * 2 > m_slots.size())
        grow();
    return index;
}

} // namespace qvx
