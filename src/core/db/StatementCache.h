#pragma once
// Statements kept prepared by their text, for a loop that runs the same few statements many times
// (the report import: a duplicate check and an insert per layout of inputs). SQLite prepares a kept
// statement again by itself after a schema change.

#include "core/db/Sqlite.h"

#include <QString>

#include <memory>
#include <unordered_map>

namespace qvx {

class StatementCache {
public:
    // At most `capacity` statements are kept; past it the cache starts again.
    explicit StatementCache(SqliteDb& db, int capacity = 64);
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The statement of `sql`, reset, without bindings. Throws SqlError.
    SqliteStatement& get(const QString& sql);
    void clear() { m_statements.clear(); }

private:
    SqliteDb& m_db;
    size_t m_capacity;
    std::unordered_map<QString, std::unique_ptr<SqliteStatement>> m_statements;
};

} // namespace qvx
