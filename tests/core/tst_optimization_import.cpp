/*
 * Tests the import of pasted optimization passes: parseOptimizationLine splits one tab-separated
 * line into results and inputs, and GetData stores the passes of a run into dataopt of the current
 * project. GetData adds a Var_ column per input, skips passes whose inputs were already stored for
 * the same run, reports progress and can be cancelled, and writes a windows-1251 copy into Reports
 * that is recorded in the files table. The helpers row, runInfo and query build the pasted text
 * and the run and read rows back. m_home is started once, and init creates a fresh project named
 * after each test function, so every slot starts with an empty dataopt. Further slots cover
 * StoredInputsIndex, saving and loading OptimizationRunInfo, and the import-optimization verb of
 * the program named by QUORVEX_BIN.
 */
#include "CoreTestSupport.h"

#include "core/base/AppState.h"
#include "core/db/Sqlite.h"
#include "core/optimization/OptimizationImport.h"
#include "core/optimization/StoredInputsIndex.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace qvx;

namespace {

// The result cells are pass, profit and five fixed values. "1 000" and "12.5%" show up stored as
// 1000.0 and 12.5 in importsStoresColumnsAndCopy. The inputs follow as further tab-separated
// cells.
QString row(const QString& pass, const QString& profit, const QStringList& inputs) {
    QStringList cells = {pass,
                         profit,
                         QStringLiteral("10"),
                         QStringLiteral("1.5"),
                         QStringLiteral("3.2"),
                         QStringLiteral("1 000"),
                         QStringLiteral("12.5%")};
    cells += inputs;
    return cells.join(QLatin1Char('\t'));
}

// The database is opened read-only, and every cell comes back as text, with a null cell as the
// word NULL, so whole rows can be compared with QCOMPARE.
QList<QStringList> query(const QString& file, const QString& sql) {
    QList<QStringList> rows;
    SqliteDb db(file, SqliteDb::Mode::ReadOnly);
    auto st = db.prepare(sql);
    while (st.step()) {
        QStringList r;
        for (int i = 0; i < st.columnCount(); ++i)
            r.append(st.isNull(i) ? QStringLiteral("NULL") : st.text(i));
        rows.append(r);
    }
    return rows;
}

// periodIndex 4 and modelIndex 2 read back as "H1" and "Open prices only" in the stored rows and
// in settingsRoundTrip. Deposit is not set here, yet stored rows show 10000.0.
OptimizationRunInfo runInfo() {
    OptimizationRunInfo run;
    run.symbol = QStringLiteral("GBPUSD");
    run.periodIndex = 4;
    run.modelIndex = 2;
    run.dateFrom = QDate(2024, 1, 2);
    run.dateTo = QDate(2024, 3, 4);
    run.name = QStringLiteral("MyEA");
    run.comment = QStringLiteral("first run");
    return run;
}

} // namespace

class OptimizationImportTest : public QObject {
    Q_OBJECT
    test::TempHome m_home;

private slots:
    void initTestCase() { QVERIFY(m_home.start()); }
    // Each slot gets its own project, for example opt_columnLimit, so no rows or Var_ columns
    // carry over between slots.
    void init() { test::createProject(QStringLiteral("opt_%1").arg(QTest::currentTestFunction())); }

    void parsesCells_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("results");
        QTest::addColumn<QStringList>("inputs");
        // In "full", " 1 000.5" loses its spaces and "12.5%" its percent sign. "b = x y" becomes
        // "b=xy", and "junk", which has no '=', gives no input.
        QTest::newRow("full") << "1\t 1 000.5\t10\t1.5\t3\t20\t12.5%\ta=1\tb = x y\tjunk"
                              << QStringList{"1", "1000.5", "10", "1.5", "3", "20", "12.5"}
                              << QStringList{"a=1", "b=xy"};
        QTest::newRow("seven cells") << "2\t5\t6\t7\t8\t9\t10"
                                     << QStringList{"2", "5", "6", "7", "8", "9", "10"} << QStringList{};
        // A line with only two cells takes cells three to seven from the previous line.
        QTest::newRow("short line keeps previous")
            << "3\t4" << QStringList{"3", "4", "p3", "p4", "p5", "p6", "p7"} << QStringList{};
    }

    void parsesCells() {
        QFETCH(QString, line);
        QFETCH(QStringList, results);
        QFETCH(QStringList, inputs);
        OptimizationLine previous;
        // The previous line is filled with p1 to p7, so any result taken from it shows by name.
        for (int i = 0; i < 7; ++i)
            previous.results[i] = QStringLiteral("p%1").arg(i + 1);
        const OptimizationLine parsed = parseOptimizationLine(line, &previous);
        QStringList got;
        for (const QString& r : parsed.results)
            got.append(r);
        QCOMPARE(got, results);
        QCOMPARE(parsed.inputs, inputs);
    }

    void importsStoresColumnsAndCopy() {
        const ProjectPaths p = ProjectPaths::current();
        QList<int> progress;
        QStringList lines;
        for (int i = 0; i < 10; ++i)
            lines.append(row(QString::number(i + 1), QString::number(100 + i),
                             {QStringLiteral("Lots=0.%1").arg(i + 1), QStringLiteral("Stop Loss=50"),
                              QStringLiteral("Лот=1")}));
        lines.append(
            row(QStringLiteral("11"), QStringLiteral("999"),
                {QStringLiteral("Lots=0.1"), QStringLiteral("Stop Loss=50"), QStringLiteral("Лот=1")}));
        // In every call in this file the fourth argument equals the number of rows already in
        // dataopt: 0 here, then 10 after ten stored. The last argument gives a progress callback
        // and no cancel callback.
        const auto result = GetData(p, runInfo(), lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"),
                                    0, {[&](int percent) { progress.append(percent); }, {}});
        QCOMPARE(result.lines, 11);
        QCOMPARE(result.stored, 10);
        QCOMPARE(result.duplicates, 1); // same inputs as the first line, whatever the results
        // Eleven lines give eleven progress reports, from 0 to 100 in steps of 10.
        QCOMPARE(progress, (QList<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));

        const auto rows =
            query(p.file, QStringLiteral("select Name,Symbol,Period,DateFrom,DateTo,Model,Deposit,"
                                         "Iteration,TotalProfit,MaxDrawdown,MaxDrawdownPerc,Comment,"
                                         "Settings,Var_Lots,Var_StopLoss,Var_Lot,typeof(Var_Lots),"
                                         "Selected from dataopt order by id"));
        QCOMPARE(rows.size(), 10);
        // Settings holds the inputs joined with CR LF, with the space gone from "Stop Loss".
        // Integer inputs are stored as reals, so 50 reads back as 50.0. Selected stays NULL.
        QCOMPARE(rows[0],
                 (QStringList{"MyEA", "GBPUSD", "H1", "2024-01-02", "2024-03-04", "Open prices only",
                              "10000.0", "1", "100.0", "1000.0", "12.5", "first run",
                              "Lots=0.1\r\nStopLoss=50\r\nЛот=1\r\n", "0.1", "50.0", "1.0", "real", "NULL"}));
        QStringList names, types;
        GetTableFields(p.file, QStringLiteral("dataopt"), names, types);
        // Spaces are removed from pasted lines, names included.
        QCOMPARE(names.mid(21), (QStringList{"Var_Lots", "Var_StopLoss", "Var_Lot"}));
        QCOMPARE(types.mid(21), QStringList(3, QStringLiteral("double")));

        // The stored copy: windows-1251, CR LF, recorded in the files table.
        QVERIFY(!result.copyFile.isEmpty());
        // The copy name carries name, symbol, period, both dates as ddMMyyyy (2024-01-02 gives
        // 02012024) and the comment.
        QVERIFY(QFileInfo(result.copyFile)
                    .fileName()
                    .startsWith(QStringLiteral("Opt_1_MyEA_GBPUSD_H1_02012024-04032024_first run_")));
        QFile copy(result.copyFile);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        const QByteArray bytes = copy.readAll();
        QVERIFY(bytes.contains("\r\n"));
        QVERIFY(bytes.contains("\xcb\xee\xf2=1")); // "Лот" in windows-1251
        // The C++ escapes leave single backslashes in SQL, so the match is on the text \Reports\.
        QCOMPARE(query(p.file, QStringLiteral("select count(*) from files where Path='\\Reports\\'"))
                     .first()
                     .first(),
                 QStringLiteral("1"));

        // A second paste of the same passes stores nothing new.
        const auto again = GetData(p, runInfo(), lines.join(QLatin1Char('\n')), 10);
        QCOMPARE(again.stored, 0);
        QCOMPARE(again.duplicates, 11);
    }

    void rowsWithoutInputsAndSingleLine() {
        const ProjectPaths p = ProjectPaths::current();
        QList<int> progress;
        // A single line sends only the final progress report, 100.
        const auto result = GetData(p, runInfo(), row(QStringLiteral("1"), QStringLiteral("5"), {}), 0,
                                    {[&](int percent) { progress.append(percent); }, {}});
        QCOMPARE(result.stored, 1);
        QCOMPARE(progress, QList<int>{100});
        QVERIFY(!result.copyFile.isEmpty());
        // Another pass and profit with no inputs at all is still a duplicate, since the empty
        // input list of the run is already stored.
        const auto second = GetData(p, runInfo(), row(QStringLiteral("2"), QStringLiteral("6"), {}), 1);
        QCOMPARE(second.duplicates, 1);
    }

    void sameInputsOfAnotherRunAreNew() {
        const ProjectPaths p = ProjectPaths::current();
        const QString paste = row(QStringLiteral("1"), QStringLiteral("5"), {QStringLiteral("a=1")}) +
                              QLatin1Char('\n') +
                              row(QStringLiteral("2"), QStringLiteral("7"), {QStringLiteral("a=1")});
        OptimizationRunInfo eurusd = runInfo();
        // The second line repeats a=1 of the first, so only one pass is stored.
        const auto first = GetData(p, eurusd, paste, 0);
        QCOMPARE(first.stored, 1); // the same inputs twice in one paste stay duplicates
        QCOMPARE(first.duplicates, 1);
        OptimizationRunInfo gbpusd = runInfo();
        gbpusd.symbol = QStringLiteral("EURJPY");
        // Another symbol makes another run, so the same inputs are new again; again only one of
        // the two lines is stored.
        QCOMPARE(GetData(p, gbpusd, paste, 1).stored, 1);
        gbpusd.deposit = QStringLiteral("10000.0"); // the same deposit written another way is the same run
        // With this deposit both lines match the EURJPY row just stored, so dataopt ends with two
        // rows.
        QCOMPARE(GetData(p, gbpusd, paste, 2).duplicates, 2);
        QCOMPARE(query(p.file, QStringLiteral("select count(*) from dataopt")).first().first(),
                 QStringLiteral("2"));
    }

    // What the duplicate rule looks hashes up in: every row of a hash is found once, lowest id first,
    // whatever order the rows came in and however many merges of recent entries they crossed.
    void storedInputsIndexFindsEveryRowOfAHash() {
        StoredInputsIndex index;
        // Ids 1000 down to 1 are added under hash id % 7, then ids 1 to 300 are added again.
        for (qint64 id = 1000; id >= 1; --id)
            index.add(quint64(id % 7), id);
        for (qint64 id = 1; id <= 300; ++id) // read again: still one entry per row
            index.add(quint64(id % 7), id);
        QList<qint64> expected;
        // Hash 3 holds 3, 10, … 997: (997 − 3) / 7 + 1 = 143 ids in rising order, each once. Hash
        // 7 is never used, because id % 7 lies in 0 to 6.
        for (qint64 id = 3; id <= 1000; id += 7)
            expected.append(id);
        QCOMPARE(index.idsOf(3), expected);
        QVERIFY(index.idsOf(7).isEmpty());
    }

    // An input spelled in another letter case than its column is that column (SQLite names ignore
    // case): its value is stored, nothing is reported, no pass loses an input.
    void inputsInAnotherLetterCase() {
        const ProjectPaths p = ProjectPaths::current();
        const auto first = GetData(p, runInfo(),
                                   row("1", "5", {"TakeProfit=10", "Lots=0.1"}) + "\n" +
                                       row("2", "6", {"TakeProfit=20", "Lots=0.2"}),
                                   0);
        QCOMPARE(first.stored, 2);
        test::DbErrorRecorder errors;
        OptimizationRunInfo other = runInfo();
        other.symbol = QStringLiteral("EURJPY");
        // The other symbol keeps these passes from being duplicates. TakeProfit and Lots in other
        // cases fill the existing columns, and New and new share one new column.
        const auto second = GetData(p, other,
                                    row("1", "5", {"takeProfit=30", "LOTS=0.3", "New=1"}) + "\n" +
                                        row("2", "6", {"TAKEPROFIT=40", "lots=0.4", "new=2"}),
                                    2);
        QCOMPARE(second.stored, 2);
        QCOMPARE(second.errors, QStringList());
        QCOMPARE(errors.errors, QStringList());
        // The earlier rows read NULL for Var_New, the column added later.
        QCOMPARE(query(p.file, "select Var_TakeProfit, Var_Lots, Var_New from dataopt order by id"),
                 (QList<QStringList>{{"10.0", "0.1", "NULL"},
                                     {"20.0", "0.2", "NULL"},
                                     {"30.0", "0.3", "1.0"},
                                     {"40.0", "0.4", "2.0"}}));
        QStringList names, types;
        GetTableFields(p.file, QStringLiteral("dataopt"), names, types);
        // Only three Var_ columns exist after both runs, one per input whatever its case.
        QCOMPARE(names.mid(fixedOptimizationColumns().size()),
                 (QStringList{"Var_TakeProfit", "Var_Lots", "Var_New"}));
    }

    // A pass the database drops without an error (a trigger) is not counted as stored.
    void passTheDatabaseIgnoresIsNotStored() {
        const ProjectPaths p = ProjectPaths::current();
        // RAISE(IGNORE) makes SQLite skip the insert of pass 2 without an error, so only the
        // import's own check can notice it.
        SqliteDb(p.file).exec("CREATE TRIGGER drop_some BEFORE INSERT ON dataopt WHEN NEW.Iteration = 2 "
                              "BEGIN SELECT RAISE(IGNORE); END");
        test::DbErrorRecorder errors;
        const auto result = GetData(
            p, runInfo(),
            row("1", "5", {"a=1"}) + "\n" + row("2", "6", {"a=2"}) + "\n" + row("3", "7", {"a=3"}), 0);
        QCOMPARE(result.stored, 2);
        QCOMPARE(result.errors.size(), 1);
        QVERIFY2(result.errors.first().contains("not stored"), qPrintable(result.errors.first()));
        QCOMPARE(query(p.file, "select Iteration, Var_a from dataopt order by id"),
                 (QList<QStringList>{{"1", "1.0"}, {"3", "3.0"}}));
    }

    // Past SQLite's column limit a pass is stored with the inputs that fit; the rest stay in
    // Settings and are named once.
    void columnLimit() {
        const ProjectPaths p = ProjectPaths::current();
        QStringList inputs;
        // 2000 inputs In0 to In1999, each with its own number as value.
        for (int i = 0; i < 2000; ++i)
            inputs.append(QStringLiteral("In%1=%1").arg(i));
        const auto result =
            GetData(p, runInfo(), row("1", "5", inputs) + "\n" + row("2", "6", inputs.mid(1)), 0);
        QCOMPARE(result.stored, 2);
        QCOMPARE(result.errors, QStringList());
        // fitted is the number of Var_ columns that fit beside the fixed columns within SQLite's
        // default limit of 2000 columns. In0 to In(fitted − 1) get columns; the rest are listed in
        // withoutColumn, and columnNote names In(fitted).
        const int fitted = 2000 - int(fixedOptimizationColumns().size());
        QCOMPARE(result.withoutColumn.size(), 2000 - fitted);
        QVERIFY(result.columnNote().contains(QStringLiteral("In%1").arg(fitted)));
        // The second line starts at In1, so it differs from the first and is stored, yet it fills
        // the same columns.
        QCOMPARE(query(p.file, QStringLiteral("select Var_In%1 from dataopt order by id").arg(fitted - 1)),
                 (QList<QStringList>{{QStringLiteral("%1.0").arg(fitted - 1)},
                                     {QStringLiteral("%1.0").arg(fitted - 1)}}));
        // Settings keeps every input, including those without a column, up to In1999=1999.
        QVERIFY(query(p.file, "select Settings from dataopt where Iteration=1")
                    .first()
                    .first()
                    .endsWith("In1999=1999\r\n"));
    }

    void badTextStoresNothing_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        // Text whose first line has no tab is rejected as a whole, even though later lines have
        // tabs.
        QTest::newRow("no tab in first line") << QStringLiteral("Pass Profit\n1\t2\t3");
    }

    void badTextStoresNothing() {
        QFETCH(QString, text);
        const ProjectPaths p = ProjectPaths::current();
        const auto result = GetData(p, runInfo(), text, 0);
        QVERIFY(result.dataIncorrect);
        QCOMPARE(query(p.file, QStringLiteral("select count(*) from dataopt")).first().first(),
                 QStringLiteral("0"));
        // Bad text writes no copy into Reports either.
        QCOMPARE(QDir(p.folder + QStringLiteral("/Reports")).entryList(QDir::Files).size(), 0);
    }

    void cancelKeepsStoredRowsAndWritesNoCopy() {
        const ProjectPaths p = ProjectPaths::current();
        QStringList lines;
        for (int i = 0; i < 5; ++i)
            lines.append(row(QString::number(i), QStringLiteral("1"), {QStringLiteral("x=%1").arg(i)}));
        int seen = 0;
        const auto result =
            GetData(p, runInfo(), lines.join(QLatin1Char('\n')), 0, {{}, [&] { return ++seen == 2; }});
        QVERIFY(result.cancelled);
        QCOMPARE(result.stored, 2);
        QVERIFY(result.copyFile.isEmpty());
        QCOMPARE(QDir(p.folder + QStringLiteral("/Reports")).entryList(QDir::Files).size(), 0);
    }

    void lockedDatabaseReportsAndKeepsGoing() {
        const ProjectPaths p = ProjectPaths::current();
        // A second connection in this process holds the database with BEGIN EXCLUSIVE while
        // GetData runs; the rollback follows right after the call, before any check.
        SqliteDb holder(p.file);
        holder.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        test::DbErrorRecorder errors;
        const auto result =
            GetData(p, runInfo(), row(QStringLiteral("1"), QStringLiteral("5"), {QStringLiteral("a=1")}), 0);
        holder.exec(QStringLiteral("ROLLBACK"));
        QCOMPARE(result.stored, 0);
        QVERIFY(!result.errors.isEmpty());
        // DbErrorRecorder catches the database error that GetData meets, and its first message
        // must mention the lock.
        QVERIFY(!errors.errors.isEmpty());
        QVERIFY(errors.errors.first().contains(QStringLiteral("locked")));
    }

    void settingsRoundTrip() {
        const ProjectPaths p = ProjectPaths::current();
        // A new project gives these defaults: EURUSD, the project name as name and comment,
        // deposit "10000" as written, and today as the start date.
        const OptimizationRunInfo defaults = OptimizationRunInfo::load(p);
        QCOMPARE(defaults.symbol, QStringLiteral("EURUSD"));
        QCOMPARE(defaults.name, p.name);
        QCOMPARE(defaults.comment, p.name);
        QCOMPARE(defaults.deposit, QStringLiteral("10000"));
        QCOMPARE(defaults.dateFrom, QDate::currentDate());
        runInfo().save(p);
        const OptimizationRunInfo loaded = OptimizationRunInfo::load(p);
        QCOMPARE(loaded.symbol, QStringLiteral("GBPUSD"));
        QCOMPARE(loaded.period(), QStringLiteral("H1"));
        QCOMPARE(loaded.model(), QStringLiteral("Open prices only"));
        QCOMPARE(loaded.dateTo, QDate(2024, 3, 4));
        // The file name format is dd.MM.yyyy_hh-mm-ss, so 5 March 2014 09:07:02 gives
        // 05.03.2014_09-07-02.
        QCOMPARE(GetDataFileName(QDateTime(QDate(2014, 3, 5), QTime(9, 7, 2))),
                 QStringLiteral("05.03.2014_09-07-02"));
    }

    // A settings write that fails (here a trigger refuses it) is a lost write: the run fails even
    // though its passes are stored.
    void lostSettingsWriteFailsTheRun() {
        const QString bin = qEnvironmentVariable("QUORVEX_BIN");
        if (bin.isEmpty()) QSKIP("QUORVEX_BIN not set (run through ctest)");
        QTemporaryDir home;
        const QString pasted = home.filePath(QStringLiteral("passes.txt"));
        QFile f(pasted);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(row(QStringLiteral("1"), QStringLiteral("5"), {QStringLiteral("a=1")}).toUtf8() + "\n");
        f.close();
        const QStringList args{QStringLiteral("import-optimization"), QStringLiteral("--home"), home.path(),
                               QStringLiteral("--project"),           QStringLiteral("cli"),    pasted};
        QProcess proc;
        proc.start(bin, args);
        QVERIFY(proc.waitForFinished(30000));
        // The first run creates the project cli in the temporary home and stores its pass, before
        // any trigger exists.
        QCOMPARE(proc.exitCode(), 0);
        const QString file = home.path() + QLatin1Char('/') + app().CurrentUser + QStringLiteral("/cli.prj");
        {
            // The triggers abort every insert into and update of ini with the message "settings
            // refused"; the scope closes this connection before the program runs again.
            SqliteDb db(file);
            for (const char* when : {"INSERT", "UPDATE"})
                db.exec(QStringLiteral("CREATE TRIGGER no_%1 BEFORE %1 ON ini BEGIN SELECT RAISE(ABORT, "
                                       "'settings refused'); END")
                            .arg(QLatin1String(when)));
        }
        QFile f2(pasted);
        QVERIFY(f2.open(QIODevice::WriteOnly));
        f2.write(row(QStringLiteral("2"), QStringLiteral("6"), {QStringLiteral("a=2")}).toUtf8() + "\n");
        f2.close();
        // The second run stores pass 2 (the count below reaches two rows), then exits with 1 and
        // prints the trigger message.
        proc.start(bin, args + QStringList{QStringLiteral("--symbol"), QStringLiteral("GBPUSD")});
        QVERIFY(proc.waitForFinished(30000));
        const QString out = QString::fromUtf8(proc.readAllStandardOutput() + proc.readAllStandardError());
        QVERIFY2(proc.exitCode() == 1, qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("settings refused")), qPrintable(out));
        QCOMPARE(query(file, QStringLiteral("select count(*) from dataopt")).first().first(),
                 QStringLiteral("2"));
    }

    void commandLineImport() {
        const QString bin = qEnvironmentVariable("QUORVEX_BIN");
        if (bin.isEmpty()) QSKIP("QUORVEX_BIN not set (run through ctest)");
        QTemporaryDir home;
        const QString pasted = home.filePath(QStringLiteral("passes.txt"));
        QFile f(pasted);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(row(QStringLiteral("1"), QStringLiteral("5"), {QStringLiteral("a=1")}).toUtf8() + "\n" +
                row(QStringLiteral("2"), QStringLiteral("6"), {QStringLiteral("a=2")}).toUtf8() + "\n");
        f.close();
        QProcess proc;
        // --symbol and --period are passed on the command line, and Period is stored as the text
        // given, "Daily".
        proc.start(bin,
                   {QStringLiteral("import-optimization"), QStringLiteral("--home"), home.path(),
                    QStringLiteral("--project"), QStringLiteral("cli"), QStringLiteral("--symbol"),
                    QStringLiteral("USDJPY"), QStringLiteral("--period"), QStringLiteral("Daily"), pasted});
        QVERIFY(proc.waitForFinished(30000));
        QCOMPARE(proc.exitCode(), 0);
        const QString out = QString::fromUtf8(proc.readAllStandardOutput());
        QVERIFY2(out.contains(QStringLiteral("stored: 2")), qPrintable(out));
        const QString file = home.path() + QLatin1Char('/') + app().CurrentUser + QStringLiteral("/cli.prj");
        // Both passes carry the run values given on the command line, and each stores its input a
        // as a real.
        QCOMPARE(query(file, QStringLiteral("select Symbol, Period, Var_a from dataopt order by id")),
                 (QList<QStringList>{{"USDJPY", "Daily", "1.0"}, {"USDJPY", "Daily", "2.0"}}));
    }
};

QTEST_GUILESS_MAIN(OptimizationImportTest)
#include "tst_optimization_import.moc"
