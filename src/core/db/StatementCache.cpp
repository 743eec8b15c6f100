/*
 * Keeps prepared statements by their SQL text, preparing each text once and resetting it on every
 * later request.
 */
#include "core/db/StatementCache.h"

namespace qvx {

StatementCache::StatementCache(SqliteDb& db, int capacity)
    : m_db(db)
    , m_capacity(size_t(qMax(1, capacity))) {}

SqliteStatement& StatementCache::get(const QString& sql) {
    if (auto it = m_statements.find(sql); it != m_statements.end()) {
        it->second->reset();
        return *it->second;
    }
    // Once full, the whole cache is dropped rather than evicting one statement at a time.
    if (m_statements.size() >= m_capacity) m_statements.clear();
    auto statement = std::make_unique<SqliteStatement>(m_db, sql);
    SqliteStatement& kept = *statement;
    m_statements.emplace(sql, std::move(statement));
    return kept;
}

} // namespace qvx
