/*
 * Tests a RecordSet that loads the rows of a SQLite query into memory and writes edits back, and a
 * RecordView that filters, searches and sorts those rows. Before each test, init rebuilds the
 * datarep table in the project database and fill puts four mixed rows into it, so every test
 * starts from the same data. Most tests open the set through standardSource, which builds the
 * browser statement from the table's current fields. They then read cells through column indexes
 * from columnIndex. The stored helper reads a cell straight from the file, so a test can check
 * what an edit or deletion left on disk.
 */
#include "CoreTestSupport.h"

#include "core/base/AppState.h"
#include "core/db/Sqlite.h"
#include "core/project/ProjectDb.h"
#include "core/table/BrowserStatement.h"
#include "core/table/RecordSet.h"
#include "core/table/RecordView.h"

#include <QtTest>

#include <cmath>

using namespace qvx;

class TableRecordSetTest : public QObject {
    Q_OBJECT
    test::TempHome m_home;
    // Path of the project database, taken from the app state once the temporary project exists in
    // initTestCase.
    QString m_db;

    // The four rows cover each reading rule. Selected holds "Y", "N", "true" and "n". Marked holds
    // text, the integers 0 and 7, and an invalid QVariant. Var_Lots holds the reals 0.1 and 0.2,
    // the text "0.1" and an invalid QVariant. Screen holds a blob in rows 1 and 4 and null in the
    // others.
    void fill() {
        SqliteDb db(m_db);
        db.exec(QStringLiteral("DELETE FROM datarep"));
        // The column is added on every call, which only works because init has just recreated
        // datarep without it.
        db.exec(QStringLiteral("ALTER TABLE datarep ADD COLUMN Var_Lots double"));
        auto st = db.prepare(QStringLiteral("INSERT INTO datarep (id, Selected, Marked, Name, Symbol, "
                                            "TotalProfit, MaxDrawdown, Var_Lots, Settings, "
                                            "Screen) VALUES (?,?,?,?,?,?,?,?,?,?)"));
        // marked and lots are QVariants so that one field can hold text, an integer, a real or
        // nothing, depending on the row.
        const struct {
            int id;
            const char* selected;
            QVariant marked;
            const char* name;
            const char* symbol;
            double profit, dd;
            QVariant lots;
            QByteArray screen;
        } rows[] = {
            {1, "Y", QVariant(QStringLiteral("yes")), "b", "EURUSD", 100, 50, 0.1, QByteArray("GIF89a-1")},
            {2, "N", QVariant(qint64(0)), "a", "GBPUSD", 300, 0, 0.2, QByteArray()},
            {3, "true", QVariant(qint64(7)), "c", "EURUSD", 100, 25, QVariant(QStringLiteral("0.1")),
             QByteArray()},
            {4, "n", QVariant(), "a", "USDJPY", -50, 10, QVariant(), QByteArray("x")},
        };
        for (const auto& r : rows) {
            // The single prepared insert is reset before each row is bound and run, so it is
            // reused for all four rows.
            st.reset();
            st.bindInt64(1, r.id);
            st.bindText(2, QString::fromLatin1(r.selected));
            st.bindVariant(3, r.marked);
            st.bindText(4, QString::fromLatin1(r.name));
            st.bindText(5, QString::fromLatin1(r.symbol));
            st.bindDouble(6, r.profit);
            st.bindDouble(7, r.dd);
            st.bindVariant(8, r.lots);
            // For row 4 the invalid lots variant turns into an empty string, so its Settings text
            // is "Lots=" followed directly by the newline.
            st.bindText(9, QStringLiteral("Lots=%1\nMode=1").arg(r.lots.toString()));
            // An empty screen is bound as SQL NULL rather than a zero-length blob, which
            // blobsReadOnDemand relies on when it expects row 2 to be null.
            if (r.screen.isEmpty())
                st.bindNull(10);
            else
                st.bindBlob(10, r.screen);
            st.run();
        }
    }

    // fetchAll and page pass straight into the Source. Only pagedLoading changes them, to false
    // and 3, so that four rows need two loads.
    RecordSet::Source standardSource(bool fetchAll = true, int page = 2000) {
        QStringList names, types;
        GetTableFields(m_db, QStringLiteral("datarep"), names, types);
        return {m_db, QStringLiteral("datarep"), browserStatement(QStringLiteral("datarep"), names, false),
                fetchAll, page};
    }

    // The column name and id are formatted into the SQL text, so this helper suits only the test's
    // own values. A missing id comes back as the text "<no row>", which lets deletions be checked
    // with a plain string compare.
    QVariant stored(const QString& column, int id) {
        SqliteDb db(m_db);
        auto st = db.prepare(QStringLiteral("select %1 from datarep where id=%2").arg(column).arg(id));
        return st.step() ? st.value(0) : QVariant(QStringLiteral("<no row>"));
    }

private slots:
    // Runs once: the temporary home must start before the project is created, and the project must
    // exist before its file path can be read.
    void initTestCase() {
        QVERIFY(m_home.start());
        test::createProject(QStringLiteral("Grid"));
        m_db = app().ProjectFile;
    }
    // Runs before every test, so edits, deletions and the added column from one test never reach
    // the next.
    void init() {
        SqliteDb db(m_db);
        db.exec(QStringLiteral("DROP TABLE IF EXISTS datarep"));
        db.exec(createTableStatement(QStringLiteral("datarep")));
        fill();
    }

    void standardStatementColumnsAndValues() {
        RecordSet rs;
        QVERIFY(rs.open(standardSource()));
        QCOMPARE(rs.rowCount(), 4);
        const QStringList names = rs.columnNames();
        // The computed ProfitRisk column comes first, then id, and the statement ends with
        // Settings and Screen. Report is left out.
        QCOMPARE(names.first(), QStringLiteral("ProfitRisk"));
        QCOMPARE(names.at(1), QStringLiteral("id"));
        QCOMPARE(names.at(names.size() - 2), QStringLiteral("Settings"));
        QCOMPARE(names.last(), QStringLiteral("Screen"));
        QVERIFY(!names.contains(QStringLiteral("Report")));
        const int risk = rs.columnIndex(QStringLiteral("ProfitRisk"));
        // Row 0 has profit 100 and drawdown 50, giving 100 / 50 = 2.
        QCOMPARE(rs.number(0, risk), 2.0);
        QCOMPARE(rs.number(1, risk), 300000000.0); // zero drawdown: profit times one million
        // A computed column cannot be edited, but a plain table column such as Name can.
        QVERIFY(!rs.column(risk).writable);
        QVERIFY(rs.column(rs.columnIndex(QStringLiteral("Name"))).writable);
        // Numbers show with "." and without padding; text that reads as a number counts as one.
        const int lots = rs.columnIndex(QStringLiteral("Var_Lots"));
        QCOMPARE(rs.displayText(0, lots), QStringLiteral("0.1"));
        // Row 2 stores the text "0.1", yet number() still gives 0.1.
        QCOMPARE(rs.number(2, lots), 0.1);
        // Row 3 was bound with an invalid QVariant, so its cell is null.
        QVERIFY(rs.isNull(3, lots));
    }

    void booleansReadByTheRule() {
        RecordSet rs;
        QVERIFY(rs.open(standardSource()));
        const int sel = rs.columnIndex(QStringLiteral("Selected"));
        const int marked = rs.columnIndex(QStringLiteral("Marked"));
        // Selected is flagged as a boolean column, so boolValue applies the text rule to it.
        QVERIFY(rs.column(sel).isBool);
        QCOMPARE(rs.boolValue(0, sel), true);     // Y
        QCOMPARE(rs.boolValue(1, sel), false);    // N
        QCOMPARE(rs.boolValue(2, sel), true);     // true
        QCOMPARE(rs.boolValue(3, sel), false);    // n
        // Marked also holds integers: 7 reads as true and 0 as false. A null reads as false, like
        // "n".
        QCOMPARE(rs.boolValue(0, marked), true);  // yes
        QCOMPARE(rs.boolValue(1, marked), false); // 0
        QCOMPARE(rs.boolValue(2, marked), true);  // 7
        QCOMPARE(rs.boolValue(3, marked), false); // null
    }

    void blobsReadOnDemand() {
        RecordSet rs;
        QVERIFY(rs.open(standardSource()));
        const int screen = rs.columnIndex(QStringLiteral("Screen"));
        QVERIFY(rs.column(screen).isBlob);
        // The cell's class is Blob even though the value itself is not held in memory.
        QCOMPARE(rs.cellClass(0, screen), CellClass::Blob);
        // The eight bytes of "GIF89a-1" give 8.
        QCOMPARE(rs.number(0, screen), 8.0); // only the size is held
        QCOMPARE(rs.displayText(0, screen), QString());
        // The bytes are read from the database only when blob() is called.
        QCOMPARE(rs.blob(0, screen), QByteArray("GIF89a-1"));
        QVERIFY(rs.isNull(1, screen));
        QCOMPARE(rs.blob(1, screen), QByteArray());
    }

    void writeBackEditsAndDeletes() {
        RecordSet rs;
        QVERIFY(rs.open(standardSource()));
        const int name = rs.columnIndex(QStringLiteral("Name"));
        const int sel = rs.columnIndex(QStringLiteral("Selected"));
        const int lots = rs.columnIndex(QStringLiteral("Var_Lots"));
        // The apostrophe checks that text reaches the file unchanged, both on disk and in memory.
        QVERIFY(rs.setValue(0, name, QStringLiteral("it's new")));
        QCOMPARE(stored(QStringLiteral("Name"), 1).toString(), QStringLiteral("it's new"));
        QCOMPARE(rs.displayText(0, name), QStringLiteral("it's new"));
        // Booleans are stored as 'Y'/'N'.
        QVERIFY(rs.setValues({1, 3}, sel, true));
        QCOMPARE(stored(QStringLiteral("Selected"), 2).toString(), QStringLiteral("Y"));
        QCOMPARE(stored(QStringLiteral("Selected"), 4).toString(), QStringLiteral("Y"));
        QVERIFY(rs.boolValue(3, sel));
        QVERIFY(rs.setValue(0, sel, false));
        QCOMPARE(stored(QStringLiteral("Selected"), 1).toString(), QStringLiteral("N"));
        // Memory shows what the column's affinity made of the value.
        QVERIFY(rs.setValue(3, lots, QStringLiteral("0.5")));
        QCOMPARE(rs.cellClass(3, lots), CellClass::Real);
        // A computed column is not written.
        QVERIFY(!rs.setValue(0, rs.columnIndex(QStringLiteral("ProfitRisk")), 1));

        // Rows 1 and 2 are ids 2 and 3. Afterwards the remaining ids 1 and 4 move to rows 0 and 1.
        QVERIFY(rs.deleteRows({1, 2}));
        QCOMPARE(rs.rowCount(), 2);
        QCOMPARE(rs.recordId(0), 1);
        QCOMPARE(rs.recordId(1), 4);
        QCOMPARE(stored(QStringLiteral("id"), 2).toString(), QStringLiteral("<no row>"));
        QCOMPARE(stored(QStringLiteral("id"), 3).toString(), QStringLiteral("<no row>"));
        // A second, fresh set reads the file itself, which confirms the deletions were committed
        // and were not only removed from memory.
        RecordSet again;
        QVERIFY(again.open(standardSource()));
        QCOMPARE(again.rowCount(), 2);
    }

    // A cell edited from text to number and back shows each value; its neighbours keep theirs.
    void editsMoveCellsBetweenTextAndNumber() {
        RecordSet rs;
        QVERIFY(rs.open(standardSource()));
        const int lots = rs.columnIndex(QStringLiteral("Var_Lots"));
        const double nan = std::nan("");
        // Each step gives the value written, the class expected in memory, the number expected
        // (NaN where the cell is not a number) and the text shown.
        const struct {
            QVariant written;
            CellClass cls;
            double number;
            const char* shown;
        } steps[] = {
            {QVariant(QStringLiteral("abc")), CellClass::Text, nan, "abc"},
            {QVariant(2.5), CellClass::Real, 2.5, "2.5"},
            {QVariant(QStringLiteral("x7")), CellClass::Text, nan, "x7"},
            {QVariant(QStringLiteral("0.25")), CellClass::Real, 0.25, "0.25"}, // real affinity
            {QVariant(), CellClass::Null, nan, ""},
            {QVariant(QStringLiteral("abc")), CellClass::Text, nan, "abc"},
        };
        for (const auto& s : steps) {
            // Row 1 is id 2, whose Var_Lots starts as the real 0.2.
            QVERIFY(rs.setValue(1, lots, s.written));
            QCOMPARE(rs.cellClass(1, lots), s.cls);
            QCOMPARE(rs.displayText(1, lots), QString::fromUtf8(s.shown));
            // NaN never compares equal to itself, so a non-number is checked with isnan instead of
            // QCOMPARE.
            if (std::isnan(s.number))
                QVERIFY(std::isnan(rs.number(1, lots)));
            else
                QCOMPARE(rs.number(1, lots), s.number);
            // After every step the neighbours keep their values: row 0 is a real 0.1, row 2 is the
            // text "0.1" read as 0.1, and row 3 is null.
            QCOMPARE(rs.number(0, lots), 0.1);
            QCOMPARE(rs.number(2, lots), 0.1);
            QVERIFY(rs.isNull(3, lots));
        }
    }

    void failedWriteLeavesMemoryAndReports() {
        RecordSet rs;
        QVERIFY(rs.open(standardSource()));
        const int name = rs.columnIndex(QStringLiteral("Name"));
        {
            SqliteDb db(m_db);
            // The trigger aborts every UPDATE on datarep, so any write-back fails.
            db.exec(
                QStringLiteral("CREATE TRIGGER no_edit BEFORE UPDATE ON datarep BEGIN SELECT RAISE(ABORT, "
                               "'locked'); END"));
        }
        test::DbErrorRecorder errors;
        // Writing to two rows fails as a whole: exactly one error is reported, and row 0 keeps "b"
        // both in memory and in the file.
        QVERIFY(!rs.setValues({0, 1}, name, QStringLiteral("x")));
        QCOMPARE(errors.errors.size(), 1);
        QCOMPARE(rs.displayText(0, name), QStringLiteral("b"));
        QCOMPARE(stored(QStringLiteral("Name"), 1).toString(), QStringLiteral("b"));
    }

    void badStatementReportsAndIsEmpty() {
        test::DbErrorRecorder errors;
        RecordSet rs;
        // "nope" is not a column of datarep, so open fails, the set stays empty and one error is
        // reported.
        QVERIFY(!rs.open({m_db, QStringLiteral("datarep"), QStringLiteral("select nope from datarep")}));
        QCOMPARE(rs.rowCount(), 0);
        QCOMPARE(errors.errors.size(), 1);
    }

    // The table that edits go to cannot be read (a view over a table that is gone): the set says
    // so instead of opening with every column silently read-only.
    void unreadableTargetTableIsReported() {
        {
            // The view edits is left pointing at a table that no longer exists, so it cannot be
            // read.
            SqliteDb db(m_db);
            db.exec(QStringLiteral("CREATE TABLE gone (x)"));
            db.exec(QStringLiteral("CREATE VIEW edits AS SELECT x FROM gone"));
            db.exec(QStringLiteral("DROP TABLE gone"));
        }
        test::DbErrorRecorder errors;
        RecordSet rs;
        // Here the statement reads datarep while edits go to the view. open must fail, and the
        // error must name the missing table.
        QVERIFY(!rs.open({m_db, QStringLiteral("edits"), QStringLiteral("select id, Name from datarep")}));
        QCOMPARE(rs.rowCount(), 0);
        QCOMPARE(errors.errors.size(), 1);
        QVERIFY2(errors.errors.first().contains(QLatin1String("gone")), qPrintable(errors.errors.first()));
    }

    // Texts keep their characters and read as numbers where they are numbers, however often they
    // repeat, in whichever encoding, loaded at once or page by page, and past the number of
    // distinct values at which a column stops sharing equal texts.
    void textCellsKeepTextAndNumber_data() {
        QTest::addColumn<bool>("fetchAll");
        QTest::addColumn<int>("page");
        // The first two rows load the 36 repeated values with no made-up texts: all at once, then
        // in pages of 7 (five full pages and one row).
        QTest::addColumn<int>("distinct"); // made-up distinct texts before the repeated ones
        QTest::newRow("at once") << true << 0 << 0;
        QTest::newRow("pages of 7") << false << 7 << 0;
        // The last two rows put 20100 made-up texts first, giving 20136 rows. Pages of 5000 then
        // make four full pages and one of 136.
        QTest::newRow("past sharing, at once") << true << 0 << 20100;
        QTest::newRow("past sharing, pages of 5000") << false << 5000 << 20100;
    }
    void textCellsKeepTextAndNumber() {
        QFETCH(bool, fetchAll);
        QFETCH(int, page);
        QFETCH(int, distinct);
        // Twelve values cover repeats, non-Latin letters, an empty text, a leading space (" 2" is
        // not read as a number), an exponent ("1e3" is 1000), a letter before a digit ("x1") and a
        // negative number.
        const QStringList values = {QStringLiteral("1.5"),
                                    QStringLiteral("abc"),
                                    QStringLiteral("Прибыль"),
                                    QStringLiteral("1.5"),
                                    QString(),
                                    QStringLiteral(" 2"),
                                    QStringLiteral("1e3"),
                                    QStringLiteral("Прибыль"),
                                    QStringLiteral("x1"),
                                    QStringLiteral("-0.25"),
                                    QStringLiteral("abc"),
                                    QStringLiteral("1e3")};
        const double nan = std::nan("");
        // numbers runs in step with values and gives the number expected for each one.
        const QList<double> numbers = {1.5, nan, nan, 1.5, nan, nan, 1000, nan, nan, -0.25, nan, 1000};
        QStringList texts;
        for (int i = 0; i < distinct; ++i)
            texts.append(QStringLiteral("%1").arg(i + 7));
        for (int round = 0; round < 3; ++round)
            texts += values;
        {
            SqliteDb db(m_db);
            db.exec(QStringLiteral("DROP TABLE IF EXISTS texts"));
            db.exec(QStringLiteral("CREATE TABLE texts (id integer PRIMARY KEY, v text)"));
            // All inserts run in one transaction, so the 20136-row case commits only once.
            Transaction tx(db);
            auto st = db.prepare(QStringLiteral("INSERT INTO texts (v) VALUES (?)"));
            for (const QString& t : std::as_const(texts)) {
                st.reset();
                st.bindText(1, t);
                st.run();
            }
            tx.commit();
        }
        RecordSet rs;
        QVERIFY(rs.open({m_db, QStringLiteral("texts"), QStringLiteral("select id, v from texts order by id"),
                         fetchAll, page}));
        // The set is loaded to the end whatever the page size, so every row can be compared.
        while (rs.canFetchMore())
            rs.fetchMore();
        QCOMPARE(rs.rowCount(), texts.size());
        for (int r = 0; r < rs.rowCount(); ++r) {
            QCOMPARE(rs.textView(r, 1).toString(), texts[r]);
            // Example: with distinct 20100, row 20106 maps to values index (20106 - 20100) % 12 =
            // 6, which is "1e3", so 1000 is expected.
            const double expected = r < distinct ? r + 7 : numbers[(r - distinct) % values.size()];
            if (std::isnan(expected))
                QVERIFY2(std::isnan(rs.number(r, 1)), qPrintable(texts[r]));
            else
                QCOMPARE(rs.number(r, 1), expected);
        }
        // While the column shares equal texts, repeats point at one.
        if (distinct == 0) {
            // Rows 0 and 3 both hold "1.5", and rows 2 and 7 hold the same non-Latin text, so each
            // pair shares one index. Row 1 holds "abc" and gets a different one.
            QCOMPARE(rs.textIndex(3, 1), rs.textIndex(0, 1));
            QCOMPARE(rs.textIndex(7, 1), rs.textIndex(2, 1));
            QVERIFY(rs.textIndex(1, 1) != rs.textIndex(0, 1));
        }
    }

    void pagedLoading() {
        RecordSet rs;
        // A page of 3 over 4 rows loads 3 rows on open. fetchMore then returns the 1 row it adds,
        // and that row is id 4.
        QVERIFY(rs.open(standardSource(false, 3)));
        QCOMPARE(rs.rowCount(), 3);
        QVERIFY(rs.canFetchMore());
        QCOMPARE(rs.fetchMore(), 1);
        QVERIFY(!rs.canFetchMore());
        QCOMPARE(rs.recordId(3), 4);
    }

    void viewFiltersSearchesAndSortsStably() {
        RecordSet rs;
        QVERIFY(rs.open(standardSource()));
        RecordView view(&rs);
        // Maps the view's row order to record ids, so the expected orders can be written as ids.
        auto ids = [&] {
            QList<qint64> out;
            for (int r : view.rows())
                out.append(rs.recordId(r));
            return out;
        };
        view.refresh();
        QCOMPARE(ids(), (QList<qint64>{1, 2, 3, 4}));
        // Ties on TotalProfit keep record order; the second key breaks them.
        view.setSortKeys({{QStringLiteral("TotalProfit"), true}});
        view.refresh();
        QCOMPARE(ids(), (QList<qint64>{2, 1, 3, 4}));
        // Names are b, a, c, a. Ascending by name, the two "a" rows (ids 2 and 4) are split by
        // profit descending, 300 before -50, giving 2, 4, 1, 3.
        view.setSortKeys({{QStringLiteral("Name"), false}, {QStringLiteral("TotalProfit"), true}});
        view.refresh();
        QCOMPARE(ids(), (QList<qint64>{2, 4, 1, 3}));
        QCOMPARE(view.sortMarker(QStringLiteral("TotalProfit")), int(SortDescending));
        // sortIndex counts keys from 1, so TotalProfit as the second key gives 2. A column that is
        // not a key, such as Symbol, gives 0.
        QCOMPARE(view.sortIndex(QStringLiteral("TotalProfit")), 2);
        QCOMPARE(view.sortIndex(QStringLiteral("Symbol")), 0);
        // Filter, then search, then sort.
        QVERIFY(view.setFilter(QStringLiteral("Var_Lots"), QStringLiteral("='0.1'")));
        view.refresh();
        QCOMPARE(ids(), (QList<qint64>{1, 3})); // a real 0.1 and a text "0.1"
        // The search applies within the filtered ids 1 and 3, and only id 3, whose Name is "c",
        // remains.
        view.setSearchText(QStringLiteral("c"));
        view.refresh();
        QCOMPARE(ids(), (QList<qint64>{3}));
        // An invalid expression filters nothing.
        view.setSearchText(QString());
        // The missing closing quote makes the expression invalid. setFilter returns false, and
        // with the search cleared the view shows all four rows.
        QVERIFY(!view.setFilter(QStringLiteral("Var_Lots"), QStringLiteral("='0.1")));
        view.refresh();
        QCOMPARE(view.count(), 4);
        // Sort state from stored markers and indexes.
        view.setSortState(
            {{QStringLiteral("Symbol"), QString(), 2, 2}, {QStringLiteral("Name"), QString(), 1, 1}});
        QCOMPARE(view.sortKeys(),
                 (QList<SortKey>{{QStringLiteral("Name"), false}, {QStringLiteral("Symbol"), true}}));
    }

    // Equal texts tie on their column, so the next key orders them, also in a column of so many
    // distinct texts that it no longer shares equal ones.
    void equalTextsTieWhenSorting_data() {
        QTest::addColumn<int>("distinct");
        // 10 names stay within the range where equal texts are shared, while 1100 goes past it.
        QTest::newRow("shared texts") << 10;
        QTest::newRow("past sharing") << 1100;
    }
    void equalTextsTieWhenSorting() {
        QFETCH(int, distinct);
        {
            SqliteDb db(m_db);
            db.exec(QStringLiteral("DROP TABLE IF EXISTS names"));
            db.exec(QStringLiteral("CREATE TABLE names (id integer PRIMARY KEY, name text, v real)"));
            Transaction tx(db);
            auto st = db.prepare(QStringLiteral("INSERT INTO names (name, v) VALUES (?, ?)"));
            // Rebinds the one prepared insert for each row.
            auto insert = [&](const QString& name, double v) {
                st.reset();
                st.bindText(1, name);
                st.bindDouble(2, v);
                st.run();
            };
            for (int i = 0; i < distinct; ++i)
                insert(QStringLiteral("name %1").arg(i, 5, 10, QLatin1Char('0')), i);
            // Three rows tie on the name "zz". Inserted with v = 1, 3, 2, they sort last by name
            // and then by v descending, giving 3, 2, 1.
            for (double v : {1.0, 3.0, 2.0})
                insert(QStringLiteral("zz"), v);
            tx.commit();
        }
        RecordSet rs;
        QVERIFY(rs.open({m_db, QStringLiteral("names"), QStringLiteral("select id, name, v from names")}));
        RecordView view(&rs);
        view.setSortKeys({{QStringLiteral("name"), false}, {QStringLiteral("v"), true}});
        view.refresh();
        const std::vector<int>& rows = view.rows();
        // The tied rows sit right after the distinct names, at positions distinct to distinct + 2.
        QCOMPARE(int(rows.size()), distinct + 3);
        const int v = rs.columnIndex(QStringLiteral("v"));
        QCOMPARE(rs.number(rows[distinct], v), 3.0);
        QCOMPARE(rs.number(rows[distinct + 1], v), 2.0);
        QCOMPARE(rs.number(rows[distinct + 2], v), 1.0);
    }
};

QTEST_GUILESS_MAIN(TableRecordSetTest)
#include "tst_table_recordset.moc"
