/*
 * Drives ReportImporter over tester report pages and checks what lands in the project's datarep
 * table, the Reports folder and the result summary. One temporary home is started for the whole
 * run, and init gives every test a fresh project in it. The helpers build page variants from one
 * English fixture and read row counts, values and column types straight from the project database.
 * The cases cover real pages in several languages, files that are not reports, and column creation
 * up to the column limit. They also cover the page blob size rule, progress and cancel callbacks,
 * the read-ahead thread, and failures that must leave no row, copy or column behind. The last
 * cases are memory use for one huge input and the command-line entry.
 */
#include "CoreTestSupport.h"

#include "core/base/AppState.h"
#include "core/db/SqlQuote.h"
#include "core/db/Sqlite.h"
#include "core/project/ProjectDb.h"
#include "core/reports/PreparedReport.h"
#include "core/reports/ReportImport.h"
#include "core/reports/TradeFigures.h"
#include "core/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace qvx;

namespace {

using test::readFile;
using test::writeFile;

// The hand-made English page with another expert name and other inputs.
QByteArray variantPage(const QString& name, const QString& params = QStringLiteral("Lots=0.1; ")) {
    // Only the expert's name and the Parameters cell change; everything else in the page stays
    // byte for byte the fixture.
    QByteArray page = readFile(test::localFixture("reports/en_super_model.htm"));
    page.replace("<b>Super Model</b>", "<b>" + name.toUtf8() + "</b>");
    // 29 is the length of the marker searched for, so at lands on the cell's first content byte.
    // end is the cell's closing tag, and the bytes between them are swapped for params.
    const qsizetype at = page.indexOf("Parameters</td><td colspan=4>") + 29;
    const qsizetype end = page.indexOf("</td>", at);
    page.replace(at, end - at, params.toUtf8());
    return page;
}

// Each call opens the project file anew. The where text is appended raw after the table name, so
// it must carry its own "where".
int countRows(const QString& where = QString()) {
    SqliteDb db(app().ProjectFile);
    auto st = db.prepare(QStringLiteral("select count(*) from datarep ") + where);
    st.step();
    return int(st.int64(0));
}

// A missing row gives the text "<no row>", which keeps it apart from a stored NULL. The column
// name is quoted, but the condition is pasted in as written.
QVariant valueWhere(const QString& column, const QString& where) {
    SqliteDb db(app().ProjectFile);
    auto st = db.prepare(QStringLiteral("select ") + quoteIdent(column) +
                         QStringLiteral(" from datarep where ") + where);
    return st.step() ? st.value(0) : QVariant(QStringLiteral("<no row>"));
}

// Returns the declared type of the named datarep column, or "<no column>" when the table lacks it.
QString columnType(const QString& column) {
    QStringList names, types;
    GetTableFields(names, types, QStringLiteral("datarep"));
    const qsizetype i = names.indexOf(column);
    return i < 0 ? QStringLiteral("<no column>") : types[i];
}

QString reportsFolder() {
    return app().projectFolder() + QStringLiteral("/Reports/");
}

QStringList reportsFiles() {
    return QDir(reportsFolder()).entryList(QDir::Files, QDir::Name);
}

// Builds a new importer on every call from the current project paths and the settings file; both
// callbacks are empty by default.
ReportImportResult importPaths(const QStringList& files, const ReportImportCallbacks& callbacks = {}) {
    ReportImporter importer(ProjectPaths::current(), app().SettingsFile);
    return importer.importFiles(files, callbacks);
}

} // namespace

class ReportImportTest : public QObject {
    Q_OBJECT
    test::TempHome m_home;
    // Numbers the projects so that each one made during the run gets a new name: P1, P2 and so on.
    int m_project = 0;

    void newProject() { test::createProject(QStringLiteral("P%1").arg(++m_project)); }

private slots:
    // The home is started once for the whole run; if it fails to start, its lastError is shown.
    void initTestCase() { QVERIFY2(m_home.start(), qPrintable(m_home.lastError)); }
    // Runs before every slot, so each test begins with an empty project of its own.
    void init() { newProject(); }

    void realPagesImportOnceWithTheirFigures() {
        QVX_REQUIRE_SHARED_FIXTURES();
        const QStringList files = ListReportFiles(test::sharedFixture("reports-en")) +
                                  ListReportFiles(test::sharedFixture("reports-ru"));
        // Eleven pages across the English and Russian folders together.
        QCOMPARE(files.size(), 11);
        const ReportImportResult first = importPaths(files);
        QVERIFY2(!first.anyFailed(), qPrintable(first.summary()));
        QCOMPARE(first.imported(), 11);
        QCOMPARE(countRows(), 11);

        // Records are found by the expert name read from the page.
        const QString ma = QStringLiteral("Name='Moving Average'");
        QCOMPARE(valueWhere("AverageProfitTrade", ma).toDouble(), 393.62);
        QCOMPARE(valueWhere("Errors", ma).toLongLong(), 12632072);
        QCOMPARE(valueWhere("DateFrom", ma).toString(), QStringLiteral("2006-07-12"));
        // Settings holds every input as name=value, each ended by CR LF.
        QCOMPARE(
            valueWhere("Settings", ma).toString(),
            QStringLiteral(
                "Lots=0.1\r\nMaximumRisk=0.02\r\nDecreaseFactor=3\r\nMovingPeriod=12\r\nMovingShift=6\r\n"));
        // Each input also gets a column of its own, named Var_ and the input's name.
        QCOMPARE(valueWhere("Var_MovingPeriod", ma).toDouble(), 12.0);
        QCOMPARE(valueWhere("TotalProfit", "Name='NN_5'").toDouble(), -62.62);
        QCOMPARE(valueWhere("SpreadTester", "Name='NN_5'").toString(), QStringLiteral("Текущий (16)"));
        // Column types follow the first value seen.
        QCOMPARE(columnType("Var_Lots"), QStringLiteral("double"));
        QCOMPARE(columnType("Var_UseTickAskBid"), QStringLiteral("bool"));
        QCOMPARE(columnType("Var_Endpoint"), QStringLiteral("varchar(255)"));

        // Charts where the tester left one; pages up to 1024 KiB as blobs.
        QVERIFY(!valueWhere("Screen", ma).isNull());
        QVERIFY(valueWhere("Screen", "Name='Super_30k_dailylevels'").isNull());
        QVERIFY(!valueWhere("Report", ma).isNull());
        QVERIFY(valueWhere("Report", "Name='Cash_Hammer_v2.0~'").isNull());
        QVERIFY(valueWhere("Report", "Name='dimitricolombo V3'").isNull());

        // The copies carry the record's base name; the page keeps its encoding and shows the copy.
        const QString id = valueWhere("id", "Name='NN_5'").toString();
        // The expected text shows the base name: the record id, name, symbol, period, model and
        // both dates turned into dd.MM.yyyy, joined by underscores.
        const QString base =
            ReportBaseName(id, "NN_5", "EURUSD", "H1", "Every tick", "2023-06-19", "2023-06-30");
        QCOMPARE(base, id + QStringLiteral("_NN_5_EURUSD_H1_Every tick_19.06.2023-30.06.2023"));
        const QByteArray copy = readFile(reportsFolder() + base + ".htm");
        // The copied page's image tag points at the copied chart under the base name.
        QVERIFY(copy.contains("<img src=\"" + base.toUtf8() + ".gif\""));
        QVERIFY(
            copy.contains(QByteArray("\xCF\xE0\xF0\xE0\xEC\xE5\xF2\xF0\xFB"))); // "Параметры" in windows-1251
        // The copy differs from the source only where "StrategyTester" in the image source became
        // the base name, so the size difference is the base name's length minus 14.
        QCOMPARE(copy.size() - base.toUtf8().size(),
                 readFile(test::sharedFixture("reports-ru/ru_b1403_NN5_H1.htm")).size() -
                     int(strlen("StrategyTester")));
        // The Report blob holds exactly the bytes of the copy written to the folder.
        QCOMPARE(valueWhere("Report", "Name='NN_5'").toByteArray(), copy);
        QCOMPARE(readFile(reportsFolder() + base + ".gif"),
                 readFile(test::sharedFixture("reports-ru/ru_b1403_NN5_H1.gif")));

        // Taken before the second import, to show that it writes no new files.
        const QStringList filesAfterFirst = reportsFiles();
        const ReportImportResult second = importPaths(files);
        QCOMPARE(second.imported(), 0);
        // Every page is found already stored, so no row or file is added.
        QCOMPARE(second.duplicates(), 11);
        QCOMPARE(countRows(), 11);
        QCOMPARE(reportsFiles(), filesAfterFirst);
    }

    // French, spanish and turkish pages come in with their figures, and the summary names the
    // language of each; with a table that knows english and russian only, the summary lists them as
    // stored with most labels missing.
    void otherLanguagePagesImportFilled() {
        QVX_REQUIRE_SHARED_FIXTURES();
        const QStringList files = ListReportFiles(test::sharedFixture("reports-other"));
        QCOMPARE(files.size(), 3);
        const ReportImportResult result = importPaths(files);
        const QString summary = result.summary();
        QCOMPARE(result.imported(), 3);
        // Each page's summary line names its file and the language it was read in.
        QVERIFY2(summary.contains("fr_b1090_JCSPatterns_H1_bool-bare-LF.htm: read in French"),
                 qPrintable(summary));
        QVERIFY2(summary.contains("es_b1380_swing_15min_no-params-row.htm: read in Spanish"),
                 qPrintable(summary));
        QVERIFY2(summary.contains("tr_b1260_RMI_M30_utf8-bom.htm: read in Turkish"), qPrintable(summary));
        QVERIFY2(!summary.contains("labels not found"), qPrintable(summary));
        QCOMPARE(valueWhere("Symbol", "Name='JCSPatterns'").toString(), QStringLiteral("GBPJPY"));
        QCOMPARE(valueWhere("DateTo", "Name='swing'").toString(), QStringLiteral("2023-06-16"));
        QCOMPARE(valueWhere("Period", "Name='RMI_EA_V7'").toString(), QStringLiteral("M30"));
        QCOMPARE(valueWhere("TotalProfit", "Name='RMI_EA_V7'").toDouble(), 1127.64);
        QCOMPARE(valueWhere("Var_UseGrid", "Name='RMI_EA_V7'").toString(), QStringLiteral("true"));

        const QString settings = app().SettingsFile;
        // Each STRField row keeps only its first two '|'-separated fields, which leaves the label
        // table knowing English and Russian only.
        const auto rows = ReadSection(settings, QStringLiteral("ini"), QStringLiteral("STRField"));
        for (const auto& row : rows)
            WriteIniString(settings, QStringLiteral("STRField"), row.first,
                           row.second.split('|').mid(0, 2).join('|'));
        newProject();
        const ReportImportResult narrow = importPaths(files);
        // The full rows are written back straight after the import, before any check can fail, so
        // later tests see the whole label table.
        for (const auto& row : rows)
            WriteIniString(settings, QStringLiteral("STRField"), row.first, row.second);
        QCOMPARE(narrow.imported(), 3);
        QCOMPARE(narrow.withMostLabelsMissing().size(), 3);
        // Of the French page's 43 labels, 37 are not found with the cut table.
        QVERIFY2(
            narrow.summary().contains("fr_b1090_JCSPatterns_H1_bool-bare-LF.htm: 37 of 43 labels not found"),
            qPrintable(narrow.summary()));
    }

    void passesOverWhatIsNoReport() {
        QTemporaryDir dir;
        // Local fixtures that are broken or not reports, each copied under its own name.
        for (const char* name : {"not_a_report.htm", "empty.htm", "binary.htm", "no_body.htm",
                                 "truncated.htm", "bad_chart.htm", "bad_chart.gif"})
            QVERIFY(QFile::copy(test::localFixture(QStringLiteral("reports/") + name), dir.filePath(name)));
        // The expert name "../../x" goes into the copy's file name and must not carry it out of
        // the folder.
        writeFile(dir.filePath("escape.html"), variantPage("../../x"));
        // The optimization page is added only when the shared fixtures are there, and its checks
        // below are guarded the same way.
        if (!test::sharedFixtures().isEmpty())
            QVERIFY(QFile::copy(test::sharedFixture("optimization/en_b1340_reverse-4w_D1_optimization.htm"),
                                dir.filePath("opt.htm")));
        const ReportImportResult result = importPaths(ListReportFiles(dir.path()));
        QVERIFY2(!result.anyFailed(), qPrintable(result.summary()));
        QCOMPARE(result.imported(), 3); // truncated, bad_chart, escape
        // The four are not_a_report, empty, binary and no_body; opt.htm is counted apart, as an
        // optimization page.
        QCOMPARE(result.notReports(), 4);
        // An optimization page met on the way goes to the optimization table.
        if (!test::sharedFixtures().isEmpty()) {
            QCOMPARE(result.optimizationPages(), 1);
            QVERIFY2(result.summary().contains("Optimization pages: 1, passes stored: 92"),
                     qPrintable(result.summary()));
            SqliteDb db(app().ProjectFile);
            auto st = db.prepare(QStringLiteral("select count(*) from dataopt where Name='reverse-4w'"));
            QVERIFY(st.step());
            // All 92 passes of that page are rows in dataopt.
            QCOMPARE(st.int64(0), 92);
        }
        QVERIFY(result.summary().contains("no_body.htm: the page has no body"));

        // A chart that is not a GIF is not stored; the summary says so.
        QVERIFY(valueWhere("Screen", "Name='Bad Chart'").isNull());
        QVERIFY(result.summary().contains("bad_chart.gif is not a GIF picture"));
        // The truncated page is stored, flagged for its missing labels.
        QCOMPARE(result.withMostLabelsMissing().size(), 1);
        QVERIFY(result.withMostLabelsMissing().first().file.endsWith("truncated.htm"));

        // A name made to leave the folder stays inside it.
        QStringList copies = reportsFiles();
        // The optimization page's copy (Opt_...) is the optimization import's.
        copies.removeIf([](const QString& f) { return f.startsWith(QLatin1String("Opt_")); });
        QCOMPARE(copies.size(), 3); // three pages, none with a chart to copy
        // Each copy's folder resolves to the Reports folder itself.
        for (const QString& f : copies)
            QVERIFY2(QFileInfo(reportsFolder() + f).absolutePath() == QDir(reportsFolder()).absolutePath(),
                     qPrintable(f));
        // The slashes of "../../x" show up as underscores in the copy's name.
        QVERIFY(std::any_of(copies.begin(), copies.end(),
                            [](const QString& f) { return f.contains("_.._.._x_"); }));
        // Nothing is written at the spot the raw name would have reached.
        QVERIFY(!QFileInfo::exists(app().UserDir + "x_GBPUSD_H1_Control points_01.01.2013-31.12.2013.htm"));
    }

    void newColumnsAndTheirTypes() {
        QTemporaryDir dir;
        // The first values decide the types: true gives bool, 0.1 gives double, and abc gives
        // varchar(255).
        writeFile(dir.filePath("a.htm"), variantPage("Typed", "Flag=true; Lots=0.1; Text=abc; "));
        QCOMPARE(importPaths({dir.filePath("a.htm")}).imported(), 1);
        QCOMPARE(columnType("Var_Flag"), QStringLiteral("bool"));
        QCOMPARE(columnType("Var_Lots"), QStringLiteral("double"));
        QCOMPARE(columnType("Var_Text"), QStringLiteral("varchar(255)"));

        // The same input under another letter case is the same column (SQLite names ignore case):
        // no error, no new column, and the value goes into the column the table has.
        writeFile(dir.filePath("b.htm"), variantPage("Typed", "flag=false; Lots=0.2; Text=1; "));
        // b2 spells lots and TEXT in other cases; c spells FLAG in capitals and leaves Text out.
        writeFile(dir.filePath("b2.htm"), variantPage("Typed", "flag=false; lots=0.25; TEXT=2; "));
        writeFile(dir.filePath("c.htm"), variantPage("Typed", "FLAG=true; Lots=0.3; "));
        {
            test::DbErrorRecorder errors;
            const ReportImportResult result =
                importPaths({dir.filePath("b.htm"), dir.filePath("b2.htm"), dir.filePath("c.htm")});
            QCOMPARE(result.imported(), 3);
            // No database error may be recorded while the three pages are imported.
            QCOMPARE(errors.errors, QStringList());
            QVERIFY2(!result.summary().contains("column"), qPrintable(result.summary()));
        }
        // Each row is found by its distinct Lots value. The value spelled TEXT=2 lands in the
        // existing Var_Text column.
        QCOMPARE(valueWhere("Var_Flag", "Var_Lots=0.2").toString(), QStringLiteral("false"));
        QCOMPARE(valueWhere("Var_Text", "Var_Lots=0.25").toString(), QStringLiteral("2"));
        QCOMPARE(valueWhere("Var_Flag", "Var_Lots=0.3").toString(), QStringLiteral("true"));
        // Four rows: a, b, b2 and c.
        QCOMPARE(countRows(), 4);
        QStringList names, types;
        GetTableFields(names, types, QStringLiteral("datarep"));
        names.removeIf([](const QString& n) { return !n.startsWith(QLatin1String("Var_")); });
        // Still exactly three input columns, spelled as they were first made.
        QCOMPARE(names, (QStringList{"Var_Flag", "Var_Lots", "Var_Text"}));
        // Imported again, the pages spelled either way are found stored.
        QCOMPARE(importPaths({dir.filePath("b2.htm"), dir.filePath("c.htm")}).duplicates(), 2);
    }

    void pageBlobSizeRule_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("allReports");
        QTest::addColumn<bool>("stored");
        // A page of exactly 1 MiB is stored as a blob and one byte more is not, unless AllReports
        // is on.
        QTest::newRow("exactly 1 MiB") << 1024 * 1024 << false << true;
        QTest::newRow("1 MiB + 1") << 1024 * 1024 + 1 << false << false;
        QTest::newRow("1 MiB + 1, all reports") << 1024 * 1024 + 1 << true << true;
    }
    void pageBlobSizeRule() {
        QFETCH(int, size);
        QFETCH(bool, allReports);
        QFETCH(bool, stored);
        // Written to the project file before the import.
        WriteIniBool(app().ProjectFile, "Main", "AllReports", allReports);
        // Without an <img> tag the copy is byte for byte the page, so its size is known.
        QByteArray page = variantPage("Sized");
        // Without the image tag, there is no chart to copy and no source to rewrite.
        page.replace("<IMG SRC=\"StrategyTester.gif\"", "<span title=\"x\"");
        page += "<!--";
        // Pads with an HTML comment. The 3 is the length of "-->", so the page comes out at
        // exactly size bytes.
        page += QByteArray(size - page.size() - 3, 'x');
        page += "-->";
        QCOMPARE(page.size(), size);
        QTemporaryDir dir;
        writeFile(dir.filePath("sized.htm"), page);
        const ReportImportResult result = importPaths({dir.filePath("sized.htm")});
        QCOMPARE(result.imported(), 1);
        QCOMPARE(!valueWhere("Report", "Name='Sized'").isNull(), stored);
        // The default of -1 would show that the key is absent; the project holds 1024 under
        // Reports.
        QCOMPARE(ReadIniInteger(app().ProjectFile, "Reports", "MaxFileSize", -1), 1024);
    }

    void progressAndCancel() {
        QTemporaryDir dir;
        for (int i = 0; i < 3; ++i)
            writeFile(dir.filePath(QStringLiteral("r%1.htm").arg(i)),
                      variantPage(QStringLiteral("E%1").arg(i)));
        QList<int> percents;
        ReportImportResult all =
            importPaths(ListReportFiles(dir.path()), {[&](int p) { percents << p; }, {}});
        QCOMPARE(percents, QList<int>({33, 66, 100}));
        QCOMPARE(all.imported(), 3);

        newProject();
        int asked = 0;
        const ReportImportResult cut =
            importPaths(ListReportFiles(dir.path()), {{}, [&] { return ++asked > 1; }});
        QVERIFY(cut.cancelled);
        QCOMPARE(cut.filesSeen(), 1);
        QCOMPARE(countRows(), 1);
        QVERIFY(cut.summary().contains("Cancelled after 1 of 3 files."));
    }

    // Pages are prepared ahead of the writes on a thread of their own: they still come in the
    // order of the list, a file gone since it was listed is passed over, and a read-ahead left
    // with pages unasked for ends without waiting for them to be taken.
    void readAheadKeepsTheListOrder() {
        QTemporaryDir dir;
        QStringList files;
        for (int i = 0; i < 12; ++i) {
            files.append(dir.filePath(QStringLiteral("r%1.htm").arg(i)));
            // Zero-padded names such as Ahead00 and Ahead11 let the stored order be compared as
            // text.
            writeFile(files.last(), variantPage(QStringLiteral("Ahead%1").arg(i, 2, 10, QLatin1Char('0'))));
        }
        const QString gone = dir.filePath(QStringLiteral("gone.htm"));
        // This file is put in the list but never written.
        files.insert(5, gone);
        const ReportParser parser = ReportParser::fromSettings(app().SettingsFile);
        const TradeTypeWords words = TradeTypeWords::fromSettings(app().SettingsFile);
        {
            ReportReadAhead ahead(files, parser, words);
            for (const QString& file : std::as_const(files)) {
                // Pages come back in list order; the missing file comes back with listed false.
                const PreparedReport prepared = ahead.takeNext();
                QCOMPARE(prepared.path, file);
                QCOMPARE(prepared.listed, file != gone);
                if (file != gone) QVERIFY(prepared.page.ok && prepared.parsed.found());
            }
        }
        { ReportReadAhead unasked(files, parser, words); }

        QCOMPARE(importPaths(files).imported(), 12);
        SqliteDb db(app().ProjectFile);
        // Ids follow the insert order, so this is the order in which the records were written.
        auto names = db.prepare(QStringLiteral("select Name from datarep order by id"));
        QStringList stored;
        while (names.step())
            stored.append(names.text(0));
        QStringList expected;
        for (int i = 0; i < 12; ++i)
            expected.append(QStringLiteral("Ahead%1").arg(i, 2, 10, QLatin1Char('0')));
        QCOMPARE(stored, expected);
    }

    void unreadableFileEndsTheImport() {
        QTemporaryDir dir;
        writeFile(dir.filePath("a.htm"), variantPage("First"));
        QVERIFY(QDir(dir.path()).mkdir("broken.htm")); // exists, but cannot be read as a file
        writeFile(dir.filePath("c.htm"), variantPage("Third"));
        const ReportImportResult result =
            importPaths({dir.filePath("a.htm"), dir.filePath("broken.htm"), dir.filePath("c.htm")});
        // The import stops at the unreadable entry, so c.htm is never read and only a.htm is
        // stored.
        QVERIFY(result.stopped);
        QCOMPARE(result.failures(), 1);
        QCOMPARE(result.files.last().file, dir.filePath("broken.htm"));
        QVERIFY(result.summary().contains(dir.filePath("broken.htm")));
        QCOMPARE(countRows(), 1);
    }

    // A copy that cannot be written leaves no record behind, so a later import stores the report.
    void failedCopyStoresNothing() {
        QTemporaryDir dir;
        writeFile(dir.filePath("a.htm"), variantPage("Whole"));
        QVERIFY(QFile::copy(test::localFixture("reports/en_super_model.gif"), dir.filePath("a.gif")));
        // A plain file at the Reports path keeps the page copies from being written.
        QVERIFY(QDir(reportsFolder()).removeRecursively());
        writeFile(app().projectFolder() + "/Reports", "in the way");
        ReportImportResult result;
        {
            ReportImporter importer(ProjectPaths::current(), app().SettingsFile);
            result = importer.importFiles({dir.filePath("a.htm")});
        }
        QVERIFY(result.stopped);
        QCOMPARE(result.failures(), 1);
        QVERIFY(result.files.first().detail.startsWith("cannot write"));
        QCOMPARE(countRows(), 0);

        // With the blocking file removed, the same page imports with both chart and page blob.
        QVERIFY(QFile::remove(app().projectFolder() + "/Reports"));
        const ReportImportResult again = importPaths({dir.filePath("a.htm")});
        QCOMPARE(again.imported(), 1);
        QVERIFY(!valueWhere("Screen", "Name='Whole'").isNull());
        QVERIFY(!valueWhere("Report", "Name='Whole'").isNull());
    }

    // A record that is not stored leaves no column behind: its columns are part of its savepoint.
    void failedImportAddsNoColumn() {
        QTemporaryDir dir;
        // Both inputs are new, so their columns would be created during this import.
        writeFile(dir.filePath("a.htm"), variantPage("Fresh", "Fresh=1; Other=x; "));
        QVERIFY(QDir(reportsFolder()).removeRecursively());
        writeFile(app().projectFolder() + "/Reports", "in the way");
        const ReportImportResult result = importPaths({dir.filePath("a.htm")});
        QCOMPARE(result.failures(), 1);
        QCOMPARE(columnType("Var_Fresh"), QStringLiteral("<no column>"));
        QCOMPARE(columnType("Var_Other"), QStringLiteral("<no column>"));
        QVERIFY(QFile::remove(app().projectFolder() + "/Reports"));
        QCOMPARE(importPaths({dir.filePath("a.htm")}).imported(), 1);
        // The value 1 makes Var_Fresh a double column.
        QCOMPARE(columnType("Var_Fresh"), QStringLiteral("double"));
    }

    // SQLite allows 2000 columns. A page with more inputs than fit is stored with the ones that do
    // (all of them in Settings), and a project at the limit goes on importing.
    void columnLimit() {
        QStringList inputs;
        // 2100 inputs, In0 to In2099, more than the table can take as columns.
        for (int i = 0; i < 2100; ++i)
            inputs.append(QStringLiteral("In%1=%1").arg(i));
        QTemporaryDir dir;
        writeFile(dir.filePath("many.htm"), variantPage("Many", inputs.join("; ") + "; "));
        ReportImportResult result = importPaths({dir.filePath("many.htm")});
        QCOMPARE(result.imported(), 1);
        QStringList names, types;
        GetTableFields(names, types, QStringLiteral("datarep"));
        QCOMPARE(names.size(), 2000);
        // Columns left for inputs after the fixed and trade-figure ones. The first fitted inputs
        // get them, so Var_In(fitted - 1) holds fitted - 1, and the other 2100 - fitted are named
        // in the summary.
        const int fitted = 2000 - int(fixedReportColumns().size()) - int(tradeFigureColumns().size());
        QVERIFY2(result.summary().contains(
                     QStringLiteral("%1 inputs have no column of their own").arg(2100 - fitted)),
                 qPrintable(result.summary().left(2000)));
        QCOMPARE(valueWhere(QStringLiteral("Var_In%1").arg(fitted - 1), "Name='Many'").toDouble(),
                 fitted - 1.0);
        // Settings still holds every input, the last one included.
        QVERIFY(valueWhere("Settings", "Name='Many'").toString().endsWith("In2099=2099\r\n"));

        // At the limit: a page with new inputs is stored, one with known inputs fills them.
        writeFile(dir.filePath("new.htm"), variantPage("Later", "Brand=1; In5=6; "));
        // Brand is new and finds no column left, while In5 fills its existing column.
        result = importPaths({dir.filePath("new.htm")});
        QCOMPARE(result.imported(), 1);
        QVERIFY(result.summary().contains("1 inputs have no column of their own"));
        QVERIFY(result.summary().contains("Var_Brand"));
        QCOMPARE(valueWhere("Var_In5", "Name='Later'").toDouble(), 6.0);
        // Settings lists only this page's own inputs.
        QCOMPARE(valueWhere("Settings", "Name='Later'").toString(), QStringLiteral("Brand=1\r\nIn5=6\r\n"));
        // Both are found again as duplicates.
        QCOMPARE(importPaths({dir.filePath("many.htm"), dir.filePath("new.htm")}).duplicates(), 2);
    }

    // What the database says it stored is checked: a row dropped by a trigger is a failure, and
    // its copies are removed.
    void recordTheDatabaseIgnoresIsNotImported() {
        // RAISE(IGNORE) skips the insert for the name Dropped without any error, so only a check
        // of what was stored can catch it.
        SqliteDb(app().ProjectFile)
            .exec("CREATE TRIGGER drop_some BEFORE INSERT ON datarep WHEN NEW.Name = 'Dropped' "
                  "BEGIN SELECT RAISE(IGNORE); END");
        QTemporaryDir dir;
        writeFile(dir.filePath("a.htm"), variantPage("Kept"));
        writeFile(dir.filePath("b.htm"), variantPage("Dropped"));
        test::DbErrorRecorder errors;
        const ReportImportResult result = importPaths({dir.filePath("a.htm"), dir.filePath("b.htm")});
        QCOMPARE(result.imported(), 1);
        QCOMPARE(result.failures(), 1);
        QVERIFY2(result.files[1].detail.contains("did not take the record"),
                 qPrintable(result.files[1].detail));
        QCOMPARE(countRows(), 1);
        // Only Kept's page copy remains; Dropped's copy is removed.
        QCOMPARE(reportsFiles().size(), 1);
        QVERIFY(valueWhere("Report", "Name='Kept'").toByteArray().size() > 0);
    }

    // A NUL byte in a value is stored as it is, not taken for the end of a statement.
    void nulByteInAValue() {
        QTemporaryDir dir;
        QByteArray page = variantPage("Nul", "Text=a");
        // Puts NUL, b, ';' and a space after "Text=a", whose length is 6. The explicit length of 4
        // keeps the literal from ending at the NUL.
        page.insert(page.indexOf("Text=a") + 6, QByteArray("\0b; ", 4));
        writeFile(dir.filePath("nul.htm"), page);
        const ReportImportResult result = importPaths({dir.filePath("nul.htm")});
        QVERIFY2(result.imported() == 1, qPrintable(result.summary()));
        QCOMPARE(countRows(), 1);
    }

    // Only regular files are read: a pipe would wait for a writer for ever. Pipes and links that
    // lead nowhere are counted and named, not dropped without a word.
    void pipesAndBrokenLinksAreNamed() {
        QTemporaryDir dir;
        writeFile(dir.filePath("a.htm"), variantPage("Regular"));
        // Makes a named pipe, readable and writable by its owner, with a report's file name.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe.htm")).constData(), 0600), 0);
        // A link that points at itself.
        QVERIFY(QFile::link(dir.filePath("loop.htm"), dir.filePath("loop.htm")));
        // A link to a path that does not exist.
        QVERIFY(QFile::link(dir.filePath("missing"), dir.filePath("dangling.htm")));
        const ReportImportResult result = importPaths(ListReportFiles(dir.path()));
        QCOMPARE(result.imported(), 1);
        // The pipe and the two links; only a.htm is a regular file.
        QCOMPARE(result.notReports(), 3);
        const QString summary = result.summary();
        QVERIFY2(summary.contains("pipe.htm: not a regular file"), qPrintable(summary));
        QVERIFY2(summary.contains("loop.htm: a symbolic link that leads nowhere"), qPrintable(summary));
        QVERIFY2(summary.contains("dangling.htm: a symbolic link that leads nowhere"), qPrintable(summary));
    }

    void largePage() {
        QTemporaryDir dir;
        QByteArray page = variantPage("Huge");
        // A trade row, appended until the page reaches 50 MiB; the reserve above avoids growing
        // the buffer over and over.
        const QByteArray row = "<tr align=right><td>1</td><td class=msdate>2013.01.02 10:00</td><td>buy</td>"
                               "<td>1</td><td class=mspt>0.10</td><td>1.30000</td></tr>\r\n";
        page.reserve(51 * 1024 * 1024);
        while (page.size() < 50 * 1024 * 1024)
            page += row;
        writeFile(dir.filePath("huge.htm"), page);
        QVERIFY(QFile::copy(test::localFixture("reports/en_super_model.gif"), dir.filePath("huge.gif")));
        // Freed before the import, so the test does not hold its own copy of the page meanwhile.
        page.clear();
        const ReportImportResult result = importPaths({dir.filePath("huge.htm")});
        QCOMPARE(result.imported(), 1);
        // Too large for a page blob, yet the chart is stored and the figures are still read.
        QVERIFY(valueWhere("Report", "Name='Huge'").isNull());
        QVERIFY(!valueWhere("Screen", "Name='Huge'").isNull());
        QCOMPARE(valueWhere("TotalProfit", "Name='Huge'").toDouble(), 1234.56);
    }

    // A page whose one input holds 16 MB: the import holds the value once in each form it needs,
    // not copy upon copy. Measured as the rise of the peak resident memory of a child process; the
    // bound is generous (SQLite builds the row with the value and Settings in it, about 6 times
    // the page in all), the copies of the value in every step passed 13 times.
    void hugeInputValueImportsWithinAFewTimesThePage() {
        QTemporaryDir dir;
        const qsizetype valueSize = 16 * 1024 * 1024;
        // 16 MiB of 'x', quoted as the Big input's value.
        const QByteArray value(valueSize, 'x');
        writeFile(
            dir.filePath("huge_input.htm"),
            variantPage("HugeInput", QStringLiteral("Big=\"%1\"; Lots=0.1; ").arg(QLatin1String(value))));
        const double pageKiB = double(QFileInfo(dir.filePath("huge_input.htm")).size()) / 1024.0;

        // A negative rise means the import in the child did not store the page.
        const double rise = test::peakMemoryRiseInChildKiB(
            [&] { return importPaths({dir.filePath("huge_input.htm")}).imported() == 1; });
        QVERIFY2(rise >= 0, "the page was not imported");
        std::printf("peak memory rose by %.1f times the page\n", rise / pageKiB);
        // The bound is checked only where kMemoryFiguresHold is set; the ratio is printed either
        // way.
        if (test::kMemoryFiguresHold)
            QVERIFY2(rise / pageKiB <= 10.0, "the import took more than 10 times the page's size");
        // Stored whole, in its column and in Settings.
        QCOMPARE(valueWhere("Var_Big", "Name='HugeInput'").toString(), QString::fromLatin1(value));
        // The quotes around the value are gone in both the column and Settings.
        QCOMPARE(valueWhere("Settings", "Name='HugeInput'").toString(),
                 QStringLiteral("Big=%1\r\nLots=0.1\r\n").arg(QLatin1String(value)));
    }

    void commandLine() {
        const QString bin = qEnvironmentVariable("QUORVEX_BIN");
        if (bin.isEmpty()) QSKIP("QUORVEX_BIN is not set (run through ctest)");
        QTemporaryDir home;
        QTemporaryDir pages;
        writeFile(pages.filePath("one.htm"), variantPage("Cli One"));
        writeFile(pages.filePath("two.htm"), variantPage("Cli Two"));
        QVERIFY(QFile::copy(test::localFixture("reports/not_a_report.htm"), pages.filePath("notes.htm")));
        QStringList paths{pages.path()};
        int expected = 2;
        if (!test::sharedFixtures().isEmpty()) {
            paths << test::sharedFixture("reports-en") << test::sharedFixture("reports-ru");
            expected += 11;
        }
        // Waits up to 120 seconds, returning -1 if the run does not finish. Standard output and
        // standard error are joined so that the checks see both.
        auto run = [&](const QStringList& args, QString& out) {
            QProcess p;
            p.start(bin, args);
            if (!p.waitForFinished(120000)) return -1;
            out = QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
            return p.exitCode();
        };
        const QStringList base{"import-reports", "--project", "Cli", "--home", home.path()};
        QString out;
        // The total is the two made pages plus the 11 shared ones when present; notes.htm is
        // counted as not a report.
        QCOMPARE(run(base + paths, out), 0);
        QVERIFY2(out.contains(QStringLiteral("Reports imported: %1\n").arg(expected)), qPrintable(out));
        QVERIFY2(out.contains("Not reports: 1\n  notes.htm: not a Strategy Tester report"), qPrintable(out));
        QVERIFY(out.contains("Failures: 0"));

        // Run again over the same paths, every report is a duplicate.
        QCOMPARE(run(base + paths, out), 0);
        QVERIFY2(out.contains("Reports imported: 0\n"), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("Duplicates skipped: %1\n").arg(expected)), qPrintable(out));

        // A failure gives exit status 1 and names the file.
        const QString userDir = QDir(home.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).value(0);
        const QString reports = home.path() + "/" + userDir + "/Cli/Reports";
        QVERIFY(QDir(reports).removeRecursively());
        // A file in place of the Reports folder makes the page copy fail.
        writeFile(reports, "in the way");
        writeFile(pages.filePath("three.htm"), variantPage("Cli Three"));
        QCOMPARE(run(base + QStringList{pages.filePath("three.htm")}, out), 1);
        QVERIFY2(out.contains("Failures: 1") && out.contains("three.htm: cannot write"), qPrintable(out));

        // A missing file and a project name with "../" each end with status 2, and no project file
        // is made outside the home.
        QCOMPARE(run(base + QStringList{pages.filePath("missing.htm")}, out), 2);
        QCOMPARE(run({"import-reports", "--project", "../evil", "--home", home.path(), pages.path()}, out),
                 2);
        QVERIFY(!QFileInfo::exists(home.path() + "/evil.prj"));
        // Help exits with status 0 and shows the import-reports usage.
        QCOMPARE(run({"--help"}, out), 0);
        QVERIFY(out.contains("import-reports --project NAME"));
    }
};

QTEST_GUILESS_MAIN(ReportImportTest)
#include "tst_report_import.moc"
