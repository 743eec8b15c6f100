/*
 * Runs the import-reports verb: it checks the project name, collects report files from the
 * arguments and imports them into the current project. Database errors are printed for as long as
 * the verb runs, through a handler that is put back on every return. The status is 2 for a bad
 * name, usage error or missing path, all found before any import, 1 when any file failed or the
 * import stopped, and 0 otherwise.
 */
#include "core/reports/ImportReportsCommand.h"

#include "core/app/AppState.h"
#include "core/app/DbErrors.h"
#include "core/project/ProjectDb.h"
#include "core/project/ProjectPaths.h"
#include "core/reports/ReportImport.h"

#include <QDir>
#include <QFileInfo>

namespace qvx {

int runImportReportsVerb(CommandLine& cl) {
    // The project name becomes a file and a folder in the user folder: it must stay a plain name.
    CommandLine probe{cl.args, cl.out, cl.err};
    const QString name = probe.takeOption(QStringLiteral("project"));
    // The name must already equal its safeFileName form, so "a/b" or "x:y" is refused rather than
    // changed quietly.
    if (!name.isEmpty() && safeFileName(name) != name) {
        cl.err << "\"" << name << "\" cannot be a project name: it holds characters a file name may not hold."
               << Qt::endl;
        return 2;
    }

    int dbErrors = 0;
    DbErrorHandler previous = setDbErrorHandler([&cl, &dbErrors](const QString& detail) {
        ++dbErrors;
        cl.err << "Database error: " << detail << Qt::endl;
    });
    // The destructor restores the previous handler on every way out, including the early returns
    // below.
    struct RestoreHandler {
        DbErrorHandler handler;
        ~RestoreHandler() { setDbErrorHandler(std::move(handler)); }
    } restore{std::move(previous)};

    if (!startVerbWithProject(cl, true)) return 2;
    // Any "--" argument still here is reported as unknown; every other argument is taken as a
    // path.
    for (const QString& arg : cl.args) {
        if (arg.startsWith(QLatin1String("--"))) {
            cl.err << "Unknown option " << arg << "\nUsage: quorvex " << kImportReportsUsage << Qt::endl;
            return 2;
        }
    }
    if (cl.args.isEmpty()) {
        cl.err << "Usage: quorvex " << kImportReportsUsage << Qt::endl;
        return 2;
    }
    // Every path is checked before anything is imported.
    QStringList files;
    for (const QString& arg : cl.args) {
        const QFileInfo info(arg);
        // A folder contributes the files ListReportFiles finds in it; a path that is neither file
        // nor folder stops the verb with nothing imported.
        if (info.isDir()) {
            files += ListReportFiles(info.absoluteFilePath());
        } else if (info.isFile()) {
            files.append(info.absoluteFilePath());
        } else {
            cl.err << arg << " does not exist; nothing was imported." << Qt::endl;
            return 2;
        }
    }

    const ProjectPaths project = ProjectPaths::current();
    ReportImporter importer(project, app().SettingsFile);
    const ReportImportResult result = importer.importFiles(files);
    cl.out << "Project: " << project.name << " (" << QDir::toNativeSeparators(project.file) << ")\n"
           << result.summary() << Qt::flush;
    return result.anyFailed() || result.stopped ? 1 : 0;
}

} // namespace qvx
