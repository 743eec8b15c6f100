/*
 * Decides whether the arguments of import-optimization name saved optimization pages and, when
 * they do, imports them. namesOptimizationPages only scans the arguments and consumes none.
 * runImportOptimizationPagesVerb takes the options into overrides that carry only what was given,
 * checks that every path exists, and hands all paths to one OptimizationPageImporter. The summary
 * goes to stdout, or to stderr when --json is set.
 */
#include "core/app/OptimizationPageCli.h"

#include "core/app/OptimizationCli.h"
#include "core/base/AppState.h"
#include "core/optimization/OptimizationPageImport.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace qvx {

namespace {

// Matches by suffix alone, ignoring case: "Report.HTM" matches, and the file need not exist.
bool isPageName(const QString& arg) {
    return arg.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) ||
           arg.endsWith(QLatin1String(".html"), Qt::CaseInsensitive);
}

} // namespace

bool namesOptimizationPages(const QStringList& args) {
    bool value = false; // the argument after an option name without "=" is its value
    for (const QString& arg : args) {
        if (value) {
            value = false;
            continue;
        }
        if (arg.startsWith(QLatin1String("--"))) {
            // "--json" is the only flag known here to take no value. Any other "--name" without
            // '=' consumes the next argument. So "--project P --json run.htm" skips P, takes
            // nothing for --json, and returns true at run.htm; in "--symbol x.htm", x.htm is
            // skipped as a value.
            value = !arg.contains(QLatin1Char('=')) && arg != QLatin1String("--json");
            continue;
        }
        // A folder counts even when it holds no pages; an existing file with another suffix does
        // not.
        if (isPageName(arg) || QFileInfo(arg).isDir()) return true;
    }
    return false;
}

int runImportOptimizationPagesVerb(CommandLine& cl) {
    if (!startVerbWithProject(cl, true)) return cl.startStatus;
    const ProjectPaths project = ProjectPaths::current();
    OptimizationRunOverrides overrides;
    // An empty value, as in "--symbol=", leaves the field unset, the same as an absent option.
    const auto text = [&cl](const char* option, std::optional<QString>& field) {
        if (const QString v = cl.takeOption(QLatin1String(option)); !v.isEmpty()) field = v;
    };
    text("symbol", overrides.symbol);
    text("deposit", overrides.deposit);
    text("name", overrides.name);
    text("comment", overrides.comment);
    if (const QString v = cl.takeOption(QStringLiteral("period")); !v.isEmpty()) {
        const int index = int(optimizationPeriods().indexOf(v));
        if (index < 0) {
            cl.err << "Unknown period " << v << Qt::endl;
            return kExitUsage;
        }
        overrides.periodIndex = index;
    }
    if (const QString v = cl.takeOption(QStringLiteral("model")); !v.isEmpty())
        overrides.modelIndex = qBound(0, v.toInt(), 2);
    for (const auto& [option, date] : {std::pair{QStringLiteral("from"), &overrides.dateFrom},
                                       std::pair{QStringLiteral("to"), &overrides.dateTo}}) {
        if (const QString v = cl.takeOption(option); !v.isEmpty()) {
            // The date is checked before it is stored, and an end before the start is not
            // corrected here.
            const QDate d = QDate::fromString(v, QStringLiteral("yyyy-MM-dd"));
            if (!d.isValid()) {
                cl.err << "--" << option << " takes a date YYYY-MM-DD" << Qt::endl;
                return kExitUsage;
            }
            *date = d;
        }
    }
    if (cl.args.isEmpty()) {
        cl.err << "Usage: quorvex " << kImportOptimizationUsage << Qt::endl;
        return kExitUsage;
    }
    // Every path is checked before the importer is made, so one missing path stops the run before
    // anything is imported.
    for (const QString& path : std::as_const(cl.args)) {
        if (!QFileInfo::exists(path)) {
            cl.err << "No such file or folder: " << path << Qt::endl;
            return kExitUsage;
        }
    }

    OptimizationPageImporter importer(project, app().SettingsFile, overrides);
    const OptimizationPagesResult result = importer.importPages(cl.args);
    (cl.json ? cl.err : cl.out) << result.summary() << Qt::flush;
    if (cl.json) {
        QJsonArray pages;
        for (const OptimizationPageOutcome& p : result.pages) {
            QJsonObject page;
            page.insert(QStringLiteral("file"), p.file);
            page.insert(QStringLiteral("status"),
                        p.status == OptimizationPageStatus::Imported  ? QStringLiteral("imported")
                        : p.status == OptimizationPageStatus::NotPage ? QStringLiteral("not a page")
                                                                      : QStringLiteral("failed"));
            page.insert(QStringLiteral("passes"), p.passes);
            page.insert(QStringLiteral("stored"), p.stored);
            page.insert(QStringLiteral("duplicates"), p.duplicates);
            page.insert(QStringLiteral("incomplete"), p.incomplete);
            // The page's rowProblemCount is published under the name "rowsLeftOut".
            page.insert(QStringLiteral("rowsLeftOut"), p.rowProblemCount);
            if (!p.detail.isEmpty()) page.insert(QStringLiteral("detail"), p.detail);
            if (!p.errors.isEmpty())
                page.insert(QStringLiteral("errors"), QJsonArray::fromStringList(p.errors));
            if (!p.withoutColumn.isEmpty())
                page.insert(QStringLiteral("inputsWithoutColumn"),
                            QJsonArray::fromStringList(p.withoutColumn));
            pages.append(page);
        }
        cl.result.insert(QStringLiteral("pages"), pages);
        cl.result.insert(QStringLiteral("stored"), result.passesStored());
        cl.result.insert(QStringLiteral("duplicates"), result.duplicates());
    }
    // A NotPage outcome fails the run as well as a failed page, so a stray file among the paths
    // gives kExitFailures.
    return result.anyFailed() || result.count(OptimizationPageStatus::NotPage) > 0 ? kExitFailures
                                                                                   : kExitDone;
}

} // namespace qvx
