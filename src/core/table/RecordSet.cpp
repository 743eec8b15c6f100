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
#include <limits>

namespace qvx {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool mayStartNumber(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

// Whole-text conversion of ASCII bytes; NaN when anything is left over.
double parseAsciiNumber(const char* begin, const char* end) {
    if (begin == end || !mayStartNumber(*begin)) return kNaN;
    if (*begin == '+') ++begin;
    double value = 0;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return kNaN;
    return value;
}

bool isAscii(const unsigned char* p, int n) {
    for (int i = 0; i < n; ++i)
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
    const auto r = cls == CellClass::Integer
                       ? std::to_chars(buf, buf + sizeof buf, qint64(value))
                       : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    out += QLatin1StringView(buf, r.ptr - buf);
}

QString formatNumber(double value, CellClass cls) {
    QString out;
    appendNumber(out, value, cls);
    return out;
}

bool RecordSet::open(const Source& source) {
    close();
    m_source = source;
    m_source.sql = stripStatement(source.sql);
    try {
        SqliteDb db(m_source.dbFile, SqliteDb::Mode::ReadOnly);
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = m_source.sql.toUtf8();
        if (sqlite3_prepare_v2(db.handle(), sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
            throw SqlError(db.lastError(), sqlite3_errcode(db.handle()));
        const bool ok = prepareColumns(db.handle(), st);
        sqlite3_finalize(st);
        if (!ok) throw SqlError(db.lastError(), sqlite3_errcode(db.handle()));
    } catch (const SqlError& e) {
        reportFailure(m_source.dbFile, e.message());
        close();
        return false;
    }
    m_open = true;
    m_complete = false;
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

bool RecordSet::prepareColumns(sqlite3* db, sqlite3_stmt* st) {
    // Columns of the table that changes are written to.
    QSet<QString> tableColumns;
    {
        const QByteArray pragma =
            (QStringLiteral("PRAGMA table_info(") + quoteIdent(m_source.table) + QLatin1Char(')')).toUtf8();
        sqlite3_stmt* info = nullptr;
        if (sqlite3_prepare_v2(db, pragma.constData(), -1, &info, nullptr) == SQLITE_OK) {
            while (sqlite3_step(info) == SQLITE_ROW)
                tableColumns.insert(
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 1))));
        }
        sqlite3_finalize(info);
    }

    const int n = sqlite3_column_count(st);
    m_columns.resize(n);
    QSet<QString> names;
    bool unique = true;
    bool anyBlob = false;
    for (int i = 0; i < n; ++i) {
        RecordColumn& c = m_columns[i].info;
        c.name = QString::fromUtf8(sqlite3_column_name(st, i));
        const char* decl = sqlite3_column_decltype(st, i);
        c.declType = decl ? QString::fromUtf8(decl) : QString();
        c.isBlob = c.declType.contains(QLatin1String("blob"), Qt::CaseInsensitive);
        c.isBool = isBoolType(c.declType);
        anyBlob = anyBlob || c.isBlob;
        if (names.contains(c.name)) unique = false;
        names.insert(c.name);
        if (c.name == QLatin1String("id") && m_idColumn < 0) m_idColumn = i;
    }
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
        m_loadSql = QStringLiteral("SELECT ") + list.join(QLatin1Char(',')) + QStringLiteral(" FROM (") +
                    m_source.sql + QStringLiteral("\n)");
    } else {
        m_loadSql = m_source.sql;
        m_source.fetchAll = true;
    }
    Q_UNUSED(anyBlob);
    return true;
}

void RecordSet::ColumnData::set(int row, CellClass c, double n, quint32 t) {
    if (row == int(cls.size()))
        cls.push_back(c);
    else
        cls[row] = c;
    const size_t size = cls.size();
    if (!num.empty() || !std::isnan(n)) {
        if (num.empty()) num.assign(size, kNaN);
        if (num.size() < size) num.resize(size, kNaN);
        num[row] = n;
    }
    if (!text.empty() || c == CellClass::Text) {
        if (text.size() < size) text.resize(size, 0);
        text[row] = t;
    }
}

void RecordSet::ColumnData::squeeze() {
    cls.shrink_to_fit();
    num.shrink_to_fit();
    text.shrink_to_fit();
    pool.squeeze();
}

void RecordSet::storeCell(ColumnData& c, int row, sqlite3_stmt* st, int i) {
    const int type = sqlite3_column_type(st, i);
    double num = kNaN;
    quint32 text = 0;
    CellClass cls = CellClass::Null;
    if (c.info.isBlob && type != SQLITE_NULL) {
        cls = CellClass::Blob;
        num = type == SQLITE_BLOB ? sqlite3_column_bytes(st, i) : double(sqlite3_column_int64(st, i));
    } else {
        switch (type) {
        case SQLITE_INTEGER:
            cls = CellClass::Integer;
            num = double(sqlite3_column_int64(st, i));
            break;
        case SQLITE_FLOAT:
            cls = CellClass::Real;
            num = sqlite3_column_double(st, i);
            break;
        case SQLITE_TEXT: {
            cls = CellClass::Text;
            const auto* p = sqlite3_column_text(st, i);
            const int len = sqlite3_column_bytes(st, i);
            if (isAscii(p, len)) {
                const char* s = reinterpret_cast<const char*>(p);
                text = c.pool.addLatin1(s, len);
                num = parseAsciiNumber(s, s + len);
            } else {
                text = c.pool.add(QString::fromUtf8(reinterpret_cast<const char*>(p), len));
            }
            break;
        }
        case SQLITE_BLOB:
            cls = CellClass::Blob;
            num = sqlite3_column_bytes(st, i);
            break;
        default:
            break;
        }
    }
    if (c.info.isBool && cls != CellClass::Null && cls != CellClass::Blob) {
        const QVariant v =
            cls == CellClass::Text ? QVariant(c.pool.at(text).toString()) : QVariant(qint64(num));
        num = readBoolValue(v) ? 1 : 0;
    }
    c.set(row, cls, num, text);
}

bool RecordSet::loadRows(int limit) {
    QString sql = m_loadSql;
    if (limit >= 0) sql += QStringLiteral(" LIMIT %1 OFFSET %2").arg(limit).arg(m_rows);
    try {
        SqliteDb db(m_source.dbFile, SqliteDb::Mode::ReadOnly);
        sqlite3_stmt* st = nullptr;
        const QByteArray bytes = sql.toUtf8();
        if (sqlite3_prepare_v2(db.handle(), bytes.constData(), int(bytes.size()), &st, nullptr) != SQLITE_OK)
            throw SqlError(db.lastError(), sqlite3_errcode(db.handle()));
        const int n = int(m_columns.size());
        int added = 0;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (int i = 0; i < n; ++i)
                storeCell(m_columns[i], m_rows, st, i);
            ++m_rows;
            ++added;
        }
        const QString error = db.lastError();
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            // Keep the columns the same length whatever row failed.
            for (ColumnData& c : m_columns) {
                c.cls.resize(m_rows);
                if (!c.num.empty()) c.num.resize(m_rows);
                if (!c.text.empty()) c.text.resize(m_rows);
            }
            throw SqlError(error, rc);
        }
        if (limit < 0 || added < limit) m_complete = true;
        // Growth left spare room in every column; give it back.
        for (ColumnData& c : m_columns) {
            if (!c.num.empty() && c.num.size() < c.cls.size()) c.num.resize(c.cls.size(), kNaN);
            if (!c.text.empty() && c.text.size() < c.cls.size()) c.text.resize(c.cls.size(), 0);
            c.squeeze();
        }
    } catch (const SqlError& e) {
        reportFailure(m_source.dbFile, e.message());
        m_complete = true;
        return false;
    }
    return true;
}

int RecordSet::fetchMore() {
    if (!canFetchMore()) return 0;
    const int before = m_rows;
    loadRows(std::max(1, m_source.pageSize));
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

bool RecordSet::isNumeric(int row, int col) const {
    return !std::isnan(m_columns[col].numAt(row)) && cellClass(row, col) != CellClass::Blob;
}

QStringView RecordSet::textView(int row, int col) const {
    const ColumnData& c = m_columns[col];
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
        out += c.pool.at(c.textAt(row));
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
    return std::isnan(v) ? -1 : qint64(v);
}

int RecordSet::rowOfId(qint64 id) const {
    if (m_idColumn < 0) return -1;
    const ColumnData& ids = m_columns[m_idColumn];
    for (int r = 0; r < m_rows; ++r)
        if (ids.numAt(r) == double(id)) return r;
    return -1;
}

QByteArray RecordSet::blob(int row, int col) const {
    if (row < 0 || row >= m_rows || col < 0 || col >= columnCount()) return {};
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
    const bool on = value.typeId() == QMetaType::Bool ? value.toBool() : readBoolValue(value);
    return QVariant(QString(on ? QStringLiteral("Y") : QStringLiteral("N")));
}

bool RecordSet::setValue(int row, int col, const QVariant& value) {
    return setValues({row}, col, value);
}

bool RecordSet::setValues(const std::vector<int>& rows, int col, const QVariant& value) {
    if (col < 0 || col >= columnCount() || !column(col).writable) return false;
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
            tx.commit();
        }
        // Read the values back as the table now holds them (its type affinity may have converted
        // them), so memory shows exactly what is stored.
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = (QStringLiteral("SELECT ") + name + QStringLiteral(" FROM ") + table +
                                QStringLiteral(" WHERE id=?"))
                                   .toUtf8();
        if (sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            throw SqlError(db.lastError(), sqlite3_errcode(db.handle()));
        for (int r : rows) {
            sqlite3_reset(st);
            sqlite3_bind_int64(st, 1, recordId(r));
            if (sqlite3_step(st) == SQLITE_ROW) storeCell(m_columns[col], r, st, 0);
        }
        sqlite3_finalize(st);
    } catch (const SqlError& e) {
        reportFailure(m_source.dbFile, e.message());
        return false;
    }
    return true;
}

bool RecordSet::deleteRows(std::vector<int> rows) {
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
        total +=
            qsizetype(c.num.capacity() * 8 + c.text.capacity() * 4 + c.cls.capacity()) + c.pool.memoryBytes();
    return total;
}

} // namespace qvx
