/*
 * Imports saved optimization report pages into the project, one page at a time. For each page,
 * OptimizationPageReader reads the head. optimizationRunFromPage lays those fields over the
 * project's saved run and under the user's overrides, and that run is saved back. The page's
 * passes then stream through storeOptimizationPasses through a source that wraps the reader. When
 * something new was stored, keepCopies puts copies of the page and its graph into the Reports and
 * Gif folders, named after the table's highest id before the import, plus one. importPages expands
 * folders, spreads progress over all pages and stops after a cancelled page;
 * OptimizationPagesResult totals and words the outcomes.
 */
#include "core/optimization/OptimizationPageImport.h"
#include "core/settings/ProjectSettings.h"

#include "core/db/Sqlite.h"
#include "core/project/ProjectPaths.h"
#include "core/reports/ReportImport.h"
#include "core/reports/ReportPage.h"
#include "core/reports/ReportValues.h"
#include "core/table/ExportNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace qvx {

namespace {

// The list's name of a timeframe code: the list calls D1 "Daily".
int periodIndexOf(const QString& code) {
    // Only these codes are renamed; any other code is looked up as it stands, and one absent from
    // the list gives a negative index, which the caller checks.
    static const QHash<QString, QString> names = {{QStringLiteral("D1"), QStringLiteral("Daily")},
                                                  {QStringLiteral("W1"), QStringLiteral("Weekly")},
                                                  {QStringLiteral("MN1"), QStringLiteral("Monthly")},
                                                  {QStringLiteral("MN"), QStringLiteral("Monthly")}};
    return int(optimizationPeriods().indexOf(names.value(code, code)));
}

QString fileNameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

// The graph beside a page: where its img tag points, else the page's name with ".gif" (pages
// saved under another name keep the picture's first name in their tag).
QString graphOf(const QString& pagePath, const QString& source) {
    QStringList candidates;
    // Sources holding "://" are skipped. Backslashes become slashes, so a relative path written on
    // Windows resolves against the page's own folder.
    if (!source.isEmpty() && !source.contains(QLatin1String("://"))) {
        QString relative = source;
        relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
        candidates.append(QFileInfo(pagePath).dir().filePath(relative));
    }
    // The name-based fallback is always tried second, after the tag's picture.
    candidates.append(chartPathFor(pagePath));
    for (const QString& candidate : candidates) {
        QFile file(candidate);
        // A candidate counts only if it opens and its first 8 bytes look like a GIF. An empty
        // result means no graph, and keepCopies then copies none.
        if (file.open(QIODevice::ReadOnly) && looksLikeGif(file.read(8))) return candidate;
    }
    return QString();
}

bool copyFile(const QString& from, const QString& to) {
    // QFile::copy does not overwrite an existing file, so an earlier copy under the same name is
    // removed first.
    QFile::remove(to);
    return QFile::copy(from, to);
}

} // namespace

qint64 lastOptimizationId(const QString& projectFile) {
    // Any SqlError, such as a missing file or table, gives 0, so the copies are then named for id
    // 1.
    try {
        SqliteDb db(projectFile, SqliteDb::Mode::ReadOnly);
        auto st = db.prepare(QStringLiteral("select max(id) from dataopt"));
        return st.step() ? st.int64(0) : 0;
    } catch (const SqlError&) {
        return 0;
    }
}

// Only the fields the user gave replace the run's. The comment comes only from here, never from
// the page.
void OptimizationRunOverrides::applyTo(OptimizationRunInfo& run) const {
    if (symbol) run.symbol = *symbol;
    if (periodIndex) run.periodIndex = *periodIndex;
    if (dateFrom) run.dateFrom = *dateFrom;
    if (dateTo) run.dateTo = *dateTo;
    if (modelIndex) run.modelIndex = *modelIndex;
    if (deposit) run.deposit = *deposit;
    if (name) run.name = *name;
    if (comment) run.comment = *comment;
}

OptimizationRunInfo optimizationRunFromPage(const OptimizationPageRun& page, const OptimizationRunInfo& base,
                                            const OptimizationRunOverrides& overrides, QStringList* notes) {
    // The base supplies every field that the page leaves empty or gives in a form that is not
    // used.
    OptimizationRunInfo run = base;
    if (!page.name.isEmpty()) run.name = page.name;
    if (!page.symbol.isEmpty()) run.symbol = page.symbol;
    if (!page.period.isEmpty()) {
        const int index = periodIndexOf(page.period);
        // No note when the user gave a period, since the override replaces it anyway. run.period()
        // is still the base's period at this point.
        if (index >= 0)
            run.periodIndex = index;
        else if (notes && !overrides.periodIndex)
            notes->append(QStringLiteral("period %1 is not one of the list: stored as %2")
                              .arg(page.period, run.period()));
    }
    // An empty date or one in another format gives an invalid QDate and keeps the base's date.
    const QDate from = QDate::fromString(page.dateFrom, QStringLiteral("yyyy-MM-dd"));
    const QDate to = QDate::fromString(page.dateTo, QStringLiteral("yyyy-MM-dd"));
    if (from.isValid()) run.dateFrom = from;
    if (to.isValid()) run.dateTo = to;
    // The model is taken only when its text matches a list entry exactly.
    if (const qsizetype model = optimizationModels().indexOf(page.model); model >= 0)
        run.modelIndex = int(model);
    if (isReportNumber(page.deposit) && page.deposit.toDouble() > 0) {
        // As the panel's deposit field takes it: whole units without ".00".
        QString deposit = page.deposit;
        const qsizetype dot = deposit.indexOf(QLatin1Char('.'));
        // Only zeros after the dot: "10000.00" has dot at 5, and the two zeros equal 8 - 5 - 1, so
        // it becomes "10000". "10000.50" is kept as is.
        if (dot >= 0 && QStringView(deposit).mid(dot + 1).count(u'0') == deposit.size() - dot - 1)
            deposit.truncate(dot);
        run.deposit = deposit;
    }
    // Overrides go last so they win over the page.
    overrides.applyTo(run);
    // Dates from the page and the overrides can cross; the range then closes to the single day
    // dateFrom.
    if (run.dateTo < run.dateFrom) run.dateTo = run.dateFrom;
    return run;
}

int OptimizationPagesResult::count(OptimizationPageStatus status) const {
    int n = 0;
    for (const OptimizationPageOutcome& p : pages)
        n += p.status == status;
    return n;
}

int OptimizationPagesResult::passesStored() const {
    int n = 0;
    for (const OptimizationPageOutcome& p : pages)
        n += p.stored;
    return n;
}

int OptimizationPagesResult::duplicates() const {
    int n = 0;
    for (const OptimizationPageOutcome& p : pages)
        n += p.duplicates;
    return n;
}

// A page counts as failing even when Imported if it had storage errors, was cut short or had rows
// left out.
bool OptimizationPagesResult::anyFailed() const {
    for (const OptimizationPageOutcome& p : pages)
        if (p.status == OptimizationPageStatus::Failed || !p.errors.isEmpty() || p.incomplete ||
            p.rowProblemCount > 0)
            return true;
    return false;
}

QString OptimizationPagesResult::summary() const {
    QString text;
    auto line = [&text](const QString& s) { text += s + QLatin1Char('\n'); };
    line(QStringLiteral("Optimization pages: %1, passes stored: %2")
             .arg(count(OptimizationPageStatus::Imported))
             .arg(passesStored()));
    if (duplicates() > 0) line(QStringLiteral("Passes stored before (skipped): %1").arg(duplicates()));
    for (const OptimizationPageOutcome& p : pages) {
        const QString name = fileNameOf(p.file);
        // Pages passed over or failed get only their reason.
        if (p.status != OptimizationPageStatus::Imported) {
            line(QStringLiteral("  %1: %2").arg(name, p.detail));
            continue;
        }
        if (p.incomplete)
            line(QStringLiteral(
                     "  %1: the page is incomplete, it ends inside its table; the %2 passes before the cut "
                     "were read")
                     .arg(name)
                     .arg(p.passes));
        // Said only when nothing was read, nothing was left out and the page was not cut, so a
        // page of bad rows is not also called empty.
        if (p.passes == 0 && p.rowProblemCount == 0 && !p.incomplete)
            line(QStringLiteral("  %1: the page holds no passes").arg(name));
        if (p.rowProblemCount > 0) {
            line(QStringLiteral("  %1: %2 rows left out, not stored:").arg(name).arg(p.rowProblemCount));
            for (const QString& problem : p.rowProblems)
                line(QStringLiteral("    ") + problem);
            // The reader keeps only some of the row problems; the rest are given as a count.
            if (p.rowProblemCount > p.rowProblems.size())
                line(QStringLiteral("    ... and %1 more").arg(p.rowProblemCount - p.rowProblems.size()));
        }
        for (const QString& e : p.errors)
            line(QStringLiteral("  %1: %2").arg(name, e));
        for (const QString& note : p.notes)
            line(QStringLiteral("Note: %1: %2").arg(name, note));
    }
    if (cancelled) line(QStringLiteral("Cancelled after %1 pages.").arg(pages.size()));
    return text;
}

OptimizationPageImporter::OptimizationPageImporter(const ProjectPaths& project, const QString& settingsFile,
                                                   OptimizationRunOverrides overrides)
    : m_project(project)
    , m_parser(ReportParser::fromSettings(settingsFile))
    , m_overrides(std::move(overrides)) {}

OptimizationPageImporter::OptimizationPageImporter(const ProjectPaths& project, ReportParser parser)
    : m_project(project)
    , m_parser(std::move(parser)) {}

OptimizationPageOutcome OptimizationPageImporter::importPage(const QString& path,
                                                             const OptimizationImportCallbacks& callbacks) {
    OptimizationPageOutcome outcome;
    outcome.file = path;
    OptimizationPageReader reader;
    // A problem starting "cannot be read" means the file itself failed (Failed). Any other problem
    // means the file is not an optimization page (NotPage), and nothing is stored for it.
    if (!reader.open(path, m_parser)) {
        const bool unreadable = reader.problem().startsWith(QLatin1String("cannot be read"));
        outcome.status = unreadable ? OptimizationPageStatus::Failed : OptimizationPageStatus::NotPage;
        outcome.detail = reader.problem();
        return outcome;
    }
    outcome.run = optimizationRunFromPage(reader.run(), OptimizationRunInfo::load(m_project), m_overrides,
                                          &outcome.notes);
    // The import panel shows, and the next pasted import starts from, the run of the last page.
    outcome.run.save(m_project);
    // Read before storing, so the copies' name follows the ids that were there before this page.
    const qint64 lastId = lastOptimizationId(m_project.file);

    OptimizationPassSource source;
    // The lambdas hold the local reader by reference, which holds because storeOptimizationPasses
    // runs entirely within this call.
    source.next = [&](OptimizationLine& pass) { return reader.next(pass); };
    source.percent = [&] { return reader.percent(); };
    const OptimizationImportResult stored =
        storeOptimizationPasses(m_project, outcome.run, source, callbacks);
    outcome.passes = stored.lines;
    outcome.stored = stored.stored;
    outcome.duplicates = stored.duplicates;
    outcome.errors = stored.errors;
    outcome.withoutColumn = stored.withoutColumn;
    outcome.cancelled = stored.cancelled;
    outcome.rowProblems = reader.rowProblems();
    outcome.rowProblemCount = reader.rowProblemCount();
    if (!reader.problem().isEmpty()) outcome.errors.append(reader.problem());
    // A cancel or a halt also ends reading early, but that is not a cut page; only a table that
    // was not closed while reading ran to its end counts.
    outcome.incomplete = !stored.cancelled && !stored.halted && !reader.complete();
    // A page whose passes were all duplicates, with no errors, stays Imported.
    outcome.status = stored.halted || (outcome.stored == 0 && !stored.errors.isEmpty())
                         ? OptimizationPageStatus::Failed
                         : OptimizationPageStatus::Imported;
    if (outcome.status == OptimizationPageStatus::Failed)
        outcome.detail = stored.errors.value(0, QStringLiteral("its passes could not be stored"));
    // A page that brought nothing new leaves no second copy behind.
    if (outcome.stored > 0) {
        QString stem = optimizationCopyName(lastId + 1, outcome.run, GetDataFileName());
        stem.chop(4); // ".txt"
        keepCopies(path, stem, reader.run(), outcome);
    }
    return outcome;
}

void OptimizationPageImporter::keepCopies(const QString& path, const QString& stem,
                                          const OptimizationPageRun& page, OptimizationPageOutcome& outcome) {
    // Both folders are created if missing, and each copy replaces any earlier one of the same
    // name.
    const QString reports = m_project.folder + toNativeRelative(QStringLiteral("\\Reports\\"));
    QDir().mkpath(reports);
    const QString pageCopy = reports + stem + QStringLiteral(".htm");
    if (!copyFile(path, pageCopy)) {
        outcome.notes.append(
            QStringLiteral("the page could not be copied to %1").arg(QDir::toNativeSeparators(pageCopy)));
    } else {
        // As with report pages: the copy is kept as a blob of the project up to the project's size rule.
        const int maxKiB = ProjectSettings(m_project.file).maxReportSizeKiB();
        // Size in KiB against the project's rule: 2,560,000 bytes is 2500 KiB, so with a 2048
        // limit the copy stays a file only, with a note.
        if (double(QFileInfo(pageCopy).size()) / 1024.0 <= double(maxKiB))
            SaveFileToBase(m_project, pageCopy);
        else
            outcome.notes.append(
                QStringLiteral("the page is over %1 KiB: its copy stays in the Reports folder only")
                    .arg(maxKiB));
    }
    const QString graph = graphOf(path, page.chartSource);
    // No graph found ends here without a note.
    if (graph.isEmpty()) return;
    const QString gifs = m_project.folder + toNativeRelative(QStringLiteral("\\Gif\\"));
    QDir().mkpath(gifs);
    const QString graphCopy = gifs + stem + QStringLiteral(".gif");
    if (copyFile(graph, graphCopy))
        SaveFileToBase(m_project, graphCopy);
    else
        outcome.notes.append(
            QStringLiteral("the graph could not be copied to %1").arg(QDir::toNativeSeparators(graphCopy)));
}

OptimizationPagesResult OptimizationPageImporter::importPages(const QStringList& paths,
                                                              const OptimizationImportCallbacks& callbacks) {
    OptimizationPagesResult result;
    // Folders give their report files; anything else, even a path that does not exist, is kept and
    // later reported by importPage.
    const QStringList files = expandOptimizationPagePaths(paths);
    for (qsizetype i = 0; i < files.size(); ++i) {
        OptimizationImportCallbacks each;
        each.cancelled = callbacks.cancelled;
        if (callbacks.progress)
            each.progress = [&, i](int percent) {
                callbacks.progress(int((i * 100 + percent) / qMax<qsizetype>(1, files.size())));
            };
        result.pages.append(importPage(files[i], each));
        // The page is appended first, so a cancelled page keeps its partial outcome in the result.
        if (result.pages.back().cancelled || (callbacks.cancelled && callbacks.cancelled())) {
            result.cancelled = true;
            break;
        }
        // After each page, progress moves to that page's full share, (i+1)*100/n.
        if (callbacks.progress) callbacks.progress(int((i + 1) * 100 / files.size()));
    }
    return result;
}

QStringList expandOptimizationPagePaths(const QStringList& paths) {
    QStringList files;
    for (const QString& path : paths) {
        if (QFileInfo(path).isDir())
            files += ListReportFiles(path);
        else
            files.append(path);
    }
    return files;
}

} // namespace qvx
