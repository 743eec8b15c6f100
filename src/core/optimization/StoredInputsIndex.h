#pragma once
// The inputs texts one run holds in the optimization table, kept as 64-bit hashes with the id of
// their row: 16 bytes a pass, where the texts themselves took a few hundred. A hash only says
// "maybe": whoever asks confirms a hit against the row it names.

#include <QList>
#include <QStringView>

#include <vector>

namespace qvx {

class StoredInputsIndex {
public:
    static quint64 hashOf(QStringView inputsText);

    void add(quint64 hash, qint64 id);
    // The rows whose inputs texts have this hash, lowest id first.
    QList<qint64> idsOf(quint64 hash) const;

private:
    struct Entry {
        quint64 hash;
        qint64 id;
        auto operator<=>(const Entry&) const = default;
    };
    void settle();

    std::vector<Entry> m_sorted; // by hash, then id; no entry twice
    std::vector<Entry> m_recent; // added since the last settle, in any order: kept short
};

} // namespace qvx
