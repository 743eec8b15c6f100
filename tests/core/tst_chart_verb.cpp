// `quorvex chart` run as a user runs it: the real program, no display, a project of pasted passes
// and one of the real optimization passes; the PNG it writes, or the refusal and nothing written.

#include "CoreTestSupport.h"
#include "VerbProject.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QtTest>

using namespace qvx;
using namespace qvx::test;

namespace {

// Samples every third pixel in each direction, so a 1000x700 picture gives 334x234 samples. It
// counts the distinct RGB values among them, which is enough to tell a drawn chart from a blank or
// single-colour picture without reading every pixel.
int distinctColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

} // namespace

// Runs the chart verb as a separate process against a project that the base class builds. Each
// case checks the exit status and then either the written PNG or the absence of one.
class ChartVerbTest : public VerbProjectTest {
    Q_OBJECT
private slots:
    // Without QUORVEX_BIN every test is skipped. buildProject(60) makes the project that all rows
    // read, and needsNoDisplay expects exactly those 60 rows to be plotted.
    void initTestCase() {
        if (qEnvironmentVariable("QUORVEX_BIN").isEmpty())
            QSKIP("QUORVEX_BIN does not name the program (run through ctest)");
        buildProject(60);
    }

    // Status 0 means a picture was written. Status 1 means the verb ran but had nothing to plot
    // (everything filtered out, or a single distinct value). Status 2 means an argument was
    // refused. Rows with a status other than 0 carry an invalid QSize.
    void writes_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QSize>("size"); // of the picture; invalid: nothing written
        // Every row reads the optimization table, so only the chart arguments differ between rows.
        const QStringList opt{"--table", "optimization"};
        QTest::newRow("scatter") << opt +
                                        QStringList{"--kind", "scatter", "--x", "Var_a", "--y", "TotalProfit"}
                                 << 0 << QSize(1000, 700);
        // Only this row passes --size, and it expects exactly 640x480. Every other written picture
        // is expected at 1000x700.
        QTest::newRow("scatter coloured, sized")
            << opt + QStringList{"--kind", "scatter", "--x",         "Var_b",  "--y",
                                 "Var_c",  "--value", "TotalProfit", "--size", "640x480"}
            << 0 << QSize(640, 480);
        QTest::newRow("map mean") << opt + QStringList{"--kind", "map",     "--x",         "Var_b", "--y",
                                                       "Var_c",  "--value", "TotalProfit", "--agg", "mean"}
                                  << 0 << QSize(1000, 700);
        // With --agg count a map is accepted without --value. Without it, the row "map without
        // value" is refused with status 2.
        QTest::newRow("map count needs no value")
            << opt + QStringList{"--kind", "map", "--x", "Var_b", "--y", "Var_c", "--agg", "count"} << 0
            << QSize(1000, 700);
        QTest::newRow("histogram filtered")
            << opt + QStringList{"--kind", "histogram", "--x",      "TotalProfit",
                                 "--bins", "7",         "--filter", "Var_b=<4"}
            << 0 << QSize(1000, 700);
        // No row passes TotalProfit=>1e9, so the view is empty. That gives status 1, which is kept
        // apart from the usage errors that give 2.
        QTest::newRow("all filtered out")
            << opt + QStringList{"--kind", "histogram", "--x", "TotalProfit", "--filter", "TotalProfit=>1e9"}
            << 1 << QSize();
        // The expected status 1 means ProfitFactor holds one value in every row of the built
        // project, which leaves nothing to spread over bins.
        QTest::newRow("one distinct value")
            << opt + QStringList{"--kind", "histogram", "--x", "ProfitFactor"} << 1 << QSize();
        QTest::newRow("text column") << opt + QStringList{"--kind", "scatter", "--x",
                                                          "Name",   "--y",     "TotalProfit"}
                                     << 2 << QSize();
        QTest::newRow("unknown column")
            << opt + QStringList{"--kind", "histogram", "--x", "NoSuchColumn"} << 2 << QSize();
        QTest::newRow("unknown kind") << opt + QStringList{"--kind", "pie", "--x", "Var_a"} << 2 << QSize();
        QTest::newRow("map without value")
            << opt + QStringList{"--kind", "map", "--x", "Var_b", "--y", "Var_c"} << 2 << QSize();
        QTest::newRow("scatter without y")
            << opt + QStringList{"--kind", "scatter", "--x", "Var_b"} << 2 << QSize();
        // 5x5 is refused as a size, while 640x480 above is accepted.
        QTest::newRow("bad size") << opt + QStringList{"--kind",      "histogram", "--x",
                                                       "TotalProfit", "--size",    "5x5"}
                                  << 2 << QSize();
        QTest::newRow("bad bins") << opt + QStringList{"--kind",      "histogram", "--x",
                                                       "TotalProfit", "--bins",    "0"}
                                  << 2 << QSize();
        // The filter names a column that does not exist, and the verb refuses it before anything
        // is drawn.
        QTest::newRow("bad filter") << opt + QStringList{"--kind",      "histogram", "--x",
                                                         "TotalProfit", "--filter",  "Nope=1"}
                                    << 2 << QSize();
    }
    // The output file is named after the data tag, so each row writes its own PNG in m_input. A
    // refused row therefore cannot find a file that another row left behind.
    void writes() {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QSize, size);
        const QString out = m_input.filePath(QStringLiteral("%1.png").arg(QTest::currentDataTag()));
        const Run r = run(verb(QStringLiteral("chart"), m_home.path()) + args + QStringList{out});
        // A crash is reported with the program's output before the exit code is compared.
        QVERIFY2(endedCleanly(r), qPrintable(r.output));
        QVERIFY2(r.exitCode == status, qPrintable(r.output));
        // For refused or empty views, the only check is that nothing was written.
        if (!size.isValid()) {
            QVERIFY(!QFileInfo::exists(out));
            return;
        }
        const QImage image(out);
        QCOMPARE(image.size(), size);
        QVERIFY(distinctColours(image) > 5); // axes, labels and data, not a blank or the empty state
    }

    // A display that is not there, or a platform that cannot start, does not matter to the verb.
    void needsNoDisplay() {
        const QString out = m_input.filePath(QStringLiteral("nodisplay.png"));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // With DISPLAY and WAYLAND_DISPLAY removed, the xcb platform has no server to connect to.
        // A run that built a GUI application would fail here instead of exiting 0.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        p.setProcessEnvironment(env);
        // QProcess is used directly so the environment can be changed. --json makes standard
        // output one JSON object, which is parsed below.
        p.start(m_bin, verb(QStringLiteral("chart"), m_home.path()) +
                           QStringList{"--table", "optimization", "--kind", "histogram", "--x", "TotalProfit",
                                       "--json", out});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const QJsonObject json = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
        // No filter is given, so every one of the 60 built rows is both in view and plotted.
        QCOMPARE(json.value(QStringLiteral("plotted")).toInt(), 60);
        QCOMPARE(json.value(QStringLiteral("rowsInView")).toInt(), 60);
        QCOMPARE(json.value(QStringLiteral("written")).toBool(), true);
        QVERIFY(!QImage(out).isNull());
    }

    // The real passes of a terminal optimization: a map of two inputs coloured by the profit has
    // a cell per input pair, so many colours.
    void realPasses() {
        // The shared fixture may be missing from a checkout, in which case the test is skipped
        // rather than failed.
        const QStringList lines = realOptimizationLines();
        if (lines.isEmpty()) QSKIP("the shared optimization fixture is absent");
        const QString passes = input(QStringLiteral("real.txt"), lines.join(QLatin1Char('\n')).toUtf8());
        const QStringList project{QStringLiteral("--project"), QStringLiteral("Real"),
                                  QStringLiteral("--home"), m_home.path()};
        // The import goes into a separate project, Real, so the 60-row project used by the other
        // tests stays as it is.
        const Run imported =
            run(QStringList{QStringLiteral("import-optimization")} + project + QStringList{passes});
        QVERIFY2(imported.exitCode == 0, qPrintable(imported.output));
        const QString out = m_input.filePath(QStringLiteral("real.png"));
        const Run r = run(QStringList{QStringLiteral("chart")} + project +
                          QStringList{"--table", "optimization", "--kind", "map", "--x", "Var_window_open",
                                      "--y", "Var_window_close", "--value", "TotalProfit", out});
        QVERIFY2(r.exitCode == 0, qPrintable(r.output));
        // The summary must read "92 of 92": every pass of the fixture is plotted and none is
        // dropped.
        QVERIFY2(r.output.contains(QStringLiteral("92 of 92")), qPrintable(r.output));
        // The threshold of 30 is well above the 5 used in writes, because a map of real passes has
        // many cells with differing profits.
        QVERIFY(distinctColours(QImage(out)) > 30);
    }
};

// The test itself creates no GUI application, only a core one.
QTEST_GUILESS_MAIN(ChartVerbTest)
#include "tst_chart_verb.moc"
