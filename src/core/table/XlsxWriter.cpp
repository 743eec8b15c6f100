/*
 * Exports an ExportTable to an XLSX file through libxlsxwriter. writeXlsx builds the workbook in a
 * temporary folder and splits the rows into parts of at most 1,048,575 data rows. It splits each
 * part into the column groups that columnGroups returns for 16,384 columns, and writeSheet writes
 * one sheet for each part and group. After closing the workbook, writeXlsx copies the finished
 * file into the caller's device chunk by chunk.
 */
#include "core/table/XlsxWriter.h"

#include "core/table/TableExport.h"

#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <memory>

namespace qvx {

namespace {

// One row of each sheet is the title row, so a sheet holds 1,048,575 table rows.
constexpr int kRowsPerSheet = 1048576;
constexpr int kMaxColumns = 16384;
// Titles and texts are cut to this many QString units before they are turned into UTF-8.
constexpr int kMaxCellChars = 32767;

// Excel's column width is in characters of the default font, about seven pixels each plus padding.
double widthInCharacters(const ExportTable& t, int column) {
    const int pixels = t.columnWidth(column);
    // A width of 75 pixels gives (75 - 5) / 7 = 10 characters, and any width of 12 pixels or less
    // gives the floor of 1. Without a pixel width, the title length plus 2 is clamped to 8.43..40,
    // so "Price" gives 8.43.
    if (pixels > 0) return std::max(1.0, (pixels - 5) / 7.0);
    return std::clamp(double(t.title(column).size()) + 2.0, 8.43, 40.0);
}

// Turns a library error code into the text that writeXlsx passes back through `error`.
QString libraryError(lxw_error e) {
    return QString::fromUtf8(lxw_strerror(e));
}

// Writes one sheet: the title row, then rows first..last-1 of the table.
lxw_error writeSheet(lxw_workbook* book, lxw_format* bold, const ExportTable& t, int first, int last) {
    // With a null name, libxlsxwriter gives the sheet its default name.
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    if (!sheet) return LXW_ERROR_MEMORY_MALLOC_FAILED;
    const int columns = t.columnCount();
    // Column settings and panes come before the rows: constant-memory mode writes rows as they come.
    for (int c = 0; c < columns; ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widthInCharacters(t, c), nullptr);
    worksheet_freeze_panes(sheet, 1, 0);
    // The filter spans the title row through the last data row (sheet row last - first). It is
    // skipped with no columns, since columns - 1 would be -1.
    if (columns > 0) worksheet_autofilter(sheet, 0, 0, lxw_row_t(last - first), lxw_col_t(columns - 1));
    for (int c = 0; c < columns; ++c) {
        const QByteArray title = t.title(c).left(kMaxCellChars).toUtf8();
        if (const lxw_error e = worksheet_write_string(sheet, 0, lxw_col_t(c), title.constData(), bold))
            return e;
    }
    // The buffers are kept outside the loops so that every cell reuses their storage.
    QString text;
    QByteArray utf8;
    for (int r = first; r < last; ++r) {
        // Table row `first` lands on sheet row 1, under the titles. On the second part, table row
        // 1,048,575 becomes sheet row 1.
        const auto row = lxw_row_t(r - first + 1);
        for (int c = 0; c < columns; ++c) {
            double v = 0;
            lxw_error e = LXW_NO_ERROR;
            // A cell that reads as a number is written as a number; any other cell is written as
            // its text.
            if (t.number(r, c, v)) {
                e = worksheet_write_number(sheet, row, lxw_col_t(c), v, nullptr);
            } else {
                text.clear();
                t.appendText(r, c, text);
                // Empty text leaves the cell blank instead of writing an empty string.
                if (text.isEmpty()) continue;
                if (text.size() > kMaxCellChars) text.truncate(kMaxCellChars);
                utf8 = text.toUtf8();
                e = worksheet_write_string(sheet, row, lxw_col_t(c), utf8.constData(), nullptr);
            }
            // The first library error ends this sheet and is returned, which stops the loops in
            // writeXlsx.
            if (e) return e;
        }
    }
    return LXW_NO_ERROR;
}

} // namespace

bool writeXlsx(const ExportTable& table, QIODevice& out, QString* error) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    // The QTemporaryDir deletes the folder and export.xlsx when the function returns, on success
    // and failure alike.
    QTemporaryDir scratch;
    if (!scratch.isValid()) return fail(QStringLiteral("No temporary folder: ") + scratch.errorString());
    // The library takes char paths, so both paths go through the local 8-bit file name encoding.
    const QByteArray folder = QFile::encodeName(scratch.path());
    const QByteArray path = QFile::encodeName(scratch.filePath(QStringLiteral("export.xlsx")));

    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(folder.constData());
    // ZIP64 lets the archive grow past the 4 GB limit of plain ZIP.
    options.use_zip64 = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(path.constData(), &options);
    if (!book) return fail(QStringLiteral("The workbook could not be created."));
    // One bold format is shared by the title rows of every sheet.
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);

    const int dataRowsPerSheet = kRowsPerSheet - 1;
    // Rounds up with a minimum of 1, so an empty table still gets one sheet with its titles. For
    // 2,000,000 rows this gives 3,048,574 / 1,048,575 = 2 parts: rows 0..1,048,574 and
    // 1,048,575..1,999,999.
    const int rowParts = std::max(1, (table.rowCount() + dataRowsPerSheet - 1) / dataRowsPerSheet);
    lxw_error failed = LXW_NO_ERROR;
    for (int part = 0; part < rowParts && !failed; ++part) {
        const int first = part * dataRowsPerSheet;
        const int last = std::min(table.rowCount(), first + dataRowsPerSheet);
        for (const std::vector<int>& columns : columnGroups(table, kMaxColumns)) {
            failed = writeSheet(book, bold, ExportColumns(table, columns), first, last);
            if (failed) break;
        }
    }
    // Closing writes the file and frees the workbook, also after a failure.
    const lxw_error closed = workbook_close(book);
    // A sheet error is reported ahead of an error from closing.
    if (failed) return fail(libraryError(failed));
    if (closed) return fail(libraryError(closed));

    QFile written(scratch.filePath(QStringLiteral("export.xlsx")));
    if (!written.open(QIODevice::ReadOnly)) return fail(written.errorString());
    QByteArray chunk;
    // An empty read ends the loop; the check below tells a read error apart from the end of the
    // file.
    while (!(chunk = written.read(1 << 20)).isEmpty())
        if (out.write(chunk) != chunk.size()) return false; // the caller names the device's error
    if (written.error() != QFileDevice::NoError) return fail(written.errorString());
    return true;
}

} // namespace qvx
