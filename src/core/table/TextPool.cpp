#include "core/table/TextPool.h"

namespace qvx {

namespace {
// Beyond this many distinct values a column is treated as one of unique texts.
constexpr quint32 kMaxDedupEntries = 20000;
// Past this many distinct values, a column where most texts added were new stops searching: its
// texts (Settings, notes) would each be hashed and compared for nothing.
constexpr quint32 kMostlyDistinctFrom = 1024;

// FNV-1a over the code units: the same value for a text given as Latin-1 bytes or as UTF-16, so a
// Latin-1 text can be looked up before it is widened into the pool.
template <typename Unit> size_t hashUnits(const Unit* data, qsizetype size) {
    quint32 h = 2166136261u;
    for (qsizetype i = 0; i < size; ++i)
        h = (h ^ quint32(data[i])) * 16777619u;
    return h;
}

size_t hashOf(QStringView text) {
    return hashUnits(text.utf16(), text.size());
}

bool sameText(QStringView stored, const char* data, qsizetype size) {
    if (stored.size() != size) return false;
    const char16_t* p = stored.utf16();
    for (qsizetype i = 0; i < size; ++i)
        if (p[i] != uchar(data[i])) return false;
    return true;
}
} // namespace

TextPool::TextPool() {
    clear();
}

void TextPool::clear() {
    m_chars.clear();
    m_starts.assign(1, 0);
    m_slots.assign(256, 0);
    m_dedup = true;
    m_adds = 0;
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
    if (!m_dedup) {
        m_chars.append(QLatin1StringView(data, size));
        return append(0);
    }
    ++m_adds;
    const size_t hash = hashUnits(reinterpret_cast<const uchar*>(data), size);
    const size_t mask = m_slots.size() - 1;
    for (size_t h = hash & mask; m_slots[h]; h = (h + 1) & mask)
        if (sameText(at(m_slots[h] - 1), data, size)) return m_slots[h] - 1;
    m_chars.append(QLatin1StringView(data, size));
    return append(hash);
}

quint32 TextPool::addUtf8(const char* data, qsizetype size) {
    // UTF-8 never takes fewer bytes than UTF-16 takes code units.
    const qsizetype start = m_chars.size();
    m_chars.resize(start + size);
    const QChar* end = m_utf8.appendToBuffer(m_chars.data() + start, QByteArrayView(data, size));
    m_chars.truncate(end - m_chars.constData());
    return commitLast();
}

void TextPool::grow() {
    std::vector<quint32> table(m_slots.size() * 2, 0);
    const size_t mask = table.size() - 1;
    for (quint32 stored : m_slots) {
        if (!stored) continue;
        size_t h = hashOf(at(stored - 1)) & mask;
        while (table[h])
            h = (h + 1) & mask;
        table[h] = stored;
    }
    m_slots.swap(table);
}

quint32 TextPool::commitLast() {
    const quint32 start = m_starts.back();
    const QStringView text = QStringView(m_chars).mid(start);
    if (!m_dedup) return append(0);
    ++m_adds;
    const size_t hash = hashOf(text);
    const size_t mask = m_slots.size() - 1;
    for (size_t h = hash & mask; m_slots[h]; h = (h + 1) & mask) {
        if (at(m_slots[h] - 1) == text) {
            // Already stored: forget the copy just appended.
            m_chars.truncate(start);
            return m_slots[h] - 1;
        }
    }
    return append(hash);
}

quint32 TextPool::append(size_t hash) {
    // The text is at the end of m_chars and known to be new.
    const quint32 index = count();
    m_starts.push_back(quint32(m_chars.size()));
    if (!m_dedup) return index;
    const size_t mask = m_slots.size() - 1;
    size_t h = hash & mask;
    while (m_slots[h])
        h = (h + 1) & mask;
    m_slots[h] = index + 1;
    if (count() >= kMaxDedupEntries || (count() >= kMostlyDistinctFrom && count() * 2 > m_adds))
        stopDeduplicating();
    else if (count() * 2 > m_slots.size())
        grow();
    return index;
}

} // namespace qvx
