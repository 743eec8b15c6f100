/*
 * Implements the chart verb. It reads the options into a ChartRequest and checks them and the
 * output file argument before any start-up work. It then opens the project and the chosen table
 * with its filters, checks that the named columns are numeric, builds the chart data from the rows
 * in view and hands it to the installed PNG writer. The writer is held in a function-local static
 * set through setChartPngWriter; without one the verb fails with exit status 1. Under --json each
 * outcome is also recorded in cl.result.
 */
#include "core/app/ChartVerb.h"

#include "core/app/CommandLine.h"
#include "core/app/VerbTable.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace qvx {

const char* const kChartVerbUsage =
    "chart --project NAME --table reports|optimization --kind scatter|map|histogram --x COLUMN [--y COLUMN]\n"
    "      [--value COLUMN] [--agg max|mean|count] [--bins N] [--size WIDTHxHEIGHT] [--home DIR]\n"
    "      [--filter COLUMN=EXPRESSION]... [--json] OUT.png\n"
    "      draws the rows in view as the windows' chart panel does: a scatter of --y against --x\n"
    "      (coloured by --value), an optimization map of --value per (--x, --y) cell (--agg, default\n"
    "      max; count needs no --value) or a histogram of --x in --bins bins (default 20); the\n"
    "      picture is 1000x700 unless --size says otherwise";

namespace {

// The one writer shared by setChartPngWriter and runChartVerb; as a function-local static it
// exists before any call installs one and is empty until then.
ChartPngWriter& writer() {
    static ChartPngWriter w;
    return w;
}

// "800x600" -> the size; an invalid size when it is not one (from 100x80 to 10000x10000).
QSize parseSize(const QString& text) {
    // One to five digits on each side, so the toInt calls cannot overflow; the range check below
    // then bounds both sides. Example: "50x600" matches but fails the width minimum and yields an
    // invalid size.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,5})[xX](\\d{1,5})$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) return {};
    const QSize size(m.captured(1).toInt(), m.captured(2).toInt());
    if (size.width() < 100 || size.height() < 80 || size.width() > 10000 || size.height() > 10000) return {};
    return size;
}

// Prints the fault with the verb's usage, records it as the JSON error and gives the usage exit
// status; the option faults below all return through here.
int usage(CommandLine& cl, const QString& fault) {
    cl.err << fault << "\nUsage: quorvex " << kChartVerbUsage << Qt::endl;
    cl.result.insert(QStringLiteral("error"), fault);
    return kExitUsage;
}

} // namespace

// Replaces any writer set before; an empty function makes the verb report that this build cannot
// draw charts.
void setChartPngWriter(ChartPngWriter w) {
    writer() = std::move(w);
}

// All options are taken from cl.args first, so that only positional arguments and --home and
// --project remain; each check then returns at the first fault, before startVerbWithProject runs
// start-up.
int runChartVerb(CommandLine& cl) {
    const QString tableName = cl.takeOption(QStringLiteral("table"));
    // An empty result is treated below as no usable --table, whether the option was missing or
    // named something else.
    const QString table = verbTableName(tableName);
    ChartRequest request;
    const QString kindName = cl.takeOption(QStringLiteral("kind"));
    request.x = cl.takeOption(QStringLiteral("x"));
    request.y = cl.takeOption(QStringLiteral("y"));
    request.value = cl.takeOption(QStringLiteral("value"));
    const QString aggName = cl.takeOption(QStringLiteral("agg"));
    const QString binsText = cl.takeOption(QStringLiteral("bins"));
    const QString sizeText = cl.takeOption(QStringLiteral("size"));
    const QStringList filters = cl.takeAll(QStringLiteral("filter"));
    // OUT is what is left once the options are taken; checked before start-up writes anything.
    CommandLine probe{cl.args, cl.out, cl.err};
    // The probe works on a copy of the arguments, so removing --home and --project here leaves
    // them in cl.args for startVerbWithProject.
    probe.takeOption(QStringLiteral("home"));
    probe.takeOption(QStringLiteral("project"));
    if (table.isEmpty()) return usage(cl, QStringLiteral("--table reports|optimization is required."));
    if (!chartKindFromName(kindName, &request.kind))
        return usage(cl, QStringLiteral("--kind scatter|map|histogram is required."));
    if (request.x.isEmpty()) return usage(cl, QStringLiteral("--x COLUMN is required."));
    // A histogram needs only --x; scatter and map both plot against --y.
    if (request.kind != ChartKind::Histogram && request.y.isEmpty())
        return usage(cl, QStringLiteral("--y COLUMN is required for a %1.").arg(kindName));
    if (!aggName.isEmpty() && !aggregateFromName(aggName, &request.aggregate))
        return usage(cl, QStringLiteral("--agg takes max, mean or count, not %1.").arg(aggName));
    // With --agg count the map counts rows per cell, so no value column is needed.
    if (request.kind == ChartKind::Map && request.aggregate != CellAggregate::Count &&
        request.value.isEmpty())
        return usage(cl, QStringLiteral("--value COLUMN is required for a map (unless --agg count)."));
    bool binsOk = true;
    // bins keeps its ChartRequest default when --bins is absent; a non-number clears binsOk and is
    // refused like an out-of-range count. Example: --bins 0 and --bins abc both give the usage
    // error.
    if (!binsText.isEmpty()) request.bins = binsText.toInt(&binsOk);
    if (!binsOk || request.bins < 1 || request.bins > kMaxBins)
        return usage(cl, QStringLiteral("--bins takes a number from 1 to %1.").arg(kMaxBins));
    // An absent --size gives the 1000x700 default; a bad one gives an invalid QSize from
    // parseSize.
    const QSize size = sizeText.isEmpty() ? QSize(1000, 700) : parseSize(sizeText);
    if (!size.isValid())
        return usage(cl, QStringLiteral("--size takes WIDTHxHEIGHT, from 100x80 to 10000x10000."));
    // Exactly one argument must remain, the output file; none or several both end here.
    if (probe.args.size() != 1) return usage(cl, QStringLiteral("Give one file to write."));
    // Checked before start-up, so a build without a writer opens no project.
    if (!writer()) {
        cl.err << "This build cannot draw charts." << Qt::endl;
        return kExitFailures;
    }
    // On failure startVerbWithProject has already printed the reason and chosen the exit status.
    if (!startVerbWithProject(cl, false)) return cl.startStatus;

    // Start-up took --home and --project, so the file is now the only argument left in cl.args.
    const QString out = cl.args.first();
    cl.result.insert(QStringLiteral("table"), tableName);
    cl.result.insert(QStringLiteral("kind"), chartKindName(request.kind));
    cl.result.insert(QStringLiteral("output"), QFileInfo(out).absoluteFilePath());
    VerbTable t;
    // A nonzero status from open is returned as it is; open is given cl.err for its messages.
    if (const int status = t.open(table, filters, cl.err)) return status;
    const QStringList numeric = numericColumns(t.records);
    // x, y and value are each checked, and empty ones such as y of a histogram are skipped. The
    // first that is not numeric stops the verb; the message tells a missing column from a
    // non-numeric one and lists at most 40 numeric columns, with the total when there are more.
    for (const QString& column : {request.x, request.y, request.value}) {
        if (column.isEmpty() || numeric.contains(column)) continue;
        cl.err << (t.records.columnIndex(column) < 0 ? "Unknown column: " : "Not a numeric column: ")
               << column << "\nNumeric columns: " << numeric.mid(0, 40).join(QStringLiteral(", "))
               << (numeric.size() > 40 ? QStringLiteral(", ... (%1 in all)").arg(numeric.size()) : QString())
               << Qt::endl;
        cl.result.insert(QStringLiteral("error"), QStringLiteral("column ") + column);
        return kExitUsage;
    }
    // Only rows that pass the filters are charted; rowsInView and plotted let the summary say how
    // many of them had data to draw.
    const ChartData data = buildChart(t.records, t.view.rows(), request);
    cl.result.insert(QStringLiteral("rowsInView"), data.rowsInView);
    cl.result.insert(QStringLiteral("plotted"), data.plotted);
    // An empty chart writes no file and counts as a failure, not a usage error.
    if (data.empty) {
        cl.err << "No numeric data to draw: nothing written." << Qt::endl;
        cl.result.insert(QStringLiteral("written"), false);
        return kExitFailures;
    }
    // The section picks the window texts the writer draws with: Reports for the reports table,
    // Optimization otherwise.
    const QString section =
        table == QLatin1String("datarep") ? QStringLiteral("Reports") : QStringLiteral("Optimization");
    if (!writer()(data, section, size, out)) {
        cl.err << "Could not write " << out << Qt::endl;
        cl.result.insert(QStringLiteral("written"), false);
        return kExitFailures;
    }
    cl.result.insert(QStringLiteral("written"), true);
    cl.out << "Written: " << out << " (" << data.plotted << " of " << data.rowsInView
           << " rows in view drawn)" << Qt::endl;
    return kExitDone;
}

} // namespace qvx
