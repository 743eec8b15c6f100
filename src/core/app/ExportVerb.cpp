/*
 * Implements the export verb. It checks the table and format, sends database error messages to a
 * local list for the length of the call and checks that one output file is given. It then opens
 * the project and reads the chosen table as the browser window shows it. Filters and sort keys
 * from the command line shape a RecordView, and its rows go to exportToFile in the chosen format
 * without the blob columns. Command-line errors give status 2, a failed read status 3 and a failed
 * write status 1.
 */
#include "core/app/ExportVerb.h"
#include "core/settings/ProjectSettings.h"

#include "core/app/CommandLine.h"
#include "core/base/AppState.h"
#include "core/base/DbErrors.h"
#include "core/project/ProjectDb.h"
#include "core/table/BrowserStatement.h"
#include "core/table/RecordSet.h"
#include "core/table/RecordView.h"
#include "core/table/TableExport.h"

#include <QFileInfo>

#include <algorithm>

namespace qvx {

const char* const kExportVerbUsage =
    "export --project NAME --table reports|optimization --format csv|xls|xlsx|html|rtf|txt [--home DIR]\n"
    "      [--filter COLUMN=EXPRESSION]... [--sort COLUMN[:desc]]... [--json] OUT\n"
    "      writes the rows of the reports or optimization window as a table file; exit status 1 when\n"
    "      the file could not be written (nothing is left half-written)";

int runExportVerb(CommandLine& cl) {
    const QString tableName = cl.takeOption(QStringLiteral("table"));
    const QString formatName = cl.takeOption(QStringLiteral("format"));
    const QStringList filters = cl.takeAll(QStringLiteral("filter"));
    const QStringList sorts = cl.takeAll(QStringLiteral("sort"));
    // format tests false for an unknown or absent name; it is only dereferenced after the fault
    // checks below.
    const auto format = exportFormatFromName(formatName);
    const QString table = tableName == QLatin1String("reports")        ? QStringLiteral("datarep")
                          : tableName == QLatin1String("optimization") ? QStringLiteral("dataopt")
                                                                       : QString();
    QString fault;
    if (table.isEmpty())
        fault = tableName.isEmpty()
                    ? QStringLiteral("--table reports|optimization is required.")
                    : QStringLiteral("Unknown table %1: reports or optimization.").arg(tableName);
    else if (!format)
        fault = formatName.isEmpty() ? QStringLiteral("--format is required.")
                                     : QStringLiteral("Unknown format %1.").arg(formatName);
    if (!fault.isEmpty()) {
        cl.err << fault << "\nUsage: quorvex " << kExportVerbUsage << Qt::endl;
        return kExitUsage;
    }
    QStringList dbErrors;
    // Database errors raised during this call are collected for the read failure message; Restore
    // puts back the previous handler when the function leaves, on every return path.
    const DbErrorHandler previous =
        setDbErrorHandler([&dbErrors](const QString& detail) { dbErrors.append(detail); });
    struct Restore {
        DbErrorHandler h;
        ~Restore() { setDbErrorHandler(std::move(h)); }
    } restore{previous};

    // OUT is what is left once the options and their values are taken; checked before start-up
    // writes anything.
    CommandLine probe{cl.args, cl.out, cl.err};
    probe.takeOption(QStringLiteral("home"));
    probe.takeOption(QStringLiteral("project"));
    // Checked before start-up, so a missing or extra file argument is found before start-up can
    // write anything.
    if (probe.args.size() != 1) {
        cl.err << (probe.args.isEmpty() ? "OUT, the file to write, is missing." : "Give one file to write.")
               << "\nUsage: quorvex " << kExportVerbUsage << Qt::endl;
        return kExitUsage;
    }
    if (!startVerbWithProject(cl, false)) return cl.startStatus;
    const QString out = cl.args.first();
    cl.result.insert(QStringLiteral("table"), tableName);
    cl.result.insert(QStringLiteral("format"), exportExtension(*format).mid(1));
    cl.result.insert(QStringLiteral("output"), QFileInfo(out).absoluteFilePath());
    const ProjectPaths paths = ProjectPaths::current();

    const bool reports = table == QLatin1String("datarep");
    // The column set follows the project's show-all-columns setting for this window, so the file
    // has the columns the window shows.
    const bool allColumns = ProjectSettings(paths.file).showAllColumns(reports);
    QStringList fields, types;
    GetTableFields(paths.file, table, fields, types);
    RecordSet records;
    if (!records.open({paths.file, table, browserStatement(table, fields, allColumns), true})) {
        cl.err << "Could not read the records: " << dbErrors.join(QLatin1Char('\n')) << Qt::endl;
        cl.result.insert(QStringLiteral("error"), dbErrors.join(QLatin1Char('\n')));
        return kExitDatabase;
    }

    RecordView view(&records);
    // Each filter is split at its first =; an = at the start or no = leaves the column empty,
    // which counts as unknown. Example: "Profit=>100" gives column Profit and expression >100.
    for (const QString& f : filters) {
        const int eq = int(f.indexOf(QLatin1Char('=')));
        const QString column = eq > 0 ? f.left(eq) : QString();
        if (column.isEmpty() || records.columnIndex(column) < 0) {
            cl.err << "Unknown filter column in: " << f << Qt::endl;
            return kExitUsage;
        }
        if (!view.setFilter(column, f.mid(eq + 1))) {
            cl.err << "Invalid filter expression for " << column << ": " << f.mid(eq + 1) << Qt::endl;
            return kExitUsage;
        }
    }
    QList<SortKey> keys;
    // A :desc or :asc suffix, in any case, sets the order and is cut off; without one the whole
    // text is the column, sorted ascending. Example: "Profit:DESC" sorts Profit descending.
    for (const QString& s : sorts) {
        SortKey k{s, false};
        if (s.endsWith(QLatin1String(":desc"), Qt::CaseInsensitive))
            k = {s.left(s.size() - 5), true};
        else if (s.endsWith(QLatin1String(":asc"), Qt::CaseInsensitive))
            k = {s.left(s.size() - 4), false};
        if (records.columnIndex(k.column) < 0) {
            cl.err << "Unknown sort column: " << k.column << Qt::endl;
            return kExitUsage;
        }
        keys.append(k);
    }
    view.setSortKeys(keys);
    // Called once all filters and sort keys are set; the rows read below come from the view after
    // this call.
    view.refresh();

    // Blob columns have no text to export.
    std::vector<int> columns;
    for (int c = 0; c < records.columnCount(); ++c)
        if (!records.column(c).isBlob) columns.push_back(c);
    // Rows are the rows in view, in their sorted order, with only the non-blob columns.
    RecordSetExportTable exportTable(records, view.rows(), columns);
    QString error;
    if (!exportToFile(*format, exportTable, out, &error)) {
        cl.err << "Could not write " << out << ": " << error << Qt::endl;
        cl.result.insert(QStringLiteral("error"), error);
        cl.result.insert(QStringLiteral("written"), false);
        return kExitFailures;
    }
    // The count is the rows in view, the same rows handed to the export.
    cl.out << view.count() << " rows written to " << out << Qt::endl;
    cl.result.insert(QStringLiteral("written"), true);
    cl.result.insert(QStringLiteral("rows"), view.count());
    cl.result.insert(QStringLiteral("columns"), int(columns.size()));
    return kExitDone;
}

} // namespace qvx
