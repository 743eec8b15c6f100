/*
 * Runs the save-set command: it opens a browser table through VerbTable with the given filters and
 * writes one .set file. Without --ranges, the bytes come from the Settings column of the first
 * record in view. With --ranges, buildRangeSet builds a preset over the records that rangeRecords
 * chose, and its summary and counts are reported. The command line is checked before start-up, so
 * a bad call writes nothing.
 */
#include "core/app/SaveSetVerb.h"

#include "core/app/CommandLine.h"
#include "core/app/VerbTable.h"
#include "core/table/RangeSet.h"
#include "core/table/SetFiles.h"

#include <QFileInfo>
#include <QJsonArray>

namespace qvx {

const char* const kSaveSetVerbUsage =
    "save-set --project NAME --table reports|optimization [--home DIR] [--filter COLUMN=EXPRESSION]...\n"
    "      [--ranges] [--json] OUT.set\n"
    "      writes the .set file of the first record in view; with --ranges the optimization preset over\n"
    "      the marked records (else the records in view), as the windows' Save ranges SET writes it";

int runSaveSetVerb(CommandLine& cl) {
    // An empty table name is refused below with the "--table ... is required" message.
    const QString tableName = cl.takeOption(QStringLiteral("table"));
    const QString table = verbTableName(tableName);
    const QStringList filters = cl.takeAll(QStringLiteral("filter"));
    const bool ranges = cl.takeFlag(QStringLiteral("ranges"));
    // OUT is what is left once the options are taken; checked before start-up writes anything.
    CommandLine probe{cl.args, cl.out, cl.err};
    probe.takeOption(QStringLiteral("home"));
    probe.takeOption(QStringLiteral("project"));
    if (table.isEmpty() || probe.args.size() != 1) {
        cl.err << (table.isEmpty() ? "--table reports|optimization is required." : "Give one file to write.")
               << "\nUsage: quorvex " << kSaveSetVerbUsage << Qt::endl;
        return kExitUsage;
    }
    if (!startVerbWithProject(cl, false)) return cl.startStatus;
    const QString out = cl.args.first();
    cl.result.insert(QStringLiteral("table"), tableName);
    cl.result.insert(QStringLiteral("output"), QFileInfo(out).absoluteFilePath());
    cl.result.insert(QStringLiteral("ranges"), ranges);
    VerbTable t;
    // A non-zero status from opening the table is returned as it is.
    if (const int status = t.open(table, filters, cl.err)) return status;
    // rangeRecords gets all records, the rows in view, and the first record in view, or -1 when
    // the view is empty.
    const RangeRecords chosen =
        rangeRecords(t.records, t.view.rows(), t.view.count() ? t.view.recordAt(0) : -1);
    // Without --ranges, an empty view always stops here, so recordAt(0) below always has a record.
    // With --ranges, an empty view goes on only when rangeRecords still chose records.
    if (t.view.count() == 0 && (!ranges || chosen.records.empty())) {
        cl.err << "No record in view: nothing written." << Qt::endl;
        cl.result.insert(QStringLiteral("written"), false);
        return kExitFailures;
    }
    QByteArray bytes;
    RangeSet set;
    if (ranges) {
        set = buildRangeSet(t.records, chosen);
        bytes = set.bytes();
    } else {
        // When the table has no Settings column, setFileBytes gets an empty QString.
        const int settings = t.records.columnIndex(QStringLiteral("Settings"));
        bytes =
            setFileBytes(settings < 0 ? QString() : t.records.value(t.view.recordAt(0), settings).toString());
    }
    // Both a failed write and a successful one set "written" in the result.
    if (!writeFileWhole(out, bytes)) {
        cl.err << "Could not write " << out << Qt::endl;
        cl.result.insert(QStringLiteral("written"), false);
        return kExitFailures;
    }
    cl.result.insert(QStringLiteral("written"), true);
    cl.out << "Written: " << out << Qt::endl;
    if (ranges) {
        cl.out << rangeSummary(set) << Qt::endl;
        // Only a --ranges run reports the record, varying and pass counts and the other inputs.
        cl.result.insert(QStringLiteral("records"), int(chosen.records.size()));
        cl.result.insert(QStringLiteral("varying"), set.varying());
        cl.result.insert(QStringLiteral("passes"), set.passes());
        cl.result.insert(QStringLiteral("otherInputs"), QJsonArray::fromStringList(set.otherInputs));
    }
    return kExitDone;
}

} // namespace qvx
