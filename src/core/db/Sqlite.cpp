/*
 * Wraps the SQLite C API in owning objects: SqliteDb holds one connection, SqliteStatement holds
 * one prepared statement and borrows its SqliteDb by reference, and Transaction runs between BEGIN
 * IMMEDIATE and COMMIT, or ROLLBACK if commit() was never reached. Every failing call is turned
 * into an SqlError by describe, which prefers the connection's own message and adds the system's
 * reason for I/O failures. A statement keeps a reference to its SqliteDb object, so that object
 * must outlive it and must not be moved while it exists.
 */
#include "core/db/Sqlite.h"

#include "core/db/SqlQuote.h"

#include <sqlite3.h>

#include <cstring>

namespace qvx {

namespace {
// Another connection's lock is waited on for up to two seconds before a call gives up with
// SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 2000;

// SQLite names a failing read or write only as "disk I/O error" and the like; the system's reason
// (a full disk, a file-size limit, a read-only file system) tells the user what to do about it.
QString withSystemReason(sqlite3* db, int rc, QString message) {
    // Extended result codes are switched on in open(), so rc may carry a subcode; masking keeps
    // the primary code. For example, SQLITE_IOERR_WRITE (778) & 0xff gives 10, which is
    // SQLITE_IOERR.
    const int primary = rc & 0xff;
    if (db && (primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN)) {
        // Zero means SQLite recorded no system error, and the message is left as it is.
        if (const int e = sqlite3_system_errno(db); e != 0)
            message += QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(e)) + QLatin1Char(')');
    }
    return message;
}

QString describe(sqlite3* db, int rc) {
    // Without a handle there is no connection message, only the generic text for the code.
    if (db) return withSystemReason(db, rc, QString::fromUtf8(sqlite3_errmsg(db)));
    return QString::fromUtf8(sqlite3_errstr(rc));
}
} // namespace

SqliteDb::SqliteDb(const QString& path, Mode mode) {
    open(path, mode);
}

SqliteDb::~SqliteDb() {
    close();
}

// The source is left without a handle, so its destructor closes nothing.
SqliteDb::SqliteDb(SqliteDb&& other) noexcept
    : m_db(other.m_db)
    , m_path(std::move(other.m_path)) {
    other.m_db = nullptr;
}

SqliteDb& SqliteDb::operator=(SqliteDb&& other) noexcept {
    // Without this check, a self-move would close the connection and then copy back the null
    // handle.
    if (this != &other) {
        close();
        m_db = other.m_db;
        m_path = std::move(other.m_path);
        other.m_db = nullptr;
    }
    return *this;
}

void SqliteDb::open(const QString& path, Mode mode) {
    // The previous connection is closed first, so a failing open leaves the object closed rather
    // than on the old file.
    close();
    // A connection is only ever used by the thread that opened it: no lock around every call
    // (the grid reads millions of cells through one).
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case Mode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Mode::ReadWriteCreate:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    case Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    }
    sqlite3* db = nullptr;
    // sqlite3_open_v2 can return a handle even when it fails, which is why it is read and closed
    // below.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // The message is taken before the close, because closing frees the handle it is read from.
        const QString message = describe(db, rc);
        sqlite3_close(db);
        throw SqlError(QStringLiteral("%1: %2").arg(path, message), rc);
    }
    m_db = db;
    m_path = path;
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    // Codes now carry subcodes such as SQLITE_IOERR_WRITE; withSystemReason masks them back to the
    // primary code.
    sqlite3_extended_result_codes(m_db, 1);
}

void SqliteDb::close() {
    if (m_db) {
        // If statements are still unfinalized, close_v2 keeps the connection until the last one is
        // finalized rather than failing.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void SqliteDb::exec(const QString& sql) {
    // One statement, prepared and stepped: text that holds a second statement is refused rather
    // than run, whatever put it there.
    SqliteStatement(*this, sql).run();
}

SqliteStatement SqliteDb::prepare(const QString& sql) {
    return SqliteStatement(*this, sql);
}

QString SqliteDb::lastError() const {
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
}

qint64 SqliteDb::lastInsertId() const {
    return sqlite3_last_insert_rowid(m_db);
}

int SqliteDb::changes() const {
    return sqlite3_changes(m_db);
}

bool SqliteDb::isReadOnly() const {
    // sqlite3_db_readonly gives 1 for read-only, 0 for writable and -1 for an unknown name, so
    // only 1 counts.
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

bool SqliteDb::tableExists(const QString& table) {
    // Both sides are lowered, so names match without regard to case. quoteLiteral keeps a quote
    // inside the name from ending the literal.
    auto st =
        prepare(QStringLiteral("select [sql] from sqlite_master where [type] = 'table' and lower(name) = ") +
                quoteLiteral(table.toLower()));
    // Any row at all means such a table exists.
    return st.step();
}

SqliteStatement::SqliteStatement(SqliteDb& db, const QString& sql)
    : m_db(db) {
    // A closed connection is reported here rather than handing SQLite a null handle.
    if (!db.handle()) throw SqlError(QStringLiteral("database is not open"), SQLITE_MISUSE);
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    // Passing the byte count lets SQLite stop at the end of the buffer; tail is set just past the
    // first statement.
    const int rc = sqlite3_prepare_v2(db.handle(), utf8.constData(), int(utf8.size()), &m_stmt, &tail);
    if (rc != SQLITE_OK) fail(rc);
    // Whatever follows the first statement must be nothing but spaces, semicolons and comments.
    const char* end = utf8.constData() + utf8.size();
    while (tail && tail < end) {
        sqlite3_stmt* next = nullptr;
        const char* after = nullptr;
        // Each remaining piece is prepared and thrown away. Text such as "; -- note" prepares to
        // no statement and moves `after` forward, but "; drop table t" yields a statement and is
        // refused.
        const int nextRc = sqlite3_prepare_v2(db.handle(), tail, int(end - tail), &next, &after);
        sqlite3_finalize(next);
        // When `after` equals `tail`, the loop made no progress, and it is refused rather than
        // left to spin.
        if (nextRc != SQLITE_OK || next || after == tail) {
            // The destructor does not run when a constructor throws, so the first statement is
            // finalized here.
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            throw SqlError(QStringLiteral("refused to run more than one statement at a time"), SQLITE_MISUSE);
        }
        tail = after;
    }
}

SqliteStatement::~SqliteStatement() {
    // Finalizing a null statement, as in a moved-from object, does nothing.
    sqlite3_finalize(m_stmt);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_db(other.m_db)
    , m_stmt(other.m_stmt) {
    other.m_stmt = nullptr;
}

void SqliteStatement::fail(int rc) const {
    throw SqlError(describe(m_db.handle(), rc), rc);
}

SqliteStatement& SqliteStatement::bindText(int index, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    // With SQLITE_TRANSIENT, SQLite copies the bytes, because `utf8` is destroyed when this
    // returns.
    const int rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) fail(rc);
    return *this;
}

SqliteStatement& SqliteStatement::bindUtf8(int index, const char* data, int size) {
    const int rc = sqlite3_bind_text(m_stmt, index, data, size, SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) fail(rc);
    return *this;
}

SqliteStatement& SqliteStatement::bindBlob(int index, const QByteArray& value) {
    // An empty array binds a zero-length blob, not NULL.
    const int rc = sqlite3_bind_blob64(m_stmt, index, value.isEmpty() ? "" : value.constData(),
                                       sqlite3_uint64(value.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) fail(rc);
    return *this;
}

SqliteStatement& SqliteStatement::bindUtf8Kept(int index, const QByteArray& utf8) {
    // With SQLITE_STATIC there is no copy. "" stands in for an empty array so that empty text is
    // bound, not NULL.
    const int rc = sqlite3_bind_text64(m_stmt, index, utf8.isEmpty() ? "" : utf8.constData(),
                                       sqlite3_uint64(utf8.size()), SQLITE_STATIC, SQLITE_UTF8);
    if (rc != SQLITE_OK) fail(rc);
    return *this;
}

SqliteStatement& SqliteStatement::bindBlobKept(int index, const QByteArray& value) {
    const int rc = sqlite3_bind_blob64(m_stmt, index, value.isEmpty() ? "" : value.constData(),
                                       sqlite3_uint64(value.size()), SQLITE_STATIC);
    if (rc != SQLITE_OK) fail(rc);
    return *this;
}

SqliteStatement& SqliteStatement::bindNull(int index) {
    const int rc = sqlite3_bind_null(m_stmt, index);
    if (rc != SQLITE_OK) fail(rc);
    return *this;
}

SqliteStatement& SqliteStatement::bindInt64(int index, qint64 value) {
    const int rc = sqlite3_bind_int64(m_stmt, index, value);
    if (rc != SQLITE_OK) fail(rc);
    return *this;
}

SqliteStatement& SqliteStatement::bindDouble(int index, double value) {
    const int rc = sqlite3_bind_double(m_stmt, index, value);
    if (rc != SQLITE_OK) fail(rc);
    return *this;
}

SqliteStatement& SqliteStatement::bindVariant(int index, const QVariant& value) {
    if (value.isNull() || !value.isValid()) return bindNull(index);
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return bindBlob(index, value.toByteArray());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        // Bool and every integer type are stored as a 64-bit integer; true becomes 1.
        return bindInt64(index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return bindDouble(index, value.toDouble());
    default:
        // Any other type, such as a date, is bound as its toString() text.
        return bindText(index, value.toString());
    }
}

int SqliteStatement::parameterIndex(const char* name) const {
    const int index = sqlite3_bind_parameter_index(m_stmt, name);
    // Zero means the statement has no parameter by that name; the name includes its prefix, as in
    // ":Name".
    if (index == 0)
        throw SqlError(QStringLiteral("no parameter %1").arg(QString::fromUtf8(name)), SQLITE_RANGE);
    return index;
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // fail() is [[noreturn]], so no return value is needed after it.
    fail(rc);
}

void SqliteStatement::run() {
    while (step()) {
    }
}

void SqliteStatement::reset() {
    // Clearing the bindings sets every parameter back to NULL, so no value from the previous run
    // carries into the next one.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int SqliteStatement::columnCount() const {
    return sqlite3_column_count(m_stmt);
}

QString SqliteStatement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QString SqliteStatement::columnDeclType(int column) const {
    const char* type = sqlite3_column_decltype(m_stmt, column);
    return type ? QString::fromUtf8(type) : QString();
}

bool SqliteStatement::isNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QString SqliteStatement::text(int column) const {
    // The text is fetched before its byte count, so the count matches the UTF-8 form. The count
    // also keeps an embedded NUL from cutting the string short.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    const int size = sqlite3_column_bytes(m_stmt, column);
    return data ? QString::fromUtf8(data, size) : QString();
}

QByteArray SqliteStatement::blob(int column) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
    const int size = sqlite3_column_bytes(m_stmt, column);
    // A zero-length blob comes back as a null pointer, and so does SQL NULL; both give an empty
    // array.
    return data ? QByteArray(data, size) : QByteArray();
}

qint64 SqliteStatement::int64(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

double SqliteStatement::real(int column) const {
    return sqlite3_column_double(m_stmt, column);
}

QVariant SqliteStatement::value(int column) const {
    // The type comes from the current row's storage class, not the declared type of the column.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(int64(column));
    case SQLITE_FLOAT:
        return QVariant(real(column));
    case SQLITE_TEXT:
        return QVariant(text(column));
    case SQLITE_BLOB:
        return QVariant(blob(column));
    default:
        return QVariant();
    }
}

int SqliteStatement::columnIndex(const QString& name) const {
    // The comparison ignores case, the first match wins, and the scan is linear over the columns.
    for (int i = 0; i < columnCount(); ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

Transaction::Transaction(SqliteDb& db)
    : m_db(db) {
    // IMMEDIATE takes the write lock at the start, so a write later in the transaction cannot fail
    // for want of it. The busy timeout applies here.
    m_db.exec(QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction() {
    if (!m_done) {
        try {
            // Errors are swallowed so that a destructor running during stack unwinding does not
            // throw.
            m_db.exec(QStringLiteral("ROLLBACK"));
        } catch (const SqlError&) {
            // The transaction may already be gone (SQLite rolls back on some errors itself).
        }
    }
}

void Transaction::commit() {
    m_db.exec(QStringLiteral("COMMIT"));
    // m_done is set only after COMMIT succeeds; if COMMIT throws, the destructor still attempts
    // ROLLBACK.
    m_done = true;
}

} // namespace qvx
