#pragma once
// A thin RAII layer over the SQLite C API. Every failure throws SqlError carrying SQLite's own
// message, so callers decide in one place whether to report it or go on.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace qvx {

class SqlError : public std::runtime_error {
public:
    SqlError(const QString& message, int code)
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_code(code) {}
    const QString& message() const { return m_message; }
    int code() const { return m_code; }

private:
    QString m_message;
    int m_code;
};

class SqliteStatement;

class SqliteDb {
public:
    enum class Mode { ReadWrite, ReadWriteCreate, ReadOnly };

    SqliteDb() = default;
    // Opens the file; ReadWrite never creates a missing file.
    explicit SqliteDb(const QString& path, Mode mode = Mode::ReadWrite);
    ~SqliteDb();
    SqliteDb(SqliteDb&& other) noexcept;
    SqliteDb& operator=(SqliteDb&& other) noexcept;
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    void open(const QString& path, Mode mode = Mode::ReadWrite);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    const QString& path() const { return m_path; }

    // Runs one statement that returns no rows; text holding more than one is refused.
    void exec(const QString& sql);
    SqliteStatement prepare(const QString& sql);
    QString lastError() const;
    qint64 lastInsertId() const;
    int changes() const;
    bool tableExists(const QString& table);
    // True when the file was opened (or could only be opened) for reading.
    bool isReadOnly() const;
    sqlite3* handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
    QString m_path;
};

class SqliteStatement {
public:
    SqliteStatement(SqliteDb& db, const QString& sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    SqliteStatement& operator=(SqliteStatement&&) = delete;

    // Parameters are numbered from 1, or named (":Name").
    SqliteStatement& bindText(int index, const QString& value);
    // Text already in UTF-8 (copied by SQLite), without a conversion.
    SqliteStatement& bindUtf8(int index, const char* data, int size);
    SqliteStatement& bindBlob(int index, const QByteArray& value);
    // Without a copy, for values of many megabytes: the caller keeps `value` alive and unchanged
    // until the statement is reset (or bound again).
    SqliteStatement& bindUtf8Kept(int index, const QByteArray& utf8);
    SqliteStatement& bindBlobKept(int index, const QByteArray& value);
    SqliteStatement& bindNull(int index);
    SqliteStatement& bindInt64(int index, qint64 value);
    SqliteStatement& bindDouble(int index, double value);
    SqliteStatement& bindVariant(int index, const QVariant& value);
    int parameterIndex(const char* name) const;
    SqliteStatement& bindText(const char* name, const QString& value) {
        return bindText(parameterIndex(name), value);
    }
    SqliteStatement& bindBlob(const char* name, const QByteArray& value) {
        return bindBlob(parameterIndex(name), value);
    }

    // Returns true while a row is available.
    bool step();
    // Steps to the end; for statements that return no rows.
    void run();
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    QString columnDeclType(int column) const;
    bool isNull(int column) const;
    QString text(int column) const;
    QByteArray blob(int column) const;
    qint64 int64(int column) const;
    double real(int column) const;
    // The value with SQLite's own storage class: null, integer, real, text or blob.
    QVariant value(int column) const;
    int columnIndex(const QString& name) const;
    // For loops that read millions of cells through the C API; the statement stays owned here.
    sqlite3_stmt* handle() const { return m_stmt; }

private:
    [[noreturn]] void fail(int rc) const;
    SqliteDb& m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// Begins a transaction; rolls it back unless commit() was called.
class Transaction {
public:
    explicit Transaction(SqliteDb& db);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    SqliteDb& m_db;
    bool m_done = false;
};

} // namespace qvx
