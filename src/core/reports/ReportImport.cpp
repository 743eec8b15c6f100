#include "core/reports/ReportImport.h"

#include "core/app/DbErrors.h"
#include "core/app/FileSearch.h"
#include "core/app/SettingsStore.h"
#include "core/db/SqlQuote.h"
#include "core/db/Sqlite.h"
#include "core/optimization/OptimizationPageImport.h"
#include "core/project/ProjectPaths.h"
#include "core/reports/ReportPage.h"
#include "core/reports/ReportValues.h"
#include "core/reports/TradeStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace qvx {

namespace {

// Stored as the Windows program stores it, so records compare equal across systems.
const QString kLineBreak = QStringLiteral("\r\n");

// Columns a record never sets from a page: the key and the two blobs.
bool isReservedColumn(const QString& field) {
    return field.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0 ||
           field.compare(QLatin1String("Screen"), Qt::CaseInsensitive) == 0 ||
           field.compare(QLatin1String("Report"), Qt::CaseInsensitive) == 0;
}

// The entries that become columns of the record: named ones, each column once (SQLite names
// ignore letter case, and a second value for one column would make every duplicate check fail).
QList<TSqlData> recordFields(const QList<TSqlData>& fields) {
    QList<TSqlData> record;
    QSet<QString> seen;
    for (const TSqlData& f : fields) {
        if (f.Field.isEmpty() || isReservedColumn(f.Field)) continue;
        const QString key = f.Field.toLower();
        if (seen.contains(key)) continue;
        seen.insert(key);
        record.append(f);
    }
    return record;
}

QString columnTypeFor(const QString& value) {
    if (value == QLatin1String("true") || value == QLatin1String("false")) return QStringLiteral(" bool");
    if (isReportNumber(value)) return QStringLiteral(" double");
    return QStringLiteral(" varchar(255)");
}

QString joinInputs(const QStringList& inputs) {
    QString text;
    for (const QString& line : inputs)
        text += line + kLineBreak;
    return text;
}

QString valueOf(const QList<TSqlData>& fields, QLatin1String name) {
    for (const TSqlData& f : fields)
        if (f.Field == name) return f.Value;
    return QString();
}

bool readWholeFile(const QString& path, QByteArray& bytes, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    return true;
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString& error) {
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    // A write cut short (a full disk, a file-size limit) reports no error of its own; writing the
    // rest fails and names the reason.
    for (qint64 done = 0; ok && done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        ok = n > 0;
        done += qMax<qint64>(n, 0);
    }
    if (ok && file.commit()) return true;
    error = file.errorString();
    file.cancelWriting();
    return false;
}

QString fileNameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

} // namespace

int ReportImportResult::count(ReportFileStatus status) const {
    int n = 0;
    for (const ReportFileOutcome& f : files)
        n += f.status == status;
    return n;
}

int ReportImportResult::optimizationPassesStored() const {
    int n = 0;
    for (const ReportFileOutcome& f : files)
        n += f.optimizationPassesStored;
    return n;
}

QList<ReportFileOutcome> ReportImportResult::withMostLabelsMissing() const {
    QList<ReportFileOutcome> list;
    for (const ReportFileOutcome& f : files)
        if (f.status == ReportFileStatus::Imported && f.mostLabelsMissing) list.append(f);
    return list;
}

QString ReportImportResult::summary() const {
    QString text;
    auto line = [&text](const QString& s) { text += s + QLatin1Char('\n'); };
    line(QStringLiteral("Files seen: %1").arg(filesSeen()));
    line(QStringLiteral("Reports imported: %1").arg(imported()));
    line(QStringLiteral("Duplicates skipped: %1").arg(duplicates()));
    line(QStringLiteral("Not reports: %1").arg(notReports()));
    for (const ReportFileOutcome& f : files)
        if (f.status == ReportFileStatus::NotReport)
            line(QStringLiteral("  %1: %2").arg(fileNameOf(f.file), f.detail));
    if (optimizationPages() > 0)
        line(QStringLiteral("Optimization pages: %1, passes stored: %2")
                 .arg(optimizationPages())
                 .arg(optimizationPassesStored()));
    line(QStringLiteral("Failures: %1").arg(failures()));
    for (const ReportFileOutcome& f : files)
        if (f.status == ReportFileStatus::Failed) line(QStringLiteral("  %1: %2").arg(f.file, f.detail));
    for (const ReportFileOutcome& f : files)
        if (f.status == ReportFileStatus::Imported && !f.language.isEmpty() &&
            f.language != QLatin1String("English") && f.language != QLatin1String("Russian"))
            line(QStringLiteral("  %1: read in %2").arg(fileNameOf(f.file), f.language));
    const QList<ReportFileOutcome> unknown = withMostLabelsMissing();
    if (!unknown.isEmpty()) {
        line(QStringLiteral("Stored with most labels not found (add the labels of their terminal language to "
                            "the keyword table): %1")
                 .arg(unknown.size()));
        for (const ReportFileOutcome& f : unknown)
            line(QStringLiteral("  %1: %2 of %3 labels not found")
                     .arg(fileNameOf(f.file))
                     .arg(f.labelsMissing)
                     .arg(f.labelsTotal));
    }
    for (const ReportFileOutcome& f : files)
        for (const QString& note : f.notes)
            line(QStringLiteral("Note: %1: %2").arg(fileNameOf(f.file), note));
    if (cancelled)
        line(QStringLiteral("Cancelled after %1 of %2 files.").arg(filesSeen()).arg(filesListed));
    else if (stopped && !files.isEmpty())
        line(QStringLiteral("The import ended at %1; %2 of %3 files were not looked at.")
                 .arg(files.back().file)
                 .arg(filesListed - filesSeen())
                 .arg(filesListed));
    return text;
}

QStringList ListReportFiles(const QString& folder) {
    FileSearchResult found;
    FindFiles(folder, QStringLiteral(".htm"), 0, found);
    QStringList paths;
    for (const FoundFile& f : found.files)
        paths.append(f.Path + f.Name);
    return paths;
}

QString chartPathFor(const QString& reportPath) {
    const QFileInfo info(reportPath);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".gif");
}

ReportImporter::ReportImporter(const ProjectPaths& project, const QString& settingsFile)
    : m_project(project)
    , m_reportsFolder(project.folder + toNativeRelative(QStringLiteral("\\Reports\\")))
    , m_parser(ReportParser::fromSettings(settingsFile))
    , m_tradeWords(TradeTypeWords::fromSettings(settingsFile)) {
    CreateProjectFolders(m_project);
    const QString reports = QStringLiteral("Reports");
    const QString main = QStringLiteral("Main");
    m_maxFileSizeKiB = ReadIniInteger(m_project.file, reports, QStringLiteral("MaxFileSize"), 1024);
    WriteIniInteger(m_project.file, reports, QStringLiteral("MaxFileSize"), m_maxFileSizeKiB);
    m_allReports = ReadIniBool(m_project.file, main, QStringLiteral("AllReports"), false);
    m_disableFields = ReadIniBool(m_project.file, main, QStringLiteral("DisableFields"), false);
}

ReportImporter::~ReportImporter() = default;

bool ReportImporter::ensureOpen(QString& error) {
    if (m_db) return true;
    if (!QFileInfo(m_project.file).isFile()) {
        error = QStringLiteral("the project database %1 does not exist").arg(m_project.file);
        return false;
    }
    try {
        auto db = std::make_unique<SqliteDb>(m_project.file);
        m_columns.clear();
        auto st = db->prepare(QStringLiteral("PRAGMA table_info(datarep)"));
        while (st.step())
            m_columns.insert(st.text(1));
        if (m_columns.isEmpty()) {
            error = QStringLiteral("the project database %1 has no report table").arg(m_project.file);
            return false;
        }
        // The duplicate check compares every field; this index keeps it from reading the whole
        // table for each imported page.
        try {
            db->exec(QStringLiteral(
                "CREATE INDEX IF NOT EXISTS datarep_duplicate_check ON datarep (Name, TotalProfit)"));
        } catch (const SqlError&) {
            // Without the index the check is slower but the same.
        }
        m_db = std::move(db);
        return true;
    } catch (const SqlError& e) {
        error = e.message();
        reportDbError(QStringLiteral("%1: %2").arg(m_project.file, e.message()));
        return false;
    }
}

bool ReportImporter::FieldExistsInBase(const QString& field) const {
    return m_db ? m_columns.contains(field) : TableHasField(m_project.file, field, QStringLiteral("datarep"));
}

void ReportImporter::addMissingColumns(const QList<TSqlData>& fields) {
    QList<const TSqlData*> missing;
    for (const TSqlData& f : fields)
        if (!m_columns.contains(f.Field) && !m_failedColumns.contains(f.Field)) missing.append(&f);
    if (missing.isEmpty()) return;
    // One transaction for all new columns of a page: one sync instead of one per column. A column
    // that cannot be added fails alone; the others are added all the same.
    QStringList added;
    try {
        Transaction tx(*m_db);
        for (const TSqlData* f : missing) {
            try {
                m_db->exec(QStringLiteral("ALTER TABLE datarep ADD ") + quoteIdent(f->Field) +
                           columnTypeFor(f->Value));
                added.append(f->Field);
            } catch (const SqlError& e) {
                m_failedColumns.insert(f->Field);
                if (!m_disableFields)
                    reportDbError(QStringLiteral("%1: %2").arg(m_project.file, e.message()));
            }
        }
        tx.commit();
        for (const QString& name : added)
            m_columns.insert(name);
    } catch (const SqlError& e) {
        if (!m_disableFields) reportDbError(QStringLiteral("%1: %2").arg(m_project.file, e.message()));
    }
}

bool ReportImporter::isDuplicate(const QList<TSqlData>& fields, const QString& settingsText) {
    QStringList pieces{QStringLiteral("Select id from datarep where 1")};
    for (const TSqlData& f : fields)
        pieces.append(QStringLiteral(" and ") + quoteIdent(f.Field) + QLatin1Char('=') +
                      quoteLiteral(f.Value));
    pieces.append(QStringLiteral("and Settings=") + quoteLiteral(settingsText));
    try {
        return m_db->prepare(pieces.join(QLatin1Char('\n'))).step();
    } catch (const SqlError& e) {
        reportDbError(QStringLiteral("%1: %2").arg(m_project.file, e.message()));
        return false;
    }
}

bool ReportImporter::SaveReportToBase(const QStringList& inputs, const QList<TSqlData>& fields,
                                      const QString& reportPath, const QString& chartPath,
                                      ReportFileOutcome& outcome) {
    outcome.file = reportPath;
    QString error;
    if (!ensureOpen(error)) {
        outcome.status = ReportFileStatus::Failed;
        outcome.detail = error;
        return false;
    }
    const QList<TSqlData> record = recordFields(fields);
    addMissingColumns(record);
    const QString settingsText = joinInputs(inputs);
    if (isDuplicate(record, settingsText)) {
        outcome.status = ReportFileStatus::Duplicate;
        return true;
    }

    // Everything that is read comes first, so a file that cannot be read leaves no trace.
    QByteArray page, chart;
    if (!readWholeFile(reportPath, page, error)) {
        outcome.status = ReportFileStatus::Failed;
        outcome.detail = QStringLiteral("cannot be read: ") + error;
        return false;
    }
    const bool hasChart = QFileInfo(chartPath).isFile();
    if (hasChart) {
        if (!readWholeFile(chartPath, chart, error)) {
            outcome.status = ReportFileStatus::Failed;
            outcome.detail = QStringLiteral("its chart %1 cannot be read: %2").arg(chartPath, error);
            return false;
        }
        if (!looksLikeGif(chart)) {
            outcome.notes.append(QStringLiteral("the chart %1 is not a GIF picture and was not stored")
                                     .arg(fileNameOf(chartPath)));
            chart.clear();
        }
    }

    QStringList columns, values;
    for (const TSqlData& f : record) {
        columns.append(quoteIdent(f.Field) + QLatin1Char(','));
        values.append(quoteLiteral(f.Value) + QLatin1Char(','));
    }
    const QString insert = QStringLiteral("Insert into datarep (") + columns.join(QLatin1Char('\n')) +
                           QStringLiteral("Settings) values (") + values.join(QLatin1Char('\n')) +
                           quoteLiteral(settingsText) + QLatin1Char(')');

    QStringList created; // files this report wrote, removed again when it is not stored
    auto discardFiles = [&created] {
        for (const QString& path : created)
            QFile::remove(path);
    };
    try {
        Transaction tx(*m_db);
        try {
            m_db->exec(insert);
        } catch (const SqlError& e) {
            reportDbError(QStringLiteral("%1: %2").arg(m_project.file, e.message()));
            outcome.status = ReportFileStatus::Failed;
            outcome.detail = QStringLiteral("the record could not be stored: ") + e.message();
            return true;
        }
        const qint64 id = m_db->lastInsertId();
        const QString base = ReportBaseName(
            QString::number(id), valueOf(fields, QLatin1String("Name")),
            valueOf(fields, QLatin1String("Symbol")), valueOf(fields, QLatin1String("Period")),
            valueOf(fields, QLatin1String("Model")), valueOf(fields, QLatin1String("DateFrom")),
            valueOf(fields, QLatin1String("DateTo")));

        const QString pageCopyPath = m_reportsFolder + base + QStringLiteral(".htm");
        const QByteArray pageCopy =
            pointChartTo(page, detectPageEncoding(page), base + QStringLiteral(".gif"));
        if (!writeWholeFile(pageCopyPath, pageCopy, error)) {
            outcome.status = ReportFileStatus::Failed;
            outcome.detail = QStringLiteral("cannot write %1: %2").arg(pageCopyPath, error);
            return false;
        }
        created.append(pageCopyPath);

        if (!chart.isEmpty()) {
            // Record ids are never reused, so a copy named after this new id can only be the leftover
            // of an import that ended before its record was committed (killed, power lost), possibly
            // of another test of the same expert: it is replaced, never shown as this test's chart.
            const QString chartCopyPath = m_reportsFolder + base + QStringLiteral(".gif");
            if (writeWholeFile(chartCopyPath, chart, error)) {
                created.append(chartCopyPath);
            } else {
                outcome.status = ReportFileStatus::Failed;
                outcome.detail = QStringLiteral("cannot write %1: %2").arg(chartCopyPath, error);
                discardFiles();
                return false;
            }
        }

        auto update =
            m_db->prepare(QStringLiteral("update datarep set Screen = :Screen, Report = :Report where id=") +
                          quoteLiteral(QString::number(id)));
        if (chart.isEmpty())
            update.bindNull(update.parameterIndex(":Screen"));
        else
            update.bindBlob(":Screen", chart);
        if (m_allReports || double(m_maxFileSizeKiB) >= double(pageCopy.size()) / 1024.0)
            update.bindBlob(":Report", pageCopy);
        else
            update.bindNull(update.parameterIndex(":Report"));
        update.run();
        storeImportedTrades(*m_db, id, page, m_tradeWords, outcome.notes);
        tx.commit();
        outcome.status = ReportFileStatus::Imported;
        outcome.recordId = id;
        return true;
    } catch (const SqlError& e) {
        discardFiles();
        reportDbError(QStringLiteral("%1: %2").arg(m_project.file, e.message()));
        outcome.status = ReportFileStatus::Failed;
        outcome.detail = QStringLiteral("the record could not be stored: ") + e.message();
        return true;
    }
}

ReportFileOutcome ReportImporter::importFile(const QString& reportPath) {
    bool stop = false;
    return importOne(reportPath, stop);
}

ReportFileOutcome ReportImporter::importOne(const QString& reportPath, bool& stop) {
    ReportFileOutcome outcome;
    outcome.file = reportPath;
    const ParsedReport parsed = m_parser.parseFile(reportPath);
    switch (parsed.kind) {
    case ReportPageKind::Unreadable:
        outcome.status = ReportFileStatus::Failed;
        outcome.detail = QStringLiteral("cannot be read: ") + parsed.problem;
        stop = true;
        return outcome;
    case ReportPageKind::NotReport:
        outcome.status = ReportFileStatus::NotReport;
        outcome.detail = parsed.problem;
        return outcome;
    case ReportPageKind::OptimizationReport:
        importOptimizationPage(reportPath, outcome);
        return outcome;
    case ReportPageKind::Report:
        break;
    }
    outcome.labelsTotal = parsed.labelsTotal;
    outcome.labelsMissing = parsed.labelsMissing;
    outcome.mostLabelsMissing = parsed.mostLabelsMissing();
    outcome.language = parsed.language;
    if (!parsed.chartLineFound)
        outcome.notes.append(QStringLiteral("no chart line: the whole page was searched"));
    stop = !SaveReportToBase(parsed.inputs, parsed.fields, reportPath, chartPathFor(reportPath), outcome);
    return outcome;
}

void ReportImporter::importOptimizationPage(const QString& path, ReportFileOutcome& outcome) {
    if (!m_optimizationPages)
        m_optimizationPages = std::make_unique<OptimizationPageImporter>(m_project, m_parser);
    OptimizationPagesResult page;
    page.pages.append(m_optimizationPages->importPage(path));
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

ReportImportResult ReportImporter::importFiles(const QStringList& files,
                                               const ReportImportCallbacks& callbacks) {
    ReportImportResult result;
    result.filesListed = int(files.size());
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (callbacks.cancelled && callbacks.cancelled()) {
            result.cancelled = true;
            break;
        }
        bool stop = false;
        if (QFileInfo::exists(files[i])) result.files.append(importOne(files[i], stop));
        if (callbacks.progress) callbacks.progress(int((i + 1) * 100 / files.size()));
        if (stop) {
            result.stopped = true;
            break;
        }
    }
    m_db.reset();
    return result;
}

} // namespace qvx
