#include "core/table/TextPool.h"

#include <QVarLengthArray>

#include <cstring>
#include <type_traits>

namespace qvx {

namespace {
// Beyond this many distinct values a column is treated as one of unique texts.
constexpr quint32 kMaxDedupEntries = 20000;
// Past this many distinct values, a column where most texts added were new stops searching: its
// texts (Settings, notes) would each be hashed and compared for nothing.
constexpr quint32 kMostlyDistinctFrom = 1024;
constexpr size_t kFirstSlots = 64;

quint64 load64(const char* p) {
    quint64 w;
    std::memcpy(&w, p, 8);
    return w;
}

quint32 load32(const char* p) {
    quint32 w;
    std::memcpy(&w, p, 4);
    return w;
}

// The first 8 bytes of a text; for a shorter one, a word that differs for any two texts of the same
// length (overlapping loads cover every byte), so the slot alone decides equality.
Q_ALWAYS_INLINE quint64 headOf(const char* p, qsizetype size) {
    if (size >= 8) return load64(p);
    if (size >= 4) return load32(p) | quint64(load32(p + size - 4)) << 32;
    if (size > 0) return uchar(p[0]) | uchar(p[size / 2]) << 8 | uchar(p[size - 1]) << 16;
    return 0;
}

Q_ALWAYS_INLINE quint64 mix(quint64 h) {
    h ^= h >> 32;
    h *= 0xd6e8feb86659fd93ull;
    return h ^ (h >> 32);
}

Q_ALWAYS_INLINE size_t hashOf(quint64 head, quint32 units, const char* p, qsizetype size) {
    quint64 h = mix(head ^ (quint64(units) * 0x9e3779b97f4a7c15ull));
    for (qsizetype i = 8; i < size; i += 8) // texts of up to 8 bytes (most) skip the loop
        h = mix(h ^ (size - i >= 8 ? load64(p + i) : headOf(p + i, size - i)));
    return size_t(h);
}

bool fitsLatin1(QStringView text) {
    for (QChar c : text)
        if (c.unicode() > 0xff) return false;
    return true;
}
} // namespace

void TextPool::clear() {
    m_bytes.clear();
    m_entries.clear();
    m_slots.clear();
    m_dedup = true;
    m_adds = 0;
}

void TextPool::stopDeduplicating() {
    m_dedup = false;
    std::vector<Slot>().swap(m_slots);
}

qsizetype TextPool::memoryBytes() const {
    return m_bytes.capacity() +
           qsizetype(m_entries.capacity() * sizeof(Entry) + m_slots.capacity() * sizeof(Slot));
}

void TextPool::squeeze() {
    m_bytes.squeeze();
    m_entries.shrink_to_fit();
}

void TextPool::appendTo(quint32 index, QString& out) const {
    const Entry e = m_entries[index];
    const char* p = m_bytes.constData() + e.start;
    if (e.units & kWide)
        out.append(QStringView(reinterpret_cast<const char16_t*>(p), e.units & ~kWide));
    else
        out.append(QLatin1StringView(p, e.units));
}

quint32 TextPool::add(QStringView text) {
    if (fitsLatin1(text)) {
        QVarLengthArray<char, 256> latin1(text.size());
        for (qsizetype i = 0; i < text.size(); ++i)
            latin1[i] = char(text[i].unicode());
        return addLatin1(latin1.constData(), latin1.size());
    }
    return store(reinterpret_cast<const char*>(text.utf16()), text.size() * 2, quint32(text.size()) | kWide);
}

quint32 TextPool::addLatin1(const char* data, qsizetype size) {
    return store(data, size, quint32(size));
}

quint32 TextPool::addUtf8(const char* data, qsizetype size) {
    return add(QString::fromUtf8(data, size));
}

quint32 TextPool::store(const char* bytes, qsizetype size, quint32 units) {
    if (!m_dedup) return append(bytes, size, units);
    ++m_adds;
    if (m_slots.empty()) m_slots.assign(kFirstSlots, Slot{});
    const quint64 head = headOf(bytes, size);
    const size_t hash = hashOf(head, units, bytes, size);
    const size_t mask = m_slots.size() - 1;
    for (size_t h = hash & mask; m_slots[h].index; h = (h + 1) & mask) {
        const Slot& s = m_slots[h];
        if (s.head == head && s.units == units &&
            (size <= 8 || std::memcmp(m_bytes.constData() + m_entries[s.index - 1].start, bytes, size) == 0))
            return s.index - 1;
    }
    const quint32 index = append(bytes, size, units);
    insertSlot(hash, Slot{head, units, index + 1});
    if (count() >= kMaxDedupEntries || (count() >= kMostlyDistinctFrom && count() * 2 > m_adds))
        stopDeduplicating();
    else if (count() * 2 > m_slots.size())
        grow();
    return index;
}

quint32 TextPool::append(const char* bytes, qsizetype size, quint32 units) {
    // UTF-16 starts at an even offset (the buffer itself is aligned) so that it reads as char16_t.
    if ((units & kWide) && (m_bytes.size() & 1)) m_bytes.append('\0');
    m_entries.push_back(Entry{quint32(m_bytes.size()), units});
    m_bytes.append(bytes, size);
    return count() - 1;
}

void TextPool::insertSlot(size_t hash, const Slot& slot) {
    const size_t mask = m_slots.size() - 1;
    size_t h = hash & mask;
    while (m_slots[h].index)
        h = (h + 1) & mask;
    m_slots[h] = slot;
}

void TextPool::grow() {
    std::vector<Slot> old(m_slots.size() * 2, Slot{});
    old.swap(m_slots);
    for (const Slot& s : old) {
        if (!s.index) continue;
        const Entry e = m_entries[s.index - 1];
        const qsizetype size = (e.units & kWide) ? qsizetype(e.units & ~kWide) * 2 : qsizetype(e.units);
        insertSlot(hashOf(s.head, s.units, m_bytes.constData() + e.start, size), s);
    }
}

bool textContains(QAnyStringView text, QStringView part, Qt::CaseSensitivity cs) {
    return text.visit([&](auto view) {
        if constexpr (std::is_same_v<decltype(view), QLatin1StringView> ||
                      std::is_same_v<decltype(view), QStringView>)
            return view.contains(part, cs);
        else
            return view.toString().contains(part, cs); // UTF-8: never made by the pool
    });
}

} // namespace qvx
