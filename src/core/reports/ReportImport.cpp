#include "core/reports/ReportImport.h"
#include "core/settings/ProjectSettings.h"

#include "core/base/DbErrors.h"
#include "core/base/FileSearch.h"
#include "core/db/SqlQuote.h"
#include "core/db/Sqlite.h"
#include "core/db/StatementCache.h"
#include "core/db/TableColumns.h"
#include "core/project/ProjectPaths.h"
#include "core/reports/ReportPage.h"
#include "core/reports/ReportValues.h"
#include "core/reports/TradeFigures.h"
#include "core/reports/TradeStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <future>

#include <fcntl.h>
#include <unistd.h>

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

// The Settings text in UTF-8, as bound; `inputs` is emptied line by line, so a huge input is held
// once in each form at most.
QByteArray joinInputs(QStringList& inputs) {
    QByteArray text;
    const QByteArray lineBreak = kLineBreak.toUtf8();
    for (QString& line : inputs) {
        text += line.toUtf8();
        text += lineBreak;
        line.clear();
    }
    inputs.clear();
    return text;
}

QString valueOf(const QList<TSqlData>& fields, QLatin1String name) {
    for (const TSqlData& f : fields)
        if (f.Field == name) return f.Value;
    return QString();
}

// Writes the file through a temporary beside it, renamed into place once whole, without a sync of
// its own: the copies of a batch reach the disk together before the batch commits (syncFolder), so
// a committed record always has its copies, at one flush per batch instead of one per file.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString& error) {
    const QString temporary = path + QStringLiteral(".part");
    QFile file(temporary);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // A write cut short (a full disk, a file-size limit) reports no error of its own; writing the
    // rest fails and names the reason.
    for (qint64 done = 0; ok && done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        ok = n > 0;
        done += qMax<qint64>(n, 0);
    }
    ok = ok && file.flush();
    if (!ok) error = file.errorString();
    file.close();
    if (ok &&
        std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
        ok = false;
        error = QString::fromLocal8Bit(std::strerror(errno));
    }
    if (!ok) QFile::remove(temporary);
    return ok;
}

// Flushes what was written to the folder's file system to the disk.
bool syncFolder(const QString& folder, QString& error) {
#ifdef Q_OS_LINUX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::syncfs(fd) == 0;
    if (!ok) error = QString::fromLocal8Bit(std::strerror(errno));
    if (fd >= 0) ::close(fd);
    return ok;
#else
    ::sync();
    Q_UNUSED(folder);
    Q_UNUSED(error);
    return true;
#endif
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

ReportImporter::ReportImporter(const ProjectPaths& project, const QString& settingsFile)
    : m_project(project)
    , m_reportsFolder(project.folder + toNativeRelative(QStringLiteral("\\Reports\\")))
    , m_parser(ReportParser::fromSettings(settingsFile))
    , m_tradeWords(TradeTypeWords::fromSettings(settingsFile)) {
    CreateProjectFolders(m_project);
    const ProjectSettings settings(m_project.file);
    m_maxFileSizeKiB = settings.maxReportSizeKiB();
    settings.setMaxReportSizeKiB(m_maxFileSizeKiB);
    m_allReports = settings.importAllReports();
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
        auto columns = std::make_unique<TableColumns>(*db, QStringLiteral("datarep"));
        if (columns->isEmpty()) {
            error = QStringLiteral("the project database %1 has no report table").arg(m_project.file);
            return false;
        }
        if (db->isReadOnly()) {
            error = QStringLiteral("%1: attempt to write a readonly database").arg(m_project.file);
            return false;
        }
        // The duplicate check compares every field; this index finds the few rows of the same
        // expert, profit and inputs, so the check never reads other rows (whose pages lie between
        // their fixed columns and their input columns). The start of Settings is enough to tell
        // the inputs apart and keeps the index small whatever an input holds.
        try {
            db->exec(QStringLiteral("CREATE INDEX IF NOT EXISTS datarep_same_report ON datarep "
                                    "(Name, TotalProfit, substr(Settings, 1, 200))"));
            db->exec(QStringLiteral("DROP INDEX IF EXISTS datarep_duplicate_check"));
        } catch (const SqlError&) {
            // Without the index the check is slower but the same.
        }
        m_db = std::move(db);
        m_columns = std::move(columns);
        m_statements = std::make_unique<StatementCache>(*m_db);
        return true;
    } catch (const SqlError& e) {
        error = e.message();
        reportDbError(QStringLiteral("%1: %2").arg(m_project.file, e.message()));
        return false;
    }
}

bool ReportImporter::beginBatch(QString& error) {
    if (m_batch) return true;
    try {
        // The write lock is taken before the duplicate check, so two processes importing the same
        // pages cannot both find a page new; the columns are read again under it, as another
        // process may have added some.
        m_batch = std::make_unique<Transaction>(*m_db);
        m_columns->reload(*m_db, QStringLiteral("datarep"));
        // The trades schema is checked again under the new lock.
        m_trades.reset();
        m_batchAge.start();
        m_batchLost.clear();
        return true;
    } catch (const SqlError& e) {
        m_batch.reset();
        error = e.message();
        reportDbError(QStringLiteral("%1: %2").arg(m_project.file, e.message()));
        return false;
    }
}

void ReportImporter::forgetPrepared() {
    m_trades.reset();
    if (m_statements) m_statements->clear();
}

void ReportImporter::failPending(ReportImportResult& result, const QString& reason) {
    for (const PendingReport& p : std::as_const(m_pending)) {
        ReportFileOutcome& o = result.files[p.index];
        o.status = ReportFileStatus::Failed;
        o.recordId = 0;
        o.detail = QStringLiteral("the record could not be stored: ") + reason;
        for (const QString& path : p.files)
            QFile::remove(path);
    }
    m_pending.clear();
}

bool ReportImporter::finishBatch(ReportImportResult& result) {
    if (!m_batch) return true;
    if (m_pending.isEmpty()) {
        // Nothing to keep (duplicates, or reports undone): the rollback writes nothing.
        m_batch.reset();
        return true;
    }
    try {
        QString error;
        if (!syncFolder(m_reportsFolder, error))
            throw SqlError(QStringLiteral("the copies in %1 could not be flushed to the disk: %2")
                               .arg(m_reportsFolder, error),
                           1);
        m_batch->commit();
        m_batch.reset();
        m_pending.clear();
        return true;
    } catch (const SqlError& e) {
        m_batch.reset();
        reportDbError(QStringLiteral("%1: %2").arg(m_project.file, e.message()));
        failPending(result, e.message());
        return false;
    }
}

void ReportImporter::settleOutcome(ReportImportResult& result) {
    if (!m_batchLost.isEmpty()) {
        // SQLite ended the transaction itself (a full disk, an I/O error): the reports stored in
        // it before this one are gone as well.
        m_batch.reset();
        failPending(result, m_batchLost);
        m_batchLost.clear();
    }
    if (result.files.back().status == ReportFileStatus::Imported)
        m_pending.append({result.files.size() - 1, m_lastCreated});
    m_lastCreated.clear();
}

namespace {

// a AND b AND c ... grouped as a balanced tree: SQLite limits the depth of an expression (1000),
// and a page may have more inputs than that.
QString allOf(const QStringList& terms, qsizetype from, qsizetype count) {
    if (count == 1) return terms[from];
    const qsizetype half = count / 2;
    return QLatin1Char('(') + allOf(terms, from, half) + QStringLiteral(" and ") +
           allOf(terms, from + half, count - half) + QLatin1Char(')');
}

} // namespace

QString ReportImporter::fieldSignature(const QList<RecordColumn>& record) {
    QString signature;
    for (const RecordColumn& c : record)
        signature += c.field + QChar(0);
    return signature;
}

ReportImporter::RecordSql& ReportImporter::keptSql(QHash<QString, RecordSql>& kept,
                                                   const QList<RecordColumn>& record) {
    // As many layouts as the statement cache keeps; past that the texts are made again.
    if (kept.size() >= kKeptLayouts) kept.clear();
    return kept[fieldSignature(record)];
}

const ReportImporter::RecordSql& ReportImporter::duplicateSql(const QList<RecordColumn>& record) {
    RecordSql& made = keptSql(m_duplicateSql, record);
    if (made.revision == m_columns->revision()) return made;
    // The indexed terms first; the input columns, which lie beyond a row's page, last, so a row
    // that differs in a fixed column or in its inputs text is left before they are read.
    QStringList terms;
    QList<int> bound;
    auto add = [&](qsizetype i) {
        terms.append(quoteIdent(m_columns->spelling(record[i].field)) + QStringLiteral("=?"));
        bound.append(int(i));
    };
    for (const QString& name : {QStringLiteral("Name"), QStringLiteral("TotalProfit")})
        for (qsizetype i = 0; i < record.size(); ++i)
            if (TableColumns::key(record[i].field) == TableColumns::key(name) &&
                m_columns->contains(record[i].field))
                add(i);
    terms.append(QStringLiteral("substr(Settings, 1, 200)=substr(?, 1, 200)"));
    bound.append(kSettingsValue);
    // "+Settings": a plain Settings=? would let SQLite put the value in place of the column in the
    // term above, which then no longer matches the index. Both are text: the comparison is the same.
    terms.append(QStringLiteral("+Settings=?"));
    bound.append(kSettingsValue);
    for (const bool inputs : {false, true})
        for (qsizetype i = 0; i < record.size(); ++i) {
            const QString key = TableColumns::key(record[i].field);
            if (key == QLatin1String("name") || key == QLatin1String("totalprofit")) continue;
            if (key.startsWith(QLatin1String("var_")) == inputs && m_columns->contains(record[i].field))
                add(i);
        }
    made = {m_columns->revision(),
            QStringLiteral("select id from datarep where ") + allOf(terms, 0, terms.size()) +
                QStringLiteral(" limit 1"),
            bound};
    return made;
}

const ReportImporter::RecordSql& ReportImporter::insertSql(const QList<RecordColumn>& record) {
    RecordSql& made = keptSql(m_insertSql, record);
    if (made.revision == m_columns->revision()) return made;
    QString sql = QStringLiteral("insert into datarep (");
    for (const RecordColumn& c : record)
        sql += quoteIdent(m_columns->spelling(c.field)) + QLatin1Char(',');
    sql += QStringLiteral("Settings) values (") + QStringLiteral("?,").repeated(record.size()) +
           QStringLiteral("?)");
    made = {m_columns->revision(), sql, {}};
    return made;
}

bool ReportImporter::isDuplicate(const QList<RecordColumn>& record, const QByteArray& settingsText) {
    // A column the table lacks is NULL in every stored row, and NULL equals nothing; at the column
    // limit an input without a column is compared through Settings alone, as it was stored.
    const bool full = m_columns->size() >= TableColumns::limit(*m_db);
    for (const RecordColumn& c : record)
        if (!m_columns->contains(c.field) && !full) return false;
    const RecordSql& sql = duplicateSql(record);
    SqliteStatement& st = m_statements->get(sql.text);
    for (int i = 0; i < sql.bound.size(); ++i)
        st.bindUtf8Kept(i + 1, sql.bound[i] == kSettingsValue ? settingsText : record[sql.bound[i]].value);
    const bool found = st.step();
    st.reset(); // ends the read before the record is written
    return found;
}

bool ReportImporter::SaveReportToBase(PreparedReport& prepared, ReportFileOutcome& outcome) {
    const QString& reportPath = prepared.path;
    QStringList inputs = std::move(prepared.parsed.inputs);
    QList<TSqlData> fields = std::move(prepared.parsed.fields);
    outcome.file = reportPath;
    m_lastCreated.clear();
    QString error;
    if (!ensureOpen(error) || !beginBatch(error)) {
        outcome.status = ReportFileStatus::Failed;
        outcome.detail = error;
        return false;
    }
    // The values are turned into what is bound and the parse's copies let go, so an input of many
    // megabytes is held once while SQLite builds the row.
    const QString name = valueOf(fields, QLatin1String("Name"));
    const QString symbol = valueOf(fields, QLatin1String("Symbol"));
    const QString period = valueOf(fields, QLatin1String("Period"));
    const QString model = valueOf(fields, QLatin1String("Model"));
    const QString dateFrom = valueOf(fields, QLatin1String("DateFrom"));
    const QString dateTo = valueOf(fields, QLatin1String("DateTo"));
    QList<TSqlData> chosen = recordFields(fields);
    fields.clear(); // `chosen` holds the last references to the values
    QList<RecordColumn> record;
    for (TSqlData& f : chosen) {
        record.append({f.Field, columnTypeFor(f.Value).trimmed(), f.Value.toUtf8()});
        f.Value.clear();
    }
    chosen.clear();
    QByteArray settingsText = joinInputs(inputs);

    QStringList created; // files this report wrote, removed again when it is not stored
    auto undo = [&](const QString& reason) {
        for (const QString& path : std::as_const(created))
            QFile::remove(path);
        try {
            forgetPrepared();
            m_db->exec(QStringLiteral("ROLLBACK TO report"));
            m_db->exec(QStringLiteral("RELEASE report"));
            // Input and trade figure columns the record added are gone again.
            m_columns->reload(*m_db, QStringLiteral("datarep"));
        } catch (const SqlError& e) {
            // The whole transaction is gone: so are the reports stored in it before this one.
            m_batchLost = reason.isEmpty() ? e.message() : reason;
        }
    };
    try {
        m_db->exec(QStringLiteral("SAVEPOINT report"));
    } catch (const SqlError& e) {
        m_batchLost = e.message();
        reportDbError(QStringLiteral("%1: %2").arg(m_project.file, e.message()));
        outcome.status = ReportFileStatus::Failed;
        outcome.detail = QStringLiteral("the record could not be stored: ") + e.message();
        return false;
    }
    try {
        if (isDuplicate(record, settingsText)) {
            m_db->exec(QStringLiteral("RELEASE report"));
            outcome.status = ReportFileStatus::Duplicate;
            return true;
        }

        // The chart is read before anything is written, a page not read ahead once the row is in
        // (so that a large page is not held while SQLite builds the row): a file that cannot be
        // read leaves no trace, as the record's savepoint is rolled back.
        QByteArray chart;
        if (prepared.hasChart) {
            prepared.loadChart();
            if (!prepared.chart.ok) {
                undo(QString());
                outcome.status = ReportFileStatus::Failed;
                outcome.detail = QStringLiteral("its chart %1 cannot be read: %2")
                                     .arg(chartPathFor(reportPath), prepared.chart.error);
                return false;
            }
            chart = std::move(prepared.chart.bytes);
            if (!looksLikeGif(chart)) {
                outcome.notes.append(QStringLiteral("the chart %1 is not a GIF picture and was not stored")
                                         .arg(fileNameOf(chartPathFor(reportPath))));
                chart.clear();
            }
        }

        // New inputs get their columns inside the record's savepoint: a record that is not stored
        // leaves no column behind. Past SQLite's column limit an input has no column of its own
        // (its value stays in Settings) and the record is stored all the same.
        const int limit = TableColumns::limit(*m_db);
        // The trade figure columns come with the first stored trade list: room is kept for them.
        int reserved = 0;
        for (const TradeFigureColumn& c : tradeFigureColumns())
            reserved += !m_columns->contains(QLatin1String(c.name));
        QStringList withoutColumn;
        for (qsizetype i = 0; i < record.size();) {
            const RecordColumn& c = record[i];
            if (m_columns->contains(c.field)) {
                ++i;
                continue;
            }
            if (m_columns->size() + reserved >= limit) {
                withoutColumn.append(c.field);
                record.removeAt(i);
                continue;
            }
            QString columnError;
            if (!m_columns->ensure(*m_db, c.field, c.type, &columnError)) throw SqlError(columnError, 1);
            ++i;
        }
        if (!withoutColumn.isEmpty())
            outcome.notes.append(
                QStringLiteral("%1 inputs have no column of their own (the report table has "
                               "reached SQLite's limit of %2 columns); their values are kept "
                               "in Settings: %3")
                    .arg(withoutColumn.size())
                    .arg(limit)
                    .arg(withoutColumn.join(QStringLiteral(", "))));

        SqliteStatement& insert = m_statements->get(insertSql(record).text);
        int n = 0;
        for (const RecordColumn& c : std::as_const(record))
            insert.bindUtf8Kept(++n, c.value);
        insert.bindUtf8Kept(++n, settingsText);
        insert.run();
        // A trigger may drop the row without an error (RAISE(IGNORE)); the id would then be the
        // previous record's.
        const bool taken = m_db->changes() == 1;
        const qint64 id = m_db->lastInsertId();
        // The bound values are let go before the page is: the row is built again by the update.
        insert.reset();
        record.clear();
        settingsText.clear();
        if (!taken)
            throw SqlError(QStringLiteral("the database did not take the record (a trigger ignored it)"), 1);
        prepared.loadPage(m_tradeWords);
        if (!prepared.page.ok) {
            undo(QString());
            outcome.status = ReportFileStatus::Failed;
            outcome.detail = QStringLiteral("cannot be read: ") + prepared.page.error;
            return false;
        }
        QByteArray page = std::move(prepared.page.bytes);
        const QString base =
            ReportBaseName(QString::number(id), name, symbol, period, model, dateFrom, dateTo);

        if (!chart.isEmpty()) {
            // Record ids are never reused once committed, so a copy named after this new id can
            // only be the leftover of an import that ended before its record was committed (killed,
            // power lost), possibly of another test of the same expert: it is replaced, never shown
            // as this test's chart.
            const QString chartCopyPath = m_reportsFolder + base + QStringLiteral(".gif");
            if (!writeWholeFile(chartCopyPath, chart, error)) {
                undo(QString());
                outcome.status = ReportFileStatus::Failed;
                outcome.detail = QStringLiteral("cannot write %1: %2").arg(chartCopyPath, error);
                return false;
            }
            created.append(chartCopyPath);
        } else {
            // A chart copy under this new name can only be left by a batch that was never
            // committed (killed): this page has no chart, so it must not show that one.
            QFile::remove(m_reportsFolder + base + QStringLiteral(".gif"));
        }

        // The page copy is written on another thread while the trade rows go in, and is whole
        // before the record's savepoint is released. Leaving this block any other way (an
        // exception) waits for the write first, so an undo finds the copy to remove.
        const QString pageCopyPath = m_reportsFolder + base + QStringLiteral(".htm");
        QByteArray pageCopy =
            pointChartTo(page, prepared.imageSources, prepared.pageEncoding, base + QStringLiteral(".gif"));
        page.clear(); // the copy is what is stored
        created.append(pageCopyPath);
        QString pageError;
        std::future<bool> pageWritten =
            std::async(std::launch::async, [&pageCopyPath, &pageCopy, &pageError] {
                return writeWholeFile(pageCopyPath, pageCopy, pageError);
            });

        // The trade rows, then the page, the chart and the trade figures in one update: each update
        // of the row writes its page again.
        if (!m_trades) m_trades = std::make_unique<TradeStore>(*m_db);
        const TradeList& trades = prepared.trades;
        m_trades->storeRows(id, trades);
        addTradeListNotes(trades, outcome.notes);
        if (!pageWritten.get()) {
            undo(QString());
            outcome.status = ReportFileStatus::Failed;
            outcome.detail = QStringLiteral("cannot write %1: %2").arg(pageCopyPath, pageError);
            return false;
        }
        // A page above the size limit is kept as its copy alone: it is let go before the update.
        const bool storePage = m_allReports || double(m_maxFileSizeKiB) >= double(pageCopy.size()) / 1024.0;
        if (!storePage) pageCopy.clear();
        const QStringList& figures = m_trades->figureAssignments(*m_columns);
        SqliteStatement& update =
            m_statements->get(QStringLiteral("update datarep set Screen = ?, Report = ?, ") +
                              figures.join(QStringLiteral(", ")) + QStringLiteral(" where id = ?"));
        if (chart.isEmpty())
            update.bindNull(1);
        else
            update.bindBlobKept(1, chart);
        if (storePage)
            update.bindBlobKept(2, pageCopy);
        else
            update.bindNull(2);
        int parameter = 2;
        for (const QVariant& v : std::as_const(prepared.tradeFigures))
            update.bindVariant(++parameter, v);
        update.bindInt64(++parameter, id);
        update.run();
        const bool updated = m_db->changes() == 1;
        update.reset(); // before the page and the chart it points to go
        if (!updated) throw SqlError(QStringLiteral("the database did not take the page of the record"), 1);
        m_db->exec(QStringLiteral("RELEASE report"));
        outcome.status = ReportFileStatus::Imported;
        outcome.recordId = id;
        m_lastCreated = created;
        return true;
    } catch (const SqlError& e) {
        undo(e.message());
        reportDbError(QStringLiteral("%1: %2").arg(m_project.file, e.message()));
        outcome.status = ReportFileStatus::Failed;
        outcome.detail = QStringLiteral("the record could not be stored: ") + e.message();
        return m_batchLost.isEmpty();
    }
}

ReportFileOutcome ReportImporter::importFile(const QString& reportPath) {
    bool stop = false;
    ReportImportResult result;
    PreparedReport prepared = prepareReport(reportPath, m_parser, m_tradeWords);
    result.files.append(importOne(prepared, stop, result));
    settleOutcome(result);
    finishBatch(result);
    return result.files.back();
}

ReportFileOutcome ReportImporter::importOne(PreparedReport& prepared, bool& stop,
                                            ReportImportResult& result) {
    ReportFileOutcome outcome;
    outcome.file = prepared.path;
    if (!prepared.notReadReason.isEmpty()) {
        outcome.status = ReportFileStatus::NotReport;
        outcome.detail = prepared.notReadReason;
        return outcome;
    }
    const ParsedReport& parsed = prepared.parsed;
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
        // The optimization import writes through its own connection: the reports stored so far
        // are committed first, so this import's open batch does not hold the lock it waits for.
        if (!finishBatch(result)) {
            outcome.status = ReportFileStatus::Failed;
            outcome.detail = QStringLiteral("not read: the reports before it could not be stored");
            stop = true;
            return outcome;
        }
        importOptimizationPage(prepared.path, outcome);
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
    stop = !SaveReportToBase(prepared, outcome);
    return outcome;
}

void ReportImporter::importOptimizationPage(const QString& path, ReportFileOutcome& outcome) {
    if (!m_optimizationPages) m_optimizationPages = makeOptimizationPageHandoff(m_project, m_parser);
    if (m_optimizationPages) {
        m_optimizationPages(path, outcome);
    } else {
        outcome.status = ReportFileStatus::NotReport;
        outcome.detail = QStringLiteral("optimization report");
    }
}

ReportImportResult ReportImporter::importFiles(const QStringList& files,
                                               const ReportImportCallbacks& callbacks) {
    ReportImportResult result;
    result.filesListed = int(files.size());
    ReportReadAhead ahead(files, m_parser, m_tradeWords);
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (callbacks.cancelled && callbacks.cancelled()) {
            result.cancelled = true;
            break;
        }
        bool stop = false;
        if (PreparedReport prepared = ahead.takeNext(); prepared.listed) {
            result.files.append(importOne(prepared, stop, result));
            settleOutcome(result);
        }
        // A batch holds about m_batchMs of work: one sync for many reports.
        if (m_batch && (stop || m_batchAge.elapsed() >= m_batchMs) && !finishBatch(result)) stop = true;
        if (callbacks.progress) callbacks.progress(int((i + 1) * 100 / files.size()));
        if (stop) {
            result.stopped = true;
            break;
        }
    }
    if (!finishBatch(result)) result.stopped = true;
    m_trades.reset();
    m_statements.reset();
    m_columns.reset();
    m_db.reset();
    return result;
}

} // namespace qvx
