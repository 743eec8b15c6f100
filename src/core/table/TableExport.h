#pragma once
// Table exports of a grid: the rows in view and the visible columns in view order, with the column
// titles, as CSV, XLS (BIFF8), HTML, RTF or tab-separated text.

#include <QString>

#include <optional>
#include <vector>

class QIODevice;

namespace qvx {

class RecordSet;

enum class ExportFormat { Csv = 0, Xls = 1, Html = 2, Rtf = 3, Text = 4 };

// ".csv", ".xls", ".htm", ".rtf", ".txt".
QString exportExtension(ExportFormat format);
// "csv", "xls", "html" (or "htm"), "rtf", "txt" (or "text"), any case.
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
};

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

private:
    const RecordSet& m_records;
    std::vector<int> m_rows;
    std::vector<int> m_columns;
};

// Writes the table to an open device; false with a message when it could not.
bool writeExport(ExportFormat format, const ExportTable& table, QIODevice& out, QString* error = nullptr);
// Writes the whole file or nothing (QSaveFile); the folder must exist.
bool exportToFile(ExportFormat format, const ExportTable& table, const QString& path,
                  QString* error = nullptr);

} // namespace qvx
