#pragma once
// The in-memory record set behind every data grid: the rows of one SQL statement over one table of
// a project or settings database, held column by column in compact form (a number, a storage class
// and a text index per cell), with write-back of every posted change and deletion to the table by
// `id`. Blob columns hold only their byte count; the bytes are read when a record needs them.
// No connection is kept open between calls.

#include "core/table/ColumnArray.h"
#include "core/table/TextPool.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <limits>
#include <vector>

struct sqlite3_stmt;

namespace qvx {

class SqliteDb;

enum class CellClass : quint8 { Null, Integer, Real, Text, Blob };

struct RecordColumn {
    bool isBool = false;   // 'Y'/'N' column, shown as a check box
    bool isBlob = false;   // bytes are read on demand
    bool writable = false; // a column of the source table (not computed), and the set has `id`
    QString name;
    QString declType;
};

class RecordSet {
public:
    struct Source {
        QString dbFile;
        QString table; // where changes are written; rows are matched by `id`
        QString sql;
        bool fetchAll = true;
        int pageSize = 2000; // rows per page when fetchAll is off
    };

    // Loads the first rows (all of them with fetchAll). A failure is reported through
    // reportDbError and leaves the set empty; returns false then.
    bool open(const Source& source);
    void close();
    bool isOpen() const { return m_open; }
    const Source& source() const { return m_source; }

    // Paged loading: true while the statement may have more rows than loaded.
    bool canFetchMore() const { return m_open && !m_complete; }
    // Loads the next page; returns the number of rows added.
    int fetchMore();
    void fetchAll();

    int rowCount() const { return m_rows; }
    int columnCount() const { return int(m_columns.size()); }
    const RecordColumn& column(int c) const { return m_columns[c].info; }
    int columnIndex(const QString& name) const;
    QStringList columnNames() const;
    int idColumn() const { return m_idColumn; }

    CellClass cellClass(int row, int col) const { return m_columns[col].cls[row]; }
    bool isNull(int row, int col) const { return cellClass(row, col) == CellClass::Null; }
    // The cell as a number: integers and reals, and texts that read as a number ("." decimal
    // separator); NaN otherwise. A blob cell gives its byte count.
    double number(int row, int col) const { return m_columns[col].numAt(row); }
    // The stored text of a text cell (empty for other cells): Latin-1 or UTF-16, no copy.
    QAnyStringView textView(int row, int col) const;
    // Index of a text cell in its column's pool (equal texts share one), -1 for other cells.
    qint64 textIndex(int row, int col) const;
    // The text shown for the cell: numbers with "." and up to 15 digits, empty for null and blob.
    QString displayText(int row, int col) const;
    void appendDisplayText(int row, int col, QString& out) const;
    bool boolValue(int row, int col) const;
    QVariant value(int row, int col) const;
    qint64 recordId(int row) const;
    // Finds the row of a record id (-1 when not loaded).
    int rowOfId(qint64 id) const;

    // The bytes of a blob cell, read from the table now. Empty when none or on failure (reported).
    QByteArray blob(int row, int col) const;

    // Writes one value to the table and then to memory. Boolean columns store 'Y'/'N'.
    // False (reported, memory unchanged) when the write fails or the column is not writable.
    bool setValue(int row, int col, const QVariant& value);
    // The same value for many rows in one transaction (all or nothing).
    bool setValues(const std::vector<int>& rows, int col, const QVariant& value);
    // Deletes the rows from the table in one transaction, then from memory.
    bool deleteRows(std::vector<int> rows);

    qsizetype memoryBytes() const;

private:
    static constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();
    // A cell as read from a statement.
    struct Cell {
        double num; // integer, real, blob byte count; NaN for null and text
        quint32 text;
        CellClass cls;
    };
    // `num` and `text` stay empty until the column has a number or a text: numeric columns keep
    // no text indexes and plain text columns no numbers. The number of a text cell belongs to its
    // text and is kept once per pool text.
    // Members in the order a row's load reads them, so that one column's cells touch few lines.
    struct ColumnData {
        ColumnArray<CellClass> cls;
        ColumnArray<double> num;   // for cells other than text; empty: every such cell NaN
        ColumnArray<quint32> text; // pool index for text cells; empty: no text cells
        TextPool pool;
        RecordColumn info;
        ColumnArray<double> textNumbers; // per pool text; empty: no text reads as a number
        double numAt(int row) const {
            if (cls[row] == CellClass::Text) return textNumbers.empty() ? kNoNumber : textNumbers[text[row]];
            return num.empty() ? kNoNumber : num[row];
        }
        quint32 textAt(int row) const { return text.empty() ? 0 : text[row]; }
        // Reads the cell, adding its text to the pool (and the text's number with a new text).
        Cell read(sqlite3_stmt* st, int i);
        void set(int row, const Cell& cell);
        // Adds the next row while loading; `rows` is the room to reserve for the whole load (0
        // when unknown: the arrays then double as they fill).
        void append(const Cell& cell, size_t rows);
        void truncate(size_t rows);
        void squeeze();

    private:
        quint32 addText(const unsigned char* utf8, int size);
        double textNumber(quint32 index, const char* ascii, int size) const;
    };
    void prepareColumns(SqliteDb& db);
    bool loadRows(int limit); // -1: all
    QVariant writeForm(int col, const QVariant& value) const;

    Source m_source;
    QString m_loadSql;
    std::vector<ColumnData> m_columns;
    int m_rows = 0;
    int m_idColumn = -1;
    bool m_open = false;
    bool m_complete = true;
};

// Reads a text as a number the way stored values are compared: "." as decimal separator,
// exponent allowed, no thousands separators. NaN when it is no number.
double parseNumber(QStringView text);

} // namespace qvx
