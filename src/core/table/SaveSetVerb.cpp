/*
 * Command-line verb that writes one .set file from the records in view of a project table. All
 * options are taken before the positional check, so only the output path should remain. Without
 * --ranges it writes the Settings text of the first record in view. With --ranges it builds a
 * RangeSet from every row in view and also prints a summary. Exit status is 2 for usage errors, 1
 * for failures and 0 on success.
 */
#include "core/table/SaveSetVerb.h"

#include "core/app/CommandLine.h"
#include "core/table/RangeSet.h"
#include "core/table/SetFiles.h"
#include "core/table/VerbTable.h"

namespace qvx {

const char* const kSaveSetVerbUsage =
    "save-set --project NAME --table reports|optimization [--filter COLUMN=EXPRESSION]... [--ranges] OUT.set";

int runSaveSetVerb(CommandLine& cl) {
    const QString table = verbTableName(cl.takeOption(QStringLiteral("table")));
    QStringList filters;
    // Each --filter is taken in turn until takeOption returns empty, so two --filter options give
    // two entries.
    for (QString f = cl.takeOption(QStringLiteral("filter")); !f.isEmpty();
         f = cl.takeOption(QStringLiteral("filter")))
        filters.append(f);
    const bool ranges = cl.takeFlag(QStringLiteral("ranges"));
    if (table.isEmpty()) {
        cl.err << "Usage: quorvex " << kSaveSetVerbUsage << Qt::endl;
        return 2;
    }
    if (!startVerbWithProject(cl, false)) return 1;
    if (cl.args.size() != 1 || cl.args.first().startsWith(QLatin1String("--"))) {
        cl.err << "Usage: quorvex " << kSaveSetVerbUsage << Qt::endl;
        return 2;
    }
    const QString out = cl.args.first();
    VerbTable t;
    // A nonzero status from opening the table is returned unchanged.
    if (const int status = t.open(table, filters, cl.err)) return status;
    // With --ranges the empty check waits for rangeRecords, which may pick records even when the
    // view is empty.
    if (t.view.count() == 0 && !ranges) {
        cl.err << "No record in view: nothing written." << Qt::endl;
        return 1;
    }
    QByteArray bytes;
    RangeSet set;
    if (ranges) {
        const RangeRecords chosen =
            rangeRecords(t.records, t.view.rows(), t.view.count() ? t.view.recordAt(0) : -1);
        if (chosen.records.empty()) {
            cl.err << "No record in view: nothing written." << Qt::endl;
            return 1;
        }
        set = buildRangeSet(t.records, chosen);
        bytes = set.bytes();
    } else {
        // Without a Settings column the file is written empty, because setFileBytes of an empty
        // text gives no bytes.
        const int settings = t.records.columnIndex(QStringLiteral("Settings"));
        bytes =
            setFileBytes(settings < 0 ? QString() : t.records.value(t.view.recordAt(0), settings).toString());
    }
    if (!writeFileWhole(out, bytes)) {
        cl.err << "Could not write " << out << Qt::endl;
        return 1;
    }
    cl.out << "Written: " << out << Qt::endl;
    if (ranges) cl.out << rangeSummary(set) << Qt::endl;
    return 0;
}

} // namespace qvx
