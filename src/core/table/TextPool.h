#pragma once
// Compact storage of the text cells of one column: every text lives in one shared byte buffer and
// is addressed by a 32-bit index. A text whose characters all fit Latin-1 (numbers, symbols,
// names, settings: nearly every text a report holds) keeps one byte per character, copied as it
// comes from SQLite; any other text keeps UTF-16. Repeated values (symbols, periods, input values)
// are stored once while the column has few distinct values; columns of unique texts stop
// deduplicating early so the lookup table does not outgrow the texts themselves.

#include <QAnyStringView>
#include <QByteArray>
#include <QString>
#include <QStringView>

#include <vector>

namespace qvx {

class TextPool {
public:
    // Adds a text (or finds an equal one) and returns its index.
    quint32 add(QStringView text);
    // Adds Latin-1 bytes (ASCII read from SQLite) as they are; an equal text already stored is
    // found before anything is copied.
    quint32 addLatin1(const char* data, qsizetype size);
    // Adds UTF-8 bytes.
    quint32 addUtf8(const char* data, qsizetype size);
    // The text as stored: a QLatin1StringView or a QStringView into the pool.
    QAnyStringView at(quint32 index) const {
        const Entry e = m_entries[index];
        const char* p = m_bytes.constData() + e.start;
        if (e.units & kWide) return QStringView(reinterpret_cast<const char16_t*>(p), e.units & ~kWide);
        return QLatin1StringView(p, e.units);
    }
    void appendTo(quint32 index, QString& out) const;
    quint32 count() const { return quint32(m_entries.size()); }
    // False when a text of `utf8Bytes` would no longer fit the pool's 32-bit offsets. UTF-8 never
    // takes fewer bytes than UTF-16 takes code units; one byte may align a UTF-16 text.
    bool hasRoomFor(qsizetype utf8Bytes) const {
        return utf8Bytes < qsizetype(kWide) && m_bytes.size() + 2 * utf8Bytes + 1 <= qsizetype(kMaxBytes);
    }
    // Drops the lookup table; later adds append without searching.
    void stopDeduplicating();
    // True while equal texts share one index.
    bool deduplicating() const { return m_dedup; }
    qsizetype memoryBytes() const;
    // Gives back spare capacity once loading is done.
    void squeeze();
    void clear();

private:
    static constexpr quint32 kWide = 0x80000000u; // in Entry::units: the text is UTF-16
    static constexpr quint32 kMaxBytes = 0xffffffffu;
    struct Entry {
        quint32 start; // byte offset in m_bytes
        quint32 units; // characters (code units), with kWide for UTF-16
    };
    // A probe usually settles on the slot alone: `head` holds a text of up to 8 bytes entirely.
    struct Slot {
        quint64 head;
        quint32 units;
        quint32 index; // entry index + 1, 0 = empty
    };

    quint32 store(const char* bytes, qsizetype size, quint32 units);
    quint32 append(const char* bytes, qsizetype size, quint32 units);
    void insertSlot(size_t hash, const Slot& slot);
    void grow();

    // What a lookup reads first comes first: a record set holds many pools and reads one text
    // of each per row.
    std::vector<Slot> m_slots; // open addressing; allocated at the first text
    bool m_dedup = true;
    quint32 m_adds = 0; // texts added while sharing, found or new
    std::vector<Entry> m_entries;
    QByteArray m_bytes;
};

// Whether `text` contains `part`; the pool's texts are Latin-1 or UTF-16 views.
bool textContains(QAnyStringView text, QStringView part, Qt::CaseSensitivity cs);

} // namespace qvx
