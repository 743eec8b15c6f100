#include "core/app/ReportOptimizationPages.h"

#include "core/optimization/OptimizationPageImport.h"
#include "core/reports/OptimizationPageHandoff.h"
#include "core/reports/ReportImport.h"

#include <memory>

namespace qvx {

namespace {

// One page into the optimization table; its outcome as the report import counts it.
void importPage(OptimizationPageImporter& importer, const QString& path, ReportFileOutcome& outcome) {
    OptimizationPagesResult page;
    page.pages.append(importer.importPage(path));
    const OptimizationPageOutcome& o = page.pages.first();
    outcome.status = o.status == OptimizationPageStatus::Imported ? ReportFileStatus::OptimizationReport
                                                                  : ReportFileStatus::Failed;
    outcome.detail = o.detail;
    outcome.optimizationPassesStored = o.stored;
    // What the optimization import has to say of the page, without its count line.
    const QStringList said = page.summary().split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1);
    for (const QString& line : said)
        outcome.notes.append(QStringLiteral("optimization page: ") + line.trimmed());
}

} // namespace

void installReportOptimizationPages() {
    installOptimizationPageHandoff([](const ProjectPaths& project, const ReportParser& parser) {
        // One importer for all the optimization pages of a report import.
        auto importer = std::make_shared<OptimizationPageImporter>(project, parser);
        return [importer](const QString& path, ReportFileOutcome& outcome) {
            importPage(*importer, path, outcome);
        };
    });
}

} // namespace qvx
