#include "core/optimization/OptimizationPassWriter.h"

#include "core/base/DbErrors.h"
#include "core/db/SqlQuote.h"
#include "core/project/ProjectDb.h"
#include "core/project/ProjectSchema.h"

#include <QHash>

namespace qvx {

namespace {

const QString kTable = QStringLiteral("dataopt");
// The fixed columns a pass fills, in the table's order: all but the key and the user's marks.
const QStringList& passColumns() {
    static const QStringList columns = [] {
        QStringList names = optimizationTableSchema().columnNames();
        for (const char* unset : {"id", "Selected", "Copied", "Marked", "Note"})
            names.removeOne(QLatin1String(unset));
        return names;
    }();
    return columns;
}
const qint64 kBatchMilliseconds = 250;

QString inputsTextOf(const OptimizationLine& line) {
    QString text;
    for (const QString& input : line.inputs)
        text += input + QStringLiteral("\r\n");
    return text;
}

} // namespace

OptimizationPassWriter::OptimizationPassWriter(SqliteDb& db, const OptimizationRunInfo& run,
                                               OptimizationImportResult& result)
    : m_db(db)
    , m_result(result)
    , m_runValues(run.storedValues())
    , m_comment(run.comment)
    , m_columns(db, kTable)
    , m_columnLimit(TableColumns::limit(db)) {}

void OptimizationPassWriter::fail(const SqlError& e) {
    const QString detail = QStringLiteral("%1: %2").arg(m_db.path(), e.message());
    m_result.errors.append(detail);
    reportDbError(detail);
}

void OptimizationPassWriter::beginBatch() {
    m_batch.emplace(m_db);
    try {
        readStoredInputs();
    } catch (const SqlError&) {
        m_batch.reset();
        throw;
    }
    m_batchAge.start();
}

bool OptimizationPassWriter::batchDue() const {
    return m_batch && m_batchAge.elapsed() > kBatchMilliseconds;
}

// Only rows past those already read are read again.
void OptimizationPassWriter::readStoredInputs() {
    auto last = m_db.prepare(QStringLiteral("select max(id) from dataopt"));
    const qint64 upTo = last.step() ? last.int64(0) : 0;
    if (upTo <= m_readUpTo) return;
    auto st = m_db.prepare(
        QStringLiteral("select Settings, id from dataopt where id > ? and id <= ? and Name=? and Symbol=? "
                       "and Period=? and DateFrom=? and DateTo=? and Model=? and Deposit=?"));
    st.bindInt64(1, m_readUpTo).bindInt64(2, upTo);
    int i = 2;
    for (const QString& v : m_runValues)
        st.bindText(++i, v);
    while (st.step())
        m_stored.add(StoredInputsIndex::hashOf(st.text(0)), st.int64(1));
    m_readUpTo = upTo;
}

// A hash hit counts only when the row still holds this run and exactly this text: a row of a lost
// batch may be gone, or its id taken by another row since.
bool OptimizationPassWriter::isStored(const QString& inputsText, quint64 hash) {
    const QList<qint64> ids = m_stored.idsOf(hash);
    if (ids.isEmpty()) return false;
    if (!m_confirm)
        m_confirm.emplace(m_db,
                          QStringLiteral("select Settings from dataopt where id=? and Name=? and Symbol=? "
                                         "and Period=? and DateFrom=? and DateTo=? and Model=? and "
                                         "Deposit=?"));
    for (qint64 id : ids) {
        m_confirm->reset();
        m_confirm->bindInt64(1, id);
        int i = 1;
        for (const QString& v : m_runValues)
            m_confirm->bindText(++i, v);
        const bool same = m_confirm->step() && m_confirm->text(0) == inputsText;
        m_confirm->reset();
        if (same) return true;
    }
    return false;
}

void OptimizationPassWriter::writePass(const OptimizationLine& line) {
    const QString inputsText = inputsTextOf(line);
    const quint64 hash = StoredInputsIndex::hashOf(inputsText);
    try {
        if (isStored(inputsText, hash)) {
            ++m_result.duplicates;
            return;
        }
    } catch (const SqlError& e) {
        // The pass cannot be checked against the stored ones: left out rather than perhaps stored twice.
        fail(e);
        m_confirm.reset();
        return;
    }
    try {
        m_db.exec(QStringLiteral("SAVEPOINT pass"));
        try {
            insertPass(line, inputsText);
            m_db.exec(QStringLiteral("RELEASE pass"));
            m_lastWritten = m_db.lastInsertId();
            m_stored.add(hash, m_lastWritten);
            ++m_pending;
        } catch (const SqlError& e) {
            fail(e);
            m_insert.reset();
            m_db.exec(QStringLiteral("ROLLBACK TO pass"));
            m_db.exec(QStringLiteral("RELEASE pass"));
            m_columns.reload(m_db, kTable);
        }
    } catch (const SqlError& e) {
        // The batch itself is gone (SQLite rolled it back, or it could not begin).
        fail(e);
        dropBatch();
    }
}

bool OptimizationPassWriter::ensureColumn(const QString& column, const QString& inputName) {
    if (m_columns.contains(column)) return true;
    const QString key = TableColumns::key(column);
    if (m_withoutColumn.contains(key)) return false;
    if (m_columns.size() >= m_columnLimit) {
        m_withoutColumn.insert(key);
        m_result.withoutColumn.append(inputName);
        return false;
    }
    QString error;
    if (!m_columns.ensure(m_db, column, QStringLiteral("double"), &error)) throw SqlError(error, 1);
    return true;
}

void OptimizationPassWriter::insertPass(const OptimizationLine& line, const QString& inputsText) {
    // One column per input, named as the table spells it (case ignored, as SQLite does); a name
    // given twice keeps its last value.
    QStringList names;
    QHash<QString, QString> valueByKey;
    for (const QString& input : line.inputs) {
        const qsizetype eq = input.indexOf(QLatin1Char('='));
        const QString column = SafeFieldName(QStringLiteral("Var_") + input.left(eq));
        if (!ensureColumn(column, input.left(eq))) continue;
        const QString key = TableColumns::key(column);
        if (!valueByKey.contains(key)) names.append(m_columns.spelling(column));
        valueByKey.insert(key, input.mid(eq + 1));
    }
    QString sql = QStringLiteral("insert into dataopt (") + passColumns().join(QLatin1Char(','));
    for (const QString& name : std::as_const(names))
        sql += QLatin1Char(',') + quoteIdent(name);
    sql += QStringLiteral(") VALUES (?") +
           QStringLiteral(",?").repeated(passColumns().size() + names.size() - 1) + QLatin1Char(')');
    if (!m_insert || sql != m_insertSql) {
        m_insert.reset();
        m_insert.emplace(m_db, sql);
        m_insertSql = sql;
    }
    m_insert->reset();
    int i = 0;
    for (const QString& v : m_runValues)
        m_insert->bindText(++i, v);
    for (const QString& r : line.results)
        m_insert->bindText(++i, r);
    m_insert->bindText(++i, m_comment);
    m_insert->bindText(++i, inputsText);
    for (const QString& name : std::as_const(names))
        m_insert->bindText(++i, valueByKey.value(TableColumns::key(name)));
    m_insert->run();
    // A trigger may drop the row without an error: then nothing was stored.
    if (m_db.changes() != 1)
        throw SqlError(QStringLiteral("the pass was not stored (the database ignored it)"), 1);
}

void OptimizationPassWriter::commit() {
    if (!m_batch) return;
    try {
        m_batch->commit();
        m_result.stored += m_pending;
        // The batch held the write lock from its start: no other row came in below its last one.
        if (m_pending > 0) m_readUpTo = qMax(m_readUpTo, m_lastWritten);
    } catch (const SqlError& e) {
        fail(e);
    }
    dropBatch();
}

void OptimizationPassWriter::dropBatch() {
    m_batch.reset();
    m_pending = 0;
    m_columns.reload(m_db, kTable);
}

} // namespace qvx
