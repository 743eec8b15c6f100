#pragma once
// Compact storage of the text cells of one column: every text lives in one shared buffer and is
// addressed by a 32-bit index. Repeated values (symbols, periods, input values) are stored once
// while the column has few distinct values; columns of unique texts stop deduplicating early so
// the lookup table does not outgrow the texts themselves.

#include <QString>
#include <QStringDecoder>
#include <QStringView>

#include <vector>

namespace qvx {

class TextPool {
public:
    TextPool();
    // Adds a text (or finds an equal one) and returns its index.
    quint32 add(QStringView text);
    // Adds Latin-1/ASCII bytes without an intermediate QString; an equal text already stored is
    // found before anything is copied.
    quint32 addLatin1(const char* data, qsizetype size);
    // Adds UTF-8 bytes, decoded straight into the pool.
    quint32 addUtf8(const char* data, qsizetype size);
    QStringView at(quint32 index) const {
        return QStringView(m_chars).mid(m_starts[index], m_starts[index + 1] - m_starts[index]);
    }
    quint32 count() const { return quint32(m_starts.size() - 1); }
    // Drops the lookup table; later adds append without searching.
    void stopDeduplicating();
    // True while equal texts share one index.
    bool deduplicating() const { return m_dedup; }
    qsizetype memoryBytes() const;
    // Gives back spare capacity once loading is done.
    void squeeze() {
        m_chars.squeeze();
        m_starts.shrink_to_fit();
    }
    void clear();

private:
    quint32 commitLast(); // dedups the text just appended at the end of m_chars
    quint32 append(size_t hash);
    void grow();

    QString m_chars;
    std::vector<quint32> m_starts; // count() + 1 entries
    std::vector<quint32> m_slots;  // open addressing: index + 1, 0 = empty
    bool m_dedup = true;
    quint32 m_adds = 0; // texts added while sharing, found or new
    QStringDecoder m_utf8{QStringDecoder::Utf8, QStringConverter::Flag::Stateless};
};

} // namespace qvx
