/*
 * Runs the command-line export. It takes the table, format, filter and sort options, starts the
 * project, and reads the chosen table with the statement the browser windows use. It then filters
 * and sorts the records in a RecordView and writes the visible non-blob columns in the chosen
 * format. Database errors raised along the way are collected and shown if the records cannot be
 * read. Returns 0 on success, 1 on a read, start or write failure and 2 on usage errors.
 */
#include "core/table/ExportVerb.h"

#include "core/app/AppState.h"
#include "core/app/CommandLine.h"
#include "core/app/DbErrors.h"
#include "core/app/SettingsStore.h"
#include "core/project/ProjectDb.h"
#include "core/table/BrowserStatement.h"
#include "core/table/RecordSet.h"
#include "core/table/RecordView.h"
#include "core/table/TableExport.h"

#include <algorithm>

namespace qvx {

const char* const kExportVerbUsage =
    "export --project NAME --table reports|optimization --format csv|xls|html|rtf|txt "
    "[--filter COLUMN=EXPRESSION]... [--sort COLUMN[:desc]]... OUT";

namespace {

// Takes every value of a repeatable option by calling takeOption until a call leaves cl.args the
// same length, which counts as the option being absent.
QStringList takeAll(CommandLine& cl, const QString& name) {
    QStringList values;
    for (;;) {
        const int before = int(cl.args.size());
        const QString v = cl.takeOption(name);
        if (int(cl.args.size()) == before) break;
        values.append(v);
    }
    return values;
}

} // namespace

int runExportVerb(CommandLine& cl) {
    const QString tableName = cl.takeOption(QStringLiteral("table"));
    const QString formatName = cl.takeOption(QStringLiteral("format"));
    const QStringList filters = takeAll(cl, QStringLiteral("filter"));
    const QStringList sorts = takeAll(cl, QStringLiteral("sort"));
    const auto format = exportFormatFromName(formatName);
    const QString table = tableName == QLatin1String("reports")        ? QStringLiteral("datarep")
                          : tableName == QLatin1String("optimization") ? QStringLiteral("dataopt")
                                                                       : QString();
    // --project is only looked for here, not taken; both the "--project NAME" and "--project=NAME"
    // forms count.
    const bool hasProject = cl.args.contains(QStringLiteral("--project")) ||
                            std::any_of(cl.args.cbegin(), cl.args.cend(), [](const QString& a) {
                                return a.startsWith(QLatin1String("--project="));
                            });
    // This count includes any argument that is not an option, so the exact check for a single OUT
    // follows after the project is started.
    const qsizetype positional = std::count_if(cl.args.cbegin(), cl.args.cend(), [](const QString& a) {
        return !a.startsWith(QLatin1String("--"));
    });
    // OUT is what is left once the options and their values are taken.
    if (!hasProject || table.isEmpty() || !format || positional < 1) {
        cl.err << "Usage: quorvex " << kExportVerbUsage << Qt::endl;
        return 2;
    }
    QStringList dbErrors;
    // Restore's destructor puts the previous handler back on every return below, so the collecting
    // lambda never outlives dbErrors.
    const DbErrorHandler previous =
        setDbErrorHandler([&dbErrors](const QString& detail) { dbErrors.append(detail); });
    struct Restore {
        DbErrorHandler h;
        ~Restore() { setDbErrorHandler(std::move(h)); }
    } restore{previous};

    if (!startVerbWithProject(cl, false)) return 1;
    // cl.args must now hold exactly one argument, the output path; anything else is a usage error.
    if (cl.args.size() != 1) {
        cl.err << "Usage: quorvex " << kExportVerbUsage << Qt::endl;
        return 2;
    }
    const QString out = cl.args.first();
    const ProjectPaths paths = ProjectPaths::current();

    const bool reports = table == QLatin1String("datarep");
    // DisableFields (reports) or DisableFieldsOpt (optimization) in the Main section picks "Select
    // *" over the browser column list.
    const bool allColumns =
        ReadIniBool(paths.file, QStringLiteral("Main"),
                    reports ? QStringLiteral("DisableFields") : QStringLiteral("DisableFieldsOpt"), false);
    QStringList fields, types;
    GetTableFields(paths.file, table, fields, types);
    RecordSet records;
    if (!records.open({paths.file, table, browserStatement(table, fields, allColumns), true})) {
        cl.err << "Could not read the records: " << dbErrors.join(QLatin1Char('\n')) << Qt::endl;
        return 1;
    }

    RecordView view(&records);
    for (const QString& f : filters) {
        // A filter splits at its first '=', so "Profit=>=100" gives column Profit and expression
        // ">=100". A leading '=' or no '=' leaves the column empty and is rejected.
        const int eq = int(f.indexOf(QLatin1Char('=')));
        const QString column = eq > 0 ? f.left(eq) : QString();
        if (column.isEmpty() || records.columnIndex(column) < 0) {
            cl.err << "Unknown filter column in: " << f << Qt::endl;
            return 2;
        }
        if (!view.setFilter(column, f.mid(eq + 1))) {
            cl.err << "Invalid filter expression for " << column << ": " << f.mid(eq + 1) << Qt::endl;
            return 2;
        }
    }
    QList<SortKey> keys;
    for (const QString& s : sorts) {
        SortKey k{s, false};
        // The suffix is matched case-insensitively and stripped: "Profit:DESC" sorts Profit
        // descending, and no suffix sorts ascending. Keys are kept in the order given.
        if (s.endsWith(QLatin1String(":desc"), Qt::CaseInsensitive))
            k = {s.left(s.size() - 5), true};
        else if (s.endsWith(QLatin1String(":asc"), Qt::CaseInsensitive))
            k = {s.left(s.size() - 4), false};
        if (records.columnIndex(k.column) < 0) {
            cl.err << "Unknown sort column: " << k.column << Qt::endl;
            return 2;
        }
        keys.append(k);
    }
    view.setSortKeys(keys);
    view.refresh();

    // Blob columns have no text to export.
    std::vector<int> columns;
    for (int c = 0; c < records.columnCount(); ++c)
        if (!records.column(c).isBlob) columns.push_back(c);
    RecordSetExportTable exportTable(records, view.rows(), columns);
    QString error;
    if (!exportToFile(*format, exportTable, out, &error)) {
        cl.err << "Could not write " << out << ": " << error << Qt::endl;
        return 1;
    }
    // The count reported is the number of rows left in the view after filtering.
    cl.out << view.count() << " rows written to " << out << Qt::endl;
    return 0;
}

} // namespace qvx
