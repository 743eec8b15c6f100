#pragma once
// Writes the passes of one optimization run into a project's optimization table (dataopt). Passes
// go in batches of about a quarter second, each inside its own savepoint: one sync per batch
// instead of one per pass, and a pass is still stored whole or not at all. A pass whose inputs the
// run holds already is a duplicate: passes of the same grid on another symbol are new.

#include "core/db/Sqlite.h"
#include "core/db/TableColumns.h"
#include "core/optimization/OptimizationImport.h"
#include "core/optimization/StoredInputsIndex.h"

#include <QElapsedTimer>
#include <QSet>
#include <QStringList>

#include <optional>

namespace qvx {

class OptimizationPassWriter {
public:
    // Counts, errors and inputs left without a column go to `result`; every failure is also
    // reported through reportDbError().
    OptimizationPassWriter(SqliteDb& db, const OptimizationRunInfo& run, OptimizationImportResult& result);

    // Opens a batch's write transaction and reads the run's passes stored since the last batch, so
    // a pass another process stored meanwhile is seen before this one decides to store it. Throws
    // SqlError when the database cannot be written (nothing is open then).
    void beginBatch();
    bool inBatch() const { return m_batch.has_value(); }
    // The open batch has run long enough to be committed.
    bool batchDue() const;
    // Stores the pass in the open batch unless the run holds its inputs already. A pass that fails
    // leaves nothing behind and is recorded in the result; a failure that takes the whole batch
    // (SQLite rolled it back) loses the batch's passes, which are then not counted as stored.
    void writePass(const OptimizationLine& line);
    // Commits the open batch, if any, and counts its passes as stored.
    void commit();

private:
    void readStoredInputs();
    bool isStored(const QString& inputsText, quint64 hash);
    void insertPass(const OptimizationLine& line, const QString& inputsText);
    // Makes sure the table has `column` for `inputName`, adding it as a double; false when the
    // table is at SQLite's column limit (the input's value then stays in Settings only).
    bool ensureColumn(const QString& column, const QString& inputName);
    void dropBatch();
    void fail(const SqlError& e);

    SqliteDb& m_db;
    OptimizationImportResult& m_result;
    const QStringList m_runValues; // Name, Symbol, Period, DateFrom, DateTo, Model, Deposit
    const QString m_comment;

    TableColumns m_columns;
    const int m_columnLimit;
    QSet<QString> m_withoutColumn; // input keys left without a column at the limit, said once

    // The inputs stored for this run: every row up to m_readUpTo, and the rows written since.
    StoredInputsIndex m_stored;
    qint64 m_readUpTo = 0;
    std::optional<SqliteStatement> m_confirm; // reads a row's inputs text when its hash is hit

    std::optional<Transaction> m_batch;
    QElapsedTimer m_batchAge;
    int m_pending = 0;        // passes written in the open batch
    qint64 m_lastWritten = 0; // the id of the last of them

    QString m_insertSql;
    std::optional<SqliteStatement> m_insert; // kept while the column list stays the same
};

} // namespace qvx
