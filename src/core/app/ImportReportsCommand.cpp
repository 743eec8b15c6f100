/*
 * Runs the import-reports command. It checks the project name, counts database errors through a
 * scoped handler, gathers every page path from the remaining arguments, and hands them all to one
 * report importer call. It then prints the project and the summary and, with --json, fills the
 * result with per-outcome counts and with the pages passed over or failed. The exit status ranks a
 * database error that stopped the import above other failures.
 */
#include "core/app/ImportReportsCommand.h"

#include "core/base/AppState.h"
#include "core/base/DbErrors.h"
#include "core/project/ProjectDb.h"
#include "core/project/ProjectPaths.h"
#include "core/reports/ReportImport.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

namespace qvx {

namespace {

// Gives the word used in the JSON "outcome" field; the empty string is returned only for a value
// outside the listed statuses.
const char* statusName(ReportFileStatus status) {
    switch (status) {
    case ReportFileStatus::Imported:
        return "imported";
    case ReportFileStatus::Duplicate:
        return "duplicate";
    case ReportFileStatus::NotReport:
        return "notReport";
    case ReportFileStatus::OptimizationReport:
        return "optimizationReport";
    case ReportFileStatus::Failed:
        return "failed";
    }
    return "";
}

// The counts per outcome, then the pages passed over or failed with their reasons.
void addJsonCounts(const ReportImportResult& result, QJsonObject& json) {
    json.insert(QStringLiteral("filesListed"), result.filesListed);
    json.insert(QStringLiteral("filesSeen"), result.filesSeen());
    json.insert(QStringLiteral("imported"), result.imported());
    json.insert(QStringLiteral("duplicates"), result.duplicates());
    json.insert(QStringLiteral("notReports"), result.notReports());
    json.insert(QStringLiteral("optimizationPages"), result.optimizationPages());
    json.insert(QStringLiteral("optimizationPassesStored"), result.optimizationPassesStored());
    json.insert(QStringLiteral("failed"), result.failures());
    json.insert(QStringLiteral("stopped"), result.stopped);
    QJsonArray passedOver, failures;
    // Imported, duplicate and optimization pages appear only in the counts above. Failed pages go
    // to "failures"; every other status, NotReport included, goes to "passedOver".
    for (const ReportFileOutcome& f : result.files) {
        if (f.status == ReportFileStatus::Imported || f.status == ReportFileStatus::Duplicate ||
            f.status == ReportFileStatus::OptimizationReport)
            continue;
        const QJsonObject entry{{QStringLiteral("file"), f.file},
                                {QStringLiteral("outcome"), QLatin1String(statusName(f.status))},
                                {QStringLiteral("reason"), f.detail}};
        (f.status == ReportFileStatus::Failed ? failures : passedOver).append(entry);
    }
    json.insert(QStringLiteral("failures"), failures);
    json.insert(QStringLiteral("passedOver"), passedOver);
}

} // namespace

int runImportReportsVerb(CommandLine& cl) {
    // The project name becomes a file and a folder in the user folder: it must stay a plain name.
    CommandLine probe{cl.args, cl.out, cl.err};
    const QString name = probe.takeOption(QStringLiteral("project"));
    // An empty name is not checked here; only a name that safeFileName would change is refused.
    if (!name.isEmpty() && safeFileName(name) != name) {
        cl.err << "\"" << name << "\" cannot be a project name: it holds characters a file name may not hold."
               << Qt::endl;
        return kExitUsage;
    }

    int dbErrors = 0;
    // While this handler is alive, each database error bumps dbErrors and is echoed to stderr; the
    // count decides the exit status at the end.
    const ScopedDbErrorHandler counting([&cl, &dbErrors](const QString& detail) {
        ++dbErrors;
        cl.err << "Database error: " << detail << Qt::endl;
    });

    // When start-up fails, the status it chose is returned unchanged.
    if (!startVerbWithProject(cl, true)) return cl.startStatus;
    if (cl.args.isEmpty()) {
        cl.err << "Usage: quorvex " << kImportReportsUsage << Qt::endl;
        return kExitUsage;
    }
    // Every path is checked before anything is imported.
    QStringList files;
    for (const QString& arg : cl.args) {
        const QFileInfo info(arg);
        // A folder adds whatever ListReportFiles finds in it; a folder with no pages adds nothing
        // and is not an error.
        if (info.isDir()) {
            files += ListReportFiles(info.absoluteFilePath());
        } else if (info.isFile()) {
            files.append(info.absoluteFilePath());
        } else {
            // One missing path ends the run with a usage status before the importer exists, so
            // nothing is imported at all.
            cl.err << arg << " does not exist; nothing was imported." << Qt::endl;
            return kExitUsage;
        }
    }

    const ProjectPaths project = ProjectPaths::current();
    ReportImporter importer(project, app().SettingsFile);
    const ReportImportResult result = importer.importFiles(files);
    cl.out << "Project: " << project.name << " (" << QDir::toNativeSeparators(project.file) << ")\n"
           << result.summary() << Qt::flush;
    if (cl.json) addJsonCounts(result, cl.result);
    // A database error with a stopped import gives kExitDatabase. A database error alone gives
    // kExitFailures, as does a failed page or a stopped import; only a run with none of these
    // returns kExitDone.
    if (dbErrors > 0 && result.stopped) return kExitDatabase;
    // A database error that stopped nothing still lost a write (a setting, say): a failure.
    if (dbErrors > 0) return kExitFailures;
    return result.anyFailed() || result.stopped ? kExitFailures : kExitDone;
}

} // namespace qvx
