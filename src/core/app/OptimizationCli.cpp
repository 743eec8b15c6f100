/*
 * Runs the import-optimization command for pasted, TAB-separated optimization results. Arguments
 * that name pages or a folder go to the page import instead. Otherwise the stored run description
 * is loaded and each given option overrides one field of it. The single input, a file or "-" for
 * standard input, is then read, the run is saved, and GetData stores the rows. Any row error or
 * database error makes the run fail.
 */
#include "core/app/OptimizationCli.h"

#include "core/app/OptimizationPageCli.h"
#include "core/base/AppState.h"
#include "core/base/DbErrors.h"
#include "core/db/Sqlite.h"
#include "core/optimization/OptimizationImport.h"
#include "core/optimization/OptimizationPageImport.h"

#include <QFile>
#include <QJsonArray>
#include <QStringDecoder>

namespace qvx {

namespace {

// Reads the whole input and tries UTF-8 first; when that decoding reports an error, the same bytes
// are decoded again as windows-1251. ok is false only when opening fails, so an empty file gives
// an empty text with ok true.
QString readPasted(const QString& path, bool& ok) {
    QFile file;
    // The comma expression sets the file name and then opens the file; "-" opens standard input
    // instead.
    ok = path == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                    : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!ok) return QString();
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    return QStringDecoder("windows-1251").decode(bytes);
}

} // namespace

int runImportOptimizationVerb(CommandLine& cl) {
    // This is checked before any option is taken, so the page import reads the options and reports
    // the errors itself.
    if (namesOptimizationPages(cl.args)) return runImportOptimizationPagesVerb(cl);
    // Every database error counts, a lost settings write included: the run then fails.
    int dbErrors = 0;
    const ScopedDbErrorHandler counting([&cl, &dbErrors](const QString& detail) {
        ++dbErrors;
        cl.err << "Database error: " << detail << Qt::endl;
    });

    if (!startVerbWithProject(cl, true)) return cl.startStatus;
    const ProjectPaths project = ProjectPaths::current();
    OptimizationRunInfo run = OptimizationRunInfo::load(project);
    if (const QString v = cl.takeOption(QStringLiteral("symbol")); !v.isEmpty()) run.symbol = v;
    if (const QString v = cl.takeOption(QStringLiteral("period")); !v.isEmpty()) {
        // indexOf gives -1 for a name that is not in optimizationPeriods(), which is reported as
        // an unknown period.
        run.periodIndex = int(optimizationPeriods().indexOf(v));
        if (run.periodIndex < 0) {
            cl.err << "Unknown period " << v << Qt::endl;
            return kExitUsage;
        }
    }
    if (const QString v = cl.takeOption(QStringLiteral("model")); !v.isEmpty())
        run.modelIndex = qBound(0, v.toInt(), 2);
    // Each pair ties an option name to the date field it sets. A malformed date ends the run with
    // a usage status.
    for (const auto& [option, date] :
         {std::pair{QStringLiteral("from"), &run.dateFrom}, std::pair{QStringLiteral("to"), &run.dateTo}}) {
        if (const QString v = cl.takeOption(option); !v.isEmpty()) {
            *date = QDate::fromString(v, QStringLiteral("yyyy-MM-dd"));
            if (!date->isValid()) {
                cl.err << "--" << option << " takes a date YYYY-MM-DD" << Qt::endl;
                return kExitUsage;
            }
        }
    }
    // An end before the start is moved up to the start, so the range is never reversed, whether
    // the dates came from options or from the stored run.
    if (run.dateTo < run.dateFrom) run.dateTo = run.dateFrom;
    if (const QString v = cl.takeOption(QStringLiteral("deposit")); !v.isEmpty()) run.deposit = v;
    if (const QString v = cl.takeOption(QStringLiteral("name")); !v.isEmpty()) run.name = v;
    if (const QString v = cl.takeOption(QStringLiteral("comment")); !v.isEmpty()) run.comment = v;
    // Once the options are taken, exactly one argument must be left: the input path or "-".
    if (cl.args.size() != 1) {
        cl.err << "Usage: quorvex " << kImportOptimizationUsage << Qt::endl;
        return kExitUsage;
    }
    bool ok = false;
    const QString pasted = readPasted(cl.args.first(), ok);
    if (!ok) {
        cl.err << "Cannot read " << cl.args.first() << Qt::endl;
        if (cl.json)
            cl.result.insert(QStringLiteral("error"), QStringLiteral("cannot read ") + cl.args.first());
        return kExitFailures;
    }
    // The run, overrides included, is saved before the import, so it is kept even when GetData
    // then finds no data.
    run.save(project);
    const OptimizationImportResult result = GetData(project, run, pasted, lastOptimizationId(project.file));
    // Per the message, this means the first line holds no TAB-separated cells; nothing is printed
    // but the error.
    if (result.dataIncorrect) {
        cl.err << "No data or data incorrect: the first line holds no TAB-separated cells." << Qt::endl;
        if (cl.json) cl.result.insert(QStringLiteral("error"), QStringLiteral("no TAB-separated cells"));
        return kExitFailures;
    }
    cl.out << "lines: " << result.lines << "\nstored: " << result.stored
           << "\nduplicates: " << result.duplicates << "\ncopy: " << result.copyFile << Qt::endl;
    if (!result.withoutColumn.isEmpty()) cl.out << "note: " << result.columnNote() << Qt::endl;
    for (const QString& e : result.errors)
        cl.err << "error: " << e << Qt::endl;
    if (cl.json) {
        cl.result.insert(QStringLiteral("input"), cl.args.first());
        cl.result.insert(QStringLiteral("lines"), result.lines);
        cl.result.insert(QStringLiteral("stored"), result.stored);
        cl.result.insert(QStringLiteral("duplicates"), result.duplicates);
        cl.result.insert(QStringLiteral("copyFile"), result.copyFile);
        cl.result.insert(QStringLiteral("errors"), QJsonArray::fromStringList(result.errors));
        if (!result.withoutColumn.isEmpty())
            cl.result.insert(QStringLiteral("inputsWithoutColumn"),
                             QJsonArray::fromStringList(result.withoutColumn));
    }
    // Row errors printed above give kExitFailures, and so does a database error seen by the
    // handler during an otherwise clean import.
    return result.errors.isEmpty() && dbErrors == 0 ? kExitDone : kExitFailures;
}

} // namespace qvx
