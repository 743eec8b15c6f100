/*
 * Loads one browser table of the current project for a command-line verb and narrows it with the
 * verb's filters. verbTableName turns the option word into a table name. open first loads the
 * records while a temporary handler gathers any database errors, then checks and applies each
 * "column=expression" filter to the view, and refreshes the view last. A nonzero return is an exit
 * status and the reason has been written to `err`.
 */
#include "core/app/VerbTable.h"
#include "core/settings/ProjectSettings.h"

#include "core/app/CommandLine.h"
#include "core/base/DbErrors.h"
#include "core/project/ProjectDb.h"
#include "core/table/BrowserStatement.h"

namespace qvx {

QString verbTableName(const QString& option) {
    if (option == QLatin1String("reports")) return QStringLiteral("datarep");
    if (option == QLatin1String("optimization")) return QStringLiteral("dataopt");
    return QString();
}

int VerbTable::open(const QString& table, const QStringList& filters, QTextStream& err) {
    QStringList dbErrors;
    const DbErrorHandler previous =
        setDbErrorHandler([&dbErrors](const QString& detail) { dbErrors.append(detail); });
    const ProjectPaths paths = ProjectPaths::current();
    const bool allColumns = ProjectSettings(paths.file).showAllColumns(table == QLatin1String("datarep"));
    QStringList fields, types;
    GetTableFields(paths.file, table, fields, types);
    const bool opened = records.open({paths.file, table, browserStatement(table, fields, allColumns), true});
    setDbErrorHandler(previous);
    if (!opened) {
        err << "Could not read the records: " << dbErrors.join(QLatin1Char('\n')) << Qt::endl;
        return kExitDatabase;
    }
    view.setRecordSet(&records);
    for (const QString& f : filters) {
        // For "Profit=>100", eq is 6, so the column is "Profit" and the expression ">100". Without
        // "=" (eq -1), or with "=" first (eq 0), the column comes out empty and the filter is a
        // usage error.
        const int eq = int(f.indexOf(QLatin1Char('=')));
        const QString column = eq > 0 ? f.left(eq) : QString();
        if (column.isEmpty() || records.columnIndex(column) < 0) {
            err << "Unknown filter column in: " << f << Qt::endl;
            return kExitUsage;
        }
        if (!view.setFilter(column, f.mid(eq + 1))) {
            err << "Invalid filter expression for " << column << ": " << f.mid(eq + 1) << Qt::endl;
            return kExitUsage;
        }
    }
    view.refresh();
    return 0;
}

} // namespace qvx
