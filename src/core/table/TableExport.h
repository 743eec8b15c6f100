#pragma once
// Table exports of a grid: the rows in view and the visible columns in view order, with the column
// titles, as CSV, XLS (BIFF8), HTML, RTF, tab-separated text or XLSX.

#include <QString>

#include <optional>
#include <vector>

class QIODevice;

namespace qvx {

class RecordSet;

// The numbers are the indexes of the windows' format list, stored in the settings.
enum class ExportFormat { Csv = 0, Xls = 1, Html = 2, Rtf = 3, Text = 4, Xlsx = 5 };
inline constexpr int kExportFormatCount = 6;

// ".csv", ".xls", ".htm", ".rtf", ".txt", ".xlsx".
QString exportExtension(ExportFormat format);
// "csv", "xls", "html" (or "htm"), "rtf", "txt" (or "text"), "xlsx", any case.
std::optional<ExportFormat> exportFormatFromName(const QString& name);

// What an exporter reads: a table of texts, some of whose cells are numbers.
class ExportTable {
public:
    virtual ~ExportTable() = default;
    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    virtual QString title(int column) const = 0;
    virtual QString text(int row, int column) const = 0;
    // Appends the cell's text to `out`; tables that can should avoid a string per cell.
    virtual void appendText(int row, int column, QString& out) const { out += text(row, column); }
    // True (with the value) when the cell holds a number.
    virtual bool number(int row, int column, double& value) const = 0;
    // The column's width on screen in pixels; 0 when the table has none.
    virtual int columnWidth(int /*column*/) const { return 0; }
};

// Some columns of another table, in the given order.
class ExportColumns : public ExportTable {
public:
    ExportColumns(const ExportTable& table, std::vector<int> columns)
        : m_table(table)
        , m_columns(std::move(columns)) {}
    int rowCount() const override { return m_table.rowCount(); }
    int columnCount() const override { return int(m_columns.size()); }
    QString title(int column) const override { return m_table.title(m_columns[size_t(column)]); }
    QString text(int row, int column) const override { return m_table.text(row, m_columns[size_t(column)]); }
    void appendText(int row, int column, QString& out) const override {
        m_table.appendText(row, m_columns[size_t(column)], out);
    }
    bool number(int row, int column, double& value) const override {
        return m_table.number(row, m_columns[size_t(column)], value);
    }
    int columnWidth(int column) const override { return m_table.columnWidth(m_columns[size_t(column)]); }

private:
    const ExportTable& m_table;
    std::vector<int> m_columns;
};

// A table wider than a format allows, cut into groups of at most `width` columns: one group when it
// fits, else each group starting with the key column (titled "id", else the first) so that the rows
// of the parts can be matched.
std::vector<std::vector<int>> columnGroups(const ExportTable& table, int width);

// Rows and columns of a record set, in the given orders.
class RecordSetExportTable : public ExportTable {
public:
    RecordSetExportTable(const RecordSet& records, std::vector<int> rows, std::vector<int> columns);
    int rowCount() const override { return int(m_rows.size()); }
    int columnCount() const override { return int(m_columns.size()); }
    QString title(int column) const override;
    QString text(int row, int column) const override;
    void appendText(int row, int column, QString& out) const override;
    bool number(int row, int column, double& value) const override;
    // The grid's widths in pixels, one per column of this table.
    void setColumnWidths(std::vector<int> pixels) { m_widths = std::move(pixels); }
    int columnWidth(int column) const override {
        return size_t(column) < m_widths.size() ? m_widths[size_t(column)] : 0;
    }

private:
    const RecordSet& m_records;
    std::vector<int> m_rows;
    std::vector<int> m_columns;
    std::vector<int> m_widths;
};

// Writes the table to an open device; false with a message when it could not.
bool writeExport(ExportFormat format, const ExportTable& table, QIODevice& out, QString* error = nullptr);
// Writes the whole file or nothing (QSaveFile); the folder must exist.
bool exportToFile(ExportFormat format, const ExportTable& table, const QString& path,
                  QString* error = nullptr);

} // namespace qvx
