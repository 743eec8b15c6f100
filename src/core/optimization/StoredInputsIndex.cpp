#include "core/optimization/StoredInputsIndex.h"

#include <QHashFunctions>

#include <algorithm>
#include <limits>

namespace qvx {

namespace {

// Entries added since the last merge are looked through one by one: a merge every few hundred
// keeps both the look-ups and the merges cheap.
constexpr size_t kRecentLimit = 256;

} // namespace

quint64 StoredInputsIndex::hashOf(QStringView inputsText) {
    return quint64(qHash(inputsText, size_t(0)));
}

void StoredInputsIndex::add(quint64 hash, qint64 id) {
    m_recent.push_back({hash, id});
    if (m_recent.size() >= kRecentLimit) settle();
}

void StoredInputsIndex::settle() {
    std::sort(m_recent.begin(), m_recent.end());
    const auto middle = m_sorted.insert(m_sorted.end(), m_recent.begin(), m_recent.end());
    std::inplace_merge(m_sorted.begin(), middle, m_sorted.end());
    m_sorted.erase(std::unique(m_sorted.begin(), m_sorted.end()), m_sorted.end());
    m_recent.clear();
}

QList<qint64> StoredInputsIndex::idsOf(quint64 hash) const {
    QList<qint64> ids;
    auto it =
        std::lower_bound(m_sorted.begin(), m_sorted.end(), Entry{hash, std::numeric_limits<qint64>::min()});
    for (; it != m_sorted.end() && it->hash == hash; ++it)
        ids.append(it->id);
    for (const Entry& e : m_recent)
        if (e.hash == hash && !ids.contains(e.id)) ids.append(e.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace qvx
