/*
 * Holds the result of an SQL query on a SQLite file in per-column arrays, and writes edits and
 * deletions back through the id column. open normalizes the statement and reads column metadata
 * and the target table's columns via prepareColumns. It then loads the first page, or every row;
 * fetchMore and fetchAll append later pages with LIMIT/OFFSET, each on a fresh read-only
 * connection. Each column keeps a class byte per row, plus numeric and text-index arrays created
 * lazily at the first value that needs them, a text pool, and parsed numbers of pooled texts.
 * setValues and deleteRows change the database in a transaction, then update memory to match.
 */
#include "core/table/RecordSet.h"

#include "core/base/DbErrors.h"
#include "core/db/SqlQuote.h"
#include "core/db/Sqlite.h"
#include "core/project/ProjectDb.h"

#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace qvx {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool mayStartNumber(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

// Whole-text conversion of ASCII bytes; NaN when anything is left over.
double parseAsciiNumber(const char* begin, const char* end) {
    // Leading spaces, letters and empty input are rejected here. A '+' is skipped because
    // std::from_chars does not accept one. "1.5x" fails because text is left over, and overflow
    // fails through ec or isfinite.
    if (begin == end || !mayStartNumber(*begin)) return kNaN;
    if (*begin == '+') ++begin;
    double value = 0;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return kNaN;
    return value;
}

bool isAscii(const unsigned char* p, int n) {
    // Eight bytes at a time: long texts (Settings) are checked on every row.
    int i = 0;
    // memcpy reads eight bytes without an alignment requirement; any byte with its top bit set
    // ends the check.
    for (quint64 word; i + 8 <= n; i += 8) {
        std::memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080ull) return false;
    }
    for (; i < n; ++i)
        if (p[i] >= 0x80) return false;
    return true;
}

bool isBoolType(const QString& declType) {
    const QString t = declType.trimmed().toLower();
    return t == QLatin1String("bool") || t == QLatin1String("boolean");
}

void reportFailure(const QString& file, const QString& message) {
    reportDbError(QStringLiteral("%1: %2").arg(file, message));
}

QString stripStatement(QString sql) {
    sql = sql.trimmed();
    while (sql.endsWith(QLatin1Char(';')))
        sql = sql.left(sql.size() - 1).trimmed();
    return sql;
}

} // namespace

double parseNumber(QStringView text) {
    // Texts longer than the 64-byte buffer never parse, and any non-ASCII character gives NaN.
    if (text.isEmpty() || text.size() > 64) return kNaN;
    char buf[64];
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80) return kNaN;
        buf[i] = char(c);
    }
    return parseAsciiNumber(buf, buf + text.size());
}

void appendNumber(QString& out, double value, CellClass cls) {
    // As SQLite writes a real: up to 15 significant digits, "." as decimal separator.
    char buf[40];
    // Integer cells print through qint64 with no fraction; reals use the shortest general form
    // within 15 significant digits, so 0.1 prints "0.1".
    const auto r = cls == CellClass::Integer
                       ? std::to_chars(buf, buf + sizeof buf, qint64(value))
                       : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    out += QLatin1StringView(buf, r.ptr - buf);
}

bool RecordSet::open(const Source& source) {
    // Closing first means any failure below leaves an empty, closed set.
    close();
    m_source = source;
    m_source.sql = stripStatement(source.sql);
    try {
        SqliteDb db(m_source.dbFile, SqliteDb::Mode::ReadOnly);
        prepareColumns(db);
    } catch (const SqlError& e) {
        reportFailure(m_source.dbFile, e.message());
        close();
        return false;
    }
    m_open = true;
    m_complete = false;
    // -1 means no LIMIT; a page size below 1 is raised to 1.
    if (!loadRows(m_source.fetchAll ? -1 : std::max(1, m_source.pageSize))) {
        close();
        return false;
    }
    return true;
}

void RecordSet::close() {
    m_columns.clear();
    m_rows = 0;
    m_idColumn = -1;
    m_open = false;
    m_complete = true;
    m_loadSql.clear();
}

void RecordSet::prepareColumns(SqliteDb& db) {
    // Columns of the table that changes are written to. A table that cannot be read is an error
    // of its own, not a set whose every column is silently read-only.
    QSet<QString> tableColumns;
    {
        auto info =
            db.prepare(QStringLiteral("PRAGMA table_info(") + quoteIdent(m_source.table) + QLatin1Char(')'));
        while (info.step())
            tableColumns.insert(info.text(1));
    }

    // The statement is only prepared, never stepped, to read names and declared types.
    auto st = db.prepare(m_source.sql);
    const int n = st.columnCount();
    m_columns.resize(n);
    QSet<QString> names;
    bool unique = true;
    for (int i = 0; i < n; ++i) {
        RecordColumn& c = m_columns[i].info;
        c.name = st.columnName(i);
        c.declType = st.columnDeclType(i);
        c.isBlob = c.declType.contains(QLatin1String("blob"), Qt::CaseInsensitive);
        c.isBool = isBoolType(c.declType);
        if (names.contains(c.name)) unique = false;
        names.insert(c.name);
        // The first column named "id" becomes the id column; later duplicates are ignored.
        if (c.name == QLatin1String("id") && m_idColumn < 0) m_idColumn = i;
    }
    // A column is editable only when an id column exists, it is not a blob, it is a column of the
    // target table, and it is not id itself.
    for (ColumnData& c : m_columns)
        c.info.writable = m_idColumn >= 0 && !c.info.isBlob && tableColumns.contains(c.info.name) &&
                          c.info.name != QLatin1String("id");

    // With unique names the statement is wrapped so that blob columns give only their length
    // (SQLite then leaves the bytes on disk) and so that it can be read page by page.
    if (unique) {
        QStringList list;
        for (const ColumnData& c : m_columns) {
            const QString q = quoteIdent(c.info.name);
            list.append(c.info.isBlob ? QStringLiteral("length(%1) AS %1").arg(q) : q);
        }
        // The newline ends any trailing line comment in the statement before the closing
        // parenthesis.
        m_loadSql = QStringLiteral("SELECT ") + list.join(QLatin1Char(',')) + QStringLiteral(" FROM (") +
                    m_source.sql + QStringLiteral("\n)");
    } else {
        m_loadSql = m_source.sql;
        // Without the wrapper, paging is switched off, so the whole result loads at once and blobs
        // are measured as they are read.
        m_source.fetchAll = true;
    }
}

void RecordSet::ColumnData::set(int row, const Cell& cell) {
    // set overwrites one loaded row. The text and number arrays are created at full length on
    // first need; a NaN number needs no array yet.
    cls[row] = cell.cls;
    if (cell.cls == CellClass::Text) {
        if (text.empty()) text.assign(cls.size(), 0);
        text[row] = cell.text;
    } else if (!num.empty() || !std::isnan(cell.num)) {
        if (num.empty()) num.assign(cls.size(), kNaN);
        num[row] = cell.num;
    }
}

// Inlined into the loading loop, which calls both once per cell.
Q_ALWAYS_INLINE void RecordSet::ColumnData::append(const Cell& cell, size_t rows) {
    // `num` and `text` start at their first value, filled up to it.
    const size_t row = cls.size();
    // Paged loads grow by half each time they outrun the room, not by a page.
    if (cls.capacity() < rows) cls.reserve(std::max(rows, cls.capacity() + cls.capacity() / 2));
    cls.push_back(cell.cls);
    const bool isText = cell.cls == CellClass::Text;
    // The number array appears at the first non-NaN number and is back-filled with NaN for earlier
    // rows. From then on every row appends one entry.
    if (!num.empty() || (!isText && !std::isnan(cell.num))) {
        if (num.empty()) {
            // Reserving to the class array's capacity keeps the two arrays from reallocating on
            // different schedules.
            num.reserve(cls.capacity());
            num.resize(row, kNaN);
        }
        num.push_back(cell.num);
    }
    // The text array likewise appears at the first text, back-filled with index 0, and then grows
    // by one entry per row.
    if (!text.empty() || isText) {
        if (text.empty()) {
            text.reserve(cls.capacity());
            text.resize(row, 0);
        }
        text.push_back(cell.text);
    }
}

void RecordSet::ColumnData::truncate(size_t rows) {
    cls.resize(std::min(cls.size(), rows));
    // num and text are resized both ways, padding with NaN or 0 so that every non-empty array
    // matches the row count.
    if (!num.empty()) num.resize(rows, kNaN);
    if (!text.empty()) text.resize(rows, 0);
}

void RecordSet::ColumnData::squeeze() {
    cls.shrink_to_fit();
    num.shrink_to_fit();
    text.shrink_to_fit();
    textNumbers.shrink_to_fit();
    pool.squeeze();
}

Q_ALWAYS_INLINE RecordSet::Cell RecordSet::ColumnData::read(sqlite3_stmt* st, int i) {
    // One call into the statement per cell; the value's own accessors take no connection lock
    // (the statement is used by this thread alone).
    sqlite3_value* v = sqlite3_column_value(st, i);
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL) return {kNaN, 0, CellClass::Null};
    if (info.isBlob || type == SQLITE_BLOB) {
        // A blob column is read as its length.
        const double bytes = type == SQLITE_BLOB ? sqlite3_value_bytes(v) : double(sqlite3_value_int64(v));
        return {bytes, 0, CellClass::Blob};
    }
    if (type == SQLITE_TEXT) {
        const unsigned char* utf8 = sqlite3_value_text(v);
        return {kNaN, addText(utf8, sqlite3_value_bytes(v)), CellClass::Text};
    }
    const bool integer = type == SQLITE_INTEGER;
    double n = integer ? double(sqlite3_value_int64(v)) : sqlite3_value_double(v);
    // Declared boolean columns store numbers as 0 or 1: 5 becomes 1, and 0.5 truncates to 0.
    if (info.isBool) n = qint64(n) != 0 ? 1 : 0;
    return {n, 0, integer ? CellClass::Integer : CellClass::Real};
}

quint32 RecordSet::ColumnData::addText(const unsigned char* utf8, int size) {
    // A null pointer with a positive size is treated as an allocation failure.
    if (!utf8 && size > 0) throw SqlError(QStringLiteral("out of memory"), SQLITE_NOMEM);
    if (!pool.hasRoomFor(size))
        throw SqlError(QStringLiteral("column %1 holds more text than a grid can keep").arg(info.name),
                       SQLITE_TOOBIG);
    const char* s = reinterpret_cast<const char*>(utf8);
    const quint32 known = pool.count();
    const bool ascii = isAscii(utf8, size);
    const quint32 index = ascii ? pool.addLatin1(s, size) : pool.addUtf8(s, size);
    // An index below the earlier pool count is an existing entry, whose number was already parsed.
    if (index < known) return index; // its number is known too
    // Non-ASCII texts are given NaN without parsing.
    const double n = textNumber(index, ascii ? s : nullptr, size);
    if (!textNumbers.empty() || !std::isnan(n)) {
        // textNumbers is created at the first text that parses, and is padded with NaN up to that
        // pool index.
        textNumbers.resize(index, kNaN);
        textNumbers.push_back(n);
    }
    return index;
}

double RecordSet::ColumnData::textNumber(quint32 index, const char* ascii, int size) const {
    if (info.isBool) {
        const QAnyStringView t = pool.at(index);
        // Y and N are matched directly; any other text goes through readBoolValue.
        if (t == u"Y" || t == u"N") return t == u"Y" ? 1 : 0; // as the program stores them
        return readBoolValue(QVariant(t.toString())) ? 1 : 0;
    }
    return ascii ? parseAsciiNumber(ascii, ascii + size) : kNaN;
}

bool RecordSet::loadRows(int limit) {
    QString sql = m_loadSql;
    // Offset is the rows already held: a page of 500 after 1000 rows reads LIMIT 500 OFFSET 1000.
    if (limit >= 0) sql += QStringLiteral(" LIMIT %1 OFFSET %2").arg(limit).arg(m_rows);
    const int n = int(m_columns.size());
    try {
        SqliteDb db(m_source.dbFile, SqliteDb::Mode::ReadOnly);
        // A page reserves its rows; a statement read to the end grows its columns in place.
        const size_t rows = limit < 0 ? 0 : size_t(m_rows) + size_t(limit);
        auto statement = db.prepare(sql);
        sqlite3_stmt* st = statement.handle();
        int added = 0;
        try {
            while (statement.step()) {
                for (int i = 0; i < n; ++i) {
                    ColumnData& c = m_columns[i];
                    c.append(c.read(st, i), rows);
                }
                ++m_rows;
                ++added;
            }
        } catch (const SqlError&) {
            // Keep the columns the same length whatever row failed.
            for (ColumnData& c : m_columns)
                c.truncate(size_t(m_rows));
            throw;
        }
        // A short page means the query is exhausted: LIMIT 500 returning 320 rows marks the set
        // complete.
        if (limit < 0 || added < limit) m_complete = true;
        // Rows appended after a column's first value leave `num` and `text` as long as `cls`;
        // columns that never got one keep them empty.
        for (ColumnData& c : m_columns) {
            c.truncate(size_t(m_rows));
            // Memory is squeezed when loading is complete or spare capacity exceeds a quarter:
            // size 1000 with capacity 1300 is squeezed, since 1300 > 1250.
            if (m_complete || c.cls.capacity() > c.cls.size() + c.cls.size() / 4) c.squeeze();
        }
    } catch (const SqlError& e) {
        reportFailure(m_source.dbFile, e.message());
        // After a failure the set counts as fully loaded.
        m_complete = true;
        return false;
    }
    return true;
}

int RecordSet::fetchMore() {
    if (!canFetchMore()) return 0;
    const int before = m_rows;
    loadRows(std::max(1, m_source.pageSize));
    // The result is the rows actually added, which can be fewer than a page when the end is
    // reached or a load fails part-way.
    return m_rows - before;
}

void RecordSet::fetchAll() {
    if (canFetchMore()) loadRows(-1);
}

int RecordSet::columnIndex(const QString& name) const {
    for (int i = 0; i < columnCount(); ++i)
        if (m_columns[i].info.name == name) return i;
    return -1;
}

QStringList RecordSet::columnNames() const {
    QStringList names;
    for (const ColumnData& c : m_columns)
        names.append(c.info.name);
    return names;
}

QAnyStringView RecordSet::textView(int row, int col) const {
    const ColumnData& c = m_columns[col];
    // Non-text cells give an empty view.
    if (c.cls[row] != CellClass::Text) return {};
    return c.pool.at(c.textAt(row));
}

qint64 RecordSet::textIndex(int row, int col) const {
    const ColumnData& c = m_columns[col];
    return c.cls[row] == CellClass::Text ? qint64(c.textAt(row)) : -1;
}

QString RecordSet::displayText(int row, int col) const {
    QString out;
    appendDisplayText(row, col, out);
    return out;
}

void RecordSet::appendDisplayText(int row, int col, QString& out) const {
    const ColumnData& c = m_columns[col];
    switch (c.cls[row]) {
    case CellClass::Integer:
    case CellClass::Real:
        appendNumber(out, c.numAt(row), c.cls[row]);
        break;
    case CellClass::Text:
        c.pool.appendTo(c.textAt(row), out);
        break;
    default:
        break;
    }
}

bool RecordSet::boolValue(int row, int col) const {
    const ColumnData& c = m_columns[col];
    if (c.info.isBool) return c.numAt(row) == 1;
    switch (c.cls[row]) {
    case CellClass::Integer:
    case CellClass::Real:
        // Numbers are truncated to qint64 before readBoolValue, so 0.7 reads as 0.
        return readBoolValue(QVariant(qint64(c.numAt(row))));
    case CellClass::Text:
        return readBoolValue(QVariant(c.pool.at(c.textAt(row)).toString()));
    default:
        return false;
    }
}

QVariant RecordSet::value(int row, int col) const {
    const ColumnData& c = m_columns[col];
    switch (c.cls[row]) {
    case CellClass::Integer:
        return QVariant(qint64(c.numAt(row)));
    case CellClass::Real:
        return QVariant(c.numAt(row));
    case CellClass::Text:
        return QVariant(c.pool.at(c.textAt(row)).toString());
    default:
        return QVariant();
    }
}

qint64 RecordSet::recordId(int row) const {
    if (m_idColumn < 0) return -1;
    const double v = m_columns[m_idColumn].numAt(row);
    // A NaN id, as from a NULL cell, gives -1.
    return std::isnan(v) ? -1 : qint64(v);
}

int RecordSet::rowOfId(qint64 id) const {
    if (m_idColumn < 0) return -1;
    const ColumnData& ids = m_columns[m_idColumn];
    // A linear scan covers only rows loaded so far.
    for (int r = 0; r < m_rows; ++r)
        if (ids.numAt(r) == double(id)) return r;
    return -1;
}

QByteArray RecordSet::blob(int row, int col) const {
    if (row < 0 || row >= m_rows || col < 0 || col >= columnCount()) return {};
    // NULL or empty blobs return at once. Memory holds only lengths, so the bytes are fetched from
    // the table by id.
    if (cellClass(row, col) != CellClass::Blob || number(row, col) <= 0) return {};
    const qint64 id = recordId(row);
    if (id < 0) return {};
    try {
        SqliteDb db(m_source.dbFile, SqliteDb::Mode::ReadOnly);
        auto st =
            db.prepare(QStringLiteral("SELECT ") + quoteIdent(column(col).name) + QStringLiteral(" FROM ") +
                       quoteIdent(m_source.table) + QStringLiteral(" WHERE id=?"));
        st.bindInt64(1, id);
        if (st.step()) return st.blob(0);
    } catch (const SqlError& e) {
        reportFailure(m_source.dbFile, e.message());
    }
    return {};
}

QVariant RecordSet::writeForm(int col, const QVariant& value) const {
    if (!column(col).isBool) return value;
    // Boolean columns store "Y" or "N"; a bool QVariant is taken as is, and anything else goes
    // through readBoolValue.
    const bool on = value.typeId() == QMetaType::Bool ? value.toBool() : readBoolValue(value);
    return QVariant(QString(on ? QStringLiteral("Y") : QStringLiteral("N")));
}

bool RecordSet::setValue(int row, int col, const QVariant& value) {
    return setValues({row}, col, value);
}

bool RecordSet::setValues(const std::vector<int>& rows, int col, const QVariant& value) {
    if (col < 0 || col >= columnCount() || !column(col).writable) return false;
    // One out-of-range row rejects the whole call before anything is written.
    for (int r : rows)
        if (r < 0 || r >= m_rows) return false;
    const QVariant stored = writeForm(col, value);
    const QString name = quoteIdent(column(col).name);
    const QString table = quoteIdent(m_source.table);
    try {
        SqliteDb db(m_source.dbFile);
        {
            Transaction tx(db);
            auto st = db.prepare(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + name +
                                 QStringLiteral("=? WHERE id=?"));
            for (int r : rows) {
                st.reset();
                st.bindVariant(1, stored);
                st.bindInt64(2, recordId(r));
                st.run();
            }
            // The commit runs only after every row's update has succeeded.
            tx.commit();
        }
        // Read the values back as the table now holds them (its type affinity may have converted
        // them), so memory shows exactly what is stored.
        auto read = db.prepare(QStringLiteral("SELECT ") + name + QStringLiteral(" FROM ") + table +
                               QStringLiteral(" WHERE id=?"));
        for (int r : rows) {
            read.reset();
            read.bindInt64(1, recordId(r));
            // A row whose id is no longer found keeps its old value in memory.
            if (read.step()) {
                ColumnData& c = m_columns[col];
                c.set(r, c.read(read.handle(), 0));
            }
        }
    } catch (const SqlError& e) {
        reportFailure(m_source.dbFile, e.message());
        return false;
    }
    return true;
}

bool RecordSet::deleteRows(std::vector<int> rows) {
    // Sorting and removing duplicates let front and back bound the range check, and make m_rows
    // drop by distinct rows only.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty()) return true;
    if (m_idColumn < 0 || rows.front() < 0 || rows.back() >= m_rows) return false;
    try {
        SqliteDb db(m_source.dbFile);
        Transaction tx(db);
        auto st = db.prepare(QStringLiteral("DELETE FROM ") + quoteIdent(m_source.table) +
                             QStringLiteral(" WHERE id=?"));
        for (int r : rows) {
            st.reset();
            st.bindInt64(1, recordId(r));
            st.run();
        }
        tx.commit();
    } catch (const SqlError& e) {
        reportFailure(m_source.dbFile, e.message());
        return false;
    }
    std::vector<char> drop(m_rows, 0);
    for (int r : rows)
        drop[r] = 1;
    // Compaction is stable, so kept rows keep their order. Empty arrays stay empty, and
    // textNumbers is untouched because it is indexed by pool entry, not by row.
    auto compact = [&drop](auto& v) {
        size_t w = 0;
        for (size_t r = 0; r < v.size(); ++r)
            if (!drop[r]) v[w++] = v[r];
        v.resize(w);
    };
    for (ColumnData& c : m_columns) {
        compact(c.cls);
        compact(c.num);
        compact(c.text);
    }
    m_rows -= int(rows.size());
    return true;
}

qsizetype RecordSet::memoryBytes() const {
    qsizetype total = 0;
    for (const ColumnData& c : m_columns)
        total += qsizetype(c.num.capacity() * 8 + c.text.capacity() * 4 + c.cls.capacity() +
                           c.textNumbers.capacity() * 8) +
                 c.pool.memoryBytes();
    return total;
}

} // namespace qvx
