// The command line as a script meets it: the real program, without a display.

#include "SpreadsheetReader.h"

#include "CoreTestSupport.h"
#include "VerbProject.h"
#include "core/app/StartArguments.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace qvx;
using namespace qvx::test;

namespace {

// finished is false when the time limit ran out. status stays -1 unless the process exited
// normally. The two output streams are kept apart so tests can check which text went where.
struct Result {
    bool finished = false;
    int status = -1;
    QString out, err;
};

} // namespace

// Every run points QUORVEX_HOME at m_home, and refused runs are expected to leave m_home empty.
// Runs that must store something pass --home with m_work instead. The tests also use m_input for
// pages and exported files.
class CommandLineTest : public QObject {
    Q_OBJECT
    QString m_bin;
    // Must stay empty: homeUntouched checks it after every refused run.
    QTemporaryDir m_home;
    QTemporaryDir m_input;
    QTemporaryDir m_work; // the home of the runs that store something

    // No display at all; a window that started anyway would wait for ever on the offscreen
    // platform, so a run that does not end within the time limit is a failure.
    Result run(const QStringList& args, int timeoutMs = 120000) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Any project or settings file the program creates without an explicit --home lands in
        // m_home, where homeUntouched can see it.
        env.insert(QStringLiteral("QUORVEX_HOME"), m_home.path());
        p.setProcessEnvironment(env);
        p.start(m_bin, args);
        Result r;
        r.finished = p.waitForFinished(timeoutMs);
        // A run past the limit is killed and then waited for, so the process is reaped and its
        // output can still be read.
        if (!r.finished) {
            p.kill();
            p.waitForFinished();
        }
        // A crash or a kill reports -1, which never equals the statuses 0 to 3 the tests compare
        // against.
        r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // If parsing fails, it warns with both streams and returns an empty object. The QCOMPAREs that
    // follow then fail on missing keys, with the output already in the log.
    QJsonObject json(const Result& r) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError) qWarning() << "not JSON:" << r.out << r.err;
        return doc.object();
    }

    // True when the folder holds nothing apart from . and ..; a refused run must not even create a
    // project folder or settings database.
    bool homeUntouched() { return QDir(m_home.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot); }

private slots:
    void initTestCase() {
        m_bin = qEnvironmentVariable("QUORVEX_BIN");
        if (m_bin.isEmpty()) QSKIP("QUORVEX_BIN does not name the program (run through ctest)");
    }

    // The first argument decides; what is neither a verb, an option of the program nor an existing
    // file ends at once with status 2 and no window.
    void wrongFirstArgumentEndsAtOnce_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("mistyped verb") << QStringList{"improt-reports", "--project", "g", "./reports"}
                                       << "Unknown command 'improt-reports'. Did you mean 'import-reports'?";
        QTest::newRow("verb missing a letter") << QStringList{"expor"} << "Did you mean 'export'?";
        QTest::newRow("no verb near")
            << QStringList{"frobnicate"} << "Unknown command 'frobnicate'.\nVerbs: ";
        QTest::newRow("unknown program option") << QStringList{"--projct", "g"} << "Unknown option --projct.";
        QTest::newRow("missing file")
            << QStringList{"/nowhere/g.prj"} << "No such file or folder: /nowhere/g.prj";
        QTest::newRow("help for no verb")
            << QStringList{"--help", "improt-reports"} << "Did you mean 'import-reports'?";
    }
    void wrongFirstArgumentEndsAtOnce() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // A 20-second limit is used. A run that does not finish means a window was started instead
        // of the argument being refused.
        const Result r = run(args, 20000);
        QVERIFY2(r.finished, "the program did not end: a window started");
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // For an unknown command, the list of verbs must follow, with import-reports followed by
        // export.
        if (message.startsWith(QLatin1String("Unknown command")))
            QVERIFY2(r.err.contains("import-reports, export"), qPrintable(r.err));
        QCOMPARE(r.out, QString());
        QVERIFY(homeUntouched());
    }

    // Each verb refuses an option it does not know or one without its value, before it does anything.
    void wrongOptionOfVerb_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("mistyped option")
            << QStringList{"import-reports", "--projct", "g", "./reports"}
            << "Unknown option --projct for import-reports; did you mean --project?";
        // In the --name=value form, only the option name is reported and matched against the
        // verb's options.
        QTest::newRow("mistyped with value in it")
            << QStringList{"export", "--project", "g", "--fromat=csv", "o"}
            << "Unknown option --fromat for export; did you mean --format?";
        QTest::newRow("nothing near")
            << QStringList{"import-optimization", "--project", "g", "--colour", "x", "f"}
            << "Unknown option --colour for import-optimization.";
        QTest::newRow("value missing at the end") << QStringList{"import-reports", "./reports", "--project"}
                                                  << "--project of import-reports needs a value.";
        // --table is followed by another option, which is not taken as its value.
        QTest::newRow("value missing before an option")
            << QStringList{"export", "--project", "g", "--table", "--format", "csv", "o"}
            << "--table of export needs a value.";
        QTest::newRow("flag given a value") << QStringList{"export", "--json=yes", "--project", "g", "o"}
                                            << "--json of export takes no value.";
        // --json comes before the mistake, so the usage error must also appear as a JSON object on
        // standard output.
        QTest::newRow("under --json")
            << QStringList{"import-reports", "--json", "--projct", "g", "./reports"}
            << "Unknown option --projct for import-reports; did you mean --project?";
    }
    void wrongOptionOfVerb() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Result r = run(args, 20000);
        QVERIFY(r.finished);
        QCOMPARE(r.status, 2);
        // The message must be the whole first line of standard error, and the usage of that verb
        // must follow it.
        QVERIFY2(r.err.startsWith(message + QLatin1Char('\n')), qPrintable(r.err));
        QVERIFY2(r.err.contains("Usage: quorvex " + args.first()), qPrintable(r.err));
        // Under --json, standard output carries an object with status 2 and the same message as
        // its error. Otherwise standard output stays empty.
        if (args.contains("--json")) {
            const QJsonObject o = json(r);
            QCOMPARE(o.value("status").toInt(), 2);
            QCOMPARE(o.value("error").toString(), message);
        } else {
            QCOMPARE(r.out, QString());
        }
        QVERIFY(homeUntouched());
    }

    void helpOfOneVerb_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("--help VERB") << QStringList{"--help", "export"};
        // --help wins even after --project and its value; the verb does nothing else.
        QTest::newRow("VERB --help") << QStringList{"export", "--project", "g", "--help"};
    }
    void helpOfOneVerb() {
        QFETCH(QStringList, args);
        const Result r = run(args, 20000);
        QCOMPARE(r.status, 0);
        // Only the usage of export is printed, including its list of exit statuses (3 among them),
        // and no other verb's text.
        QVERIFY2(r.out.startsWith("Usage: quorvex export --project NAME"), qPrintable(r.out));
        QVERIFY(r.out.contains("--json"));
        QVERIFY(r.out.contains("3 the project or settings database"));
        QVERIFY(!r.out.contains("import-reports"));
        QVERIFY(homeUntouched());
    }

    // --json: one object on standard output at the end, the summary on standard error.
    void importAndExportAsJson() {
        QTemporaryDir pages;
        QVERIFY(writeFile(pages.filePath("one.htm"), page(QStringLiteral("Json One"))));
        QVERIFY(writeFile(pages.filePath("two.htm"), page(QStringLiteral("Json Two"))));
        // The copied fixture is not a report, so it is counted in notReports and listed in
        // passedOver with a reason rather than counted as failed.
        QVERIFY(QFile::copy(localFixture("reports/not_a_report.htm"), pages.filePath("notes.htm")));
        const QStringList import{"import-reports", "--json", "--home",    m_work.path(),
                                 "--project",      "Js",     pages.path()};
        Result r = run(import);
        QCOMPARE(r.status, 0);
        QVERIFY2(r.err.contains("Reports imported: 2"), qPrintable(r.err));
        // Standard output holds exactly one newline: the object is written on a single line.
        QCOMPARE(r.out.count(QLatin1Char('\n')), 1);
        QJsonObject o = json(r);
        QCOMPARE(o.value("verb").toString(), QStringLiteral("import-reports"));
        QCOMPARE(o.value("status").toInt(-1), 0);
        QCOMPARE(o.value("imported").toInt(), 2);
        QCOMPARE(o.value("duplicates").toInt(), 0);
        QCOMPARE(o.value("notReports").toInt(), 1);
        QCOMPARE(o.value("failed").toInt(), 0);
        QCOMPARE(o.value("failures").toArray(), QJsonArray());
        const QJsonObject passed = o.value("passedOver").toArray().at(0).toObject();
        QCOMPARE(passed.value("file").toString(), pages.filePath("notes.htm"));
        QVERIFY(!passed.value("reason").toString().isEmpty());
        const QString projectFile = o.value("projectFile").toString();
        QVERIFY2(QFileInfo(projectFile).isFile() && projectFile.endsWith("/Js.prj"), qPrintable(projectFile));

        // Again: duplicates now, and a page the import cannot store is named with its reason.
        const QString reports = QFileInfo(projectFile).absolutePath() + "/Js/Reports";
        QVERIFY(QDir(reports).removeRecursively());
        QVERIFY(writeFile(reports, "in the way"));
        QVERIFY(writeFile(pages.filePath("three.htm"), page(QStringLiteral("Json Three"))));
        r = run(import);
        // A failed page makes the whole run end with status 1, even though one.htm was recognised
        // as a duplicate.
        QCOMPARE(r.status, 1);
        o = json(r);
        QCOMPARE(o.value("status").toInt(), 1);
        // one.htm is a duplicate, three.htm fails and ends the run before two.htm.
        QCOMPARE(o.value("duplicates").toInt(), 1);
        QCOMPARE(o.value("failed").toInt(), 1);
        QVERIFY(o.value("stopped").toBool());
        const QJsonObject failure = o.value("failures").toArray().at(0).toObject();
        QCOMPARE(failure.value("file").toString(), pages.filePath("three.htm"));
        QVERIFY2(failure.value("reason").toString().contains("cannot write"), qPrintable(r.out));
        // The blocking file is removed before the exports below.
        QVERIFY(QFile::remove(reports));

        const QString out = m_input.filePath("js.xlsx");
        // The export is sorted by Name. Its row count is 2: one.htm and two.htm from the first
        // run, since three.htm failed and two.htm was not reached again.
        r = run({"export", "--home", m_work.path(), "--project", "Js", "--table", "reports", "--format",
                 "xlsx", "--json", "--sort", "Name", out});
        QCOMPARE(r.status, 0);
        o = json(r);
        QCOMPARE(o.value("verb").toString(), QStringLiteral("export"));
        QCOMPARE(o.value("output").toString(), out);
        QCOMPARE(o.value("projectFile").toString(), projectFile);
        QCOMPARE(o.value("format").toString(), QStringLiteral("xlsx"));
        QCOMPARE(o.value("rows").toInt(), 2);
        QVERIFY(o.value("written").toBool());
        const Spreadsheet sheet = readSpreadsheet(out);
        // The sheet is read only when a spreadsheet reader is available. The 3 rows are the header
        // plus the 2 reports.
        if (!sheet.readerMissing) {
            QCOMPARE(sheet.rows.size(), 3);
            // The header is exactly as wide as the column count reported in the JSON.
            QCOMPARE(sheet.rows[0].toArray().size(), o.value("columns").toInt());
        }

        // A file that cannot be written: status 1, the reason in the JSON.
        r = run({"export", "--home", m_work.path(), "--project", "Js", "--table", "reports", "--format",
                 "csv", "--json", m_input.filePath("no-folder/js.csv")});
        QCOMPARE(r.status, 1);
        o = json(r);
        QCOMPARE(o.value("status").toInt(), 1);
        // toBool(true) makes a missing written key fail the comparison, not pass it.
        QCOMPARE(o.value("written").toBool(true), false);
        QVERIFY(!o.value("error").toString().isEmpty());
        QVERIFY(r.err.contains("Could not write"));

        // A usage error still ends with the object, its status 2.
        r = run({"export", "--home", m_work.path(), "--project", "Js", "--table", "nothing", "--format",
                 "csv", "--json", out});
        QCOMPARE(r.status, 2);
        QCOMPARE(json(r).value("status").toInt(), 2);
    }

    // The real pages make a grid of several hundred columns: XLSX holds it on one sheet, XLS on
    // sheets of 256 columns, each further one starting with id; nothing is lost either way.
    void fixturesProjectExportsEveryColumn() {
        if (sharedFixtures().isEmpty()) QSKIP("the shared MetaTrader fixtures are absent");
        const QStringList base{"--home", m_work.path(), "--project", "Wide"};
        // The three fixture folders all go into one project, Wide.
        Result r = run(QStringList{"import-reports", "--json"} + base +
                       QStringList{sharedFixture("reports-en"), sharedFixture("reports-ru"),
                                   sharedFixture("reports-other")});
        QCOMPARE(r.status, 0);
        const int imported = json(r).value("imported").toInt();
        QVERIFY(imported > 10);

        // Returns the path of the exported file, or an empty string when the export did not end
        // with status 0.
        auto exportAs = [&](const QString& format) {
            const QString out = m_input.filePath("wide." + format);
            const Result e = run(QStringList{"export", "--table", "reports", "--format", format, "--json"} +
                                 base + QStringList{out});
            return e.status == 0 ? out : QString();
        };
        const QString csv = exportAs("csv");
        QVERIFY(!csv.isEmpty());
        QFile csvFile(csv);
        QVERIFY(csvFile.open(QIODevice::ReadOnly));
        // The CSV header is split on ';'. mid(1).chopped(1) strips the quote at each end of every
        // title.
        QStringList titles = QString::fromLatin1(csvFile.readLine()).trimmed().split(';');
        for (QString& t : titles)
            t = t.mid(1).chopped(1);
        // More than 256 columns is what makes the XLS export split across sheets.
        QVERIFY2(titles.size() > 256 && titles.filter(QRegularExpression("^Var_")).size() > 200,
                 qPrintable(titles.join(',')));
        QVERIFY(titles.contains("id"));

        const QString xlsx = exportAs("xlsx");
        QVERIFY(!xlsx.isEmpty());
        const Spreadsheet book = readSpreadsheet(xlsx);
        if (book.readerMissing) QSKIP(kSpreadsheetReaderMissing);
        QCOMPARE(book.sheets, 1);
        // A single sheet with the header plus one row per imported report.
        QCOMPARE(book.rows.size(), 1 + imported);
        QStringList got;
        for (const QJsonValue& v : book.rows[0].toArray())
            got.append(v.toString());
        QCOMPARE(got, titles);

        const QString xls = exportAs("xls");
        QVERIFY(!xls.isEmpty());
        got.clear();
        // The first sheet holds 256 columns, and each further sheet repeats id plus 255 new ones.
        // That gives ceil((titles-1)/255); for 600 titles, (599+254)/255 = 3 sheets: 256, then
        // 511, then 766 columns covered.
        const int sheets = int(titles.size() - 1 + 254) / 255;
        for (int s = 0; s < sheets; ++s) {
            const Spreadsheet sheet = readSpreadsheet(xls, s);
            QCOMPARE(sheet.sheets, sheets);
            QCOMPARE(sheet.rows.size(), 1 + imported);
            const QJsonArray head = sheet.rows[0].toArray();
            QVERIFY(head.size() <= 256);
            // On later sheets the repeated id is checked and then skipped, so joining the headers
            // must give the CSV titles exactly.
            if (s > 0) QCOMPARE(head[0].toString(), QStringLiteral("id"));
            for (int c = s > 0 ? 1 : 0; c < head.size(); ++c)
                got.append(head[c].toString());
        }
        QCOMPARE(got, titles);
    }

    // The project or the settings database that cannot be opened: status 3.
    void databaseThatCannotBeOpened() {
        // The fresh home holds no project named Nothing, so the export cannot open its database
        // and ends with status 3.
        QTemporaryDir home;
        const Result missing = run({"export", "--home", home.path(), "--project", "Nothing", "--table",
                                    "reports", "--format", "csv", m_input.filePath("n.csv")});
        QCOMPARE(missing.status, 3);
        QVERIFY2(missing.err.contains("No project Nothing"), qPrintable(missing.err));
    }

    // What the program starts on: a project file to open, pages and folders to import, the home.
    void startArguments() {
        // parseStartArguments is called in this process; no program is started.
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("Mine.prj"), "SQLite format 3"));
        QVERIFY(writeFile(dir.filePath("page.htm"), "<html>"));
        StartArguments a = parseStartArguments(
            {dir.filePath("page.htm"), "--home", "/tmp/h", dir.filePath("Mine.prj"), dir.path()});
        QCOMPARE(a.error, QString());
        QCOMPARE(a.home, QStringLiteral("/tmp/h"));
        QCOMPARE(a.projectFile, dir.filePath("Mine.prj"));
        // Arguments other than the project file and the --home value become imports, in the order
        // given.
        QCOMPARE(a.imports, (QStringList{dir.filePath("page.htm"), dir.path()}));
        // Two project files are refused, and so is --home without a value.
        QVERIFY(!parseStartArguments({dir.filePath("Mine.prj"), dir.filePath("Mine.prj")}).error.isEmpty());
        QVERIFY(!parseStartArguments({"--home"}).error.isEmpty());

        // From the menu: $XDG_DATA_HOME/quorvex, by default ~/.local/share/quorvex; --home still wins.
        const QByteArray saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dir.path().toUtf8());
        QCOMPARE(parseStartArguments({"--desktop"}).home, dir.filePath("quorvex"));
        QCOMPARE(parseStartArguments({"--desktop", "--home=/tmp/h"}).home, QStringLiteral("/tmp/h"));
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(parseStartArguments({"--desktop"}).home, QDir::homePath() + "/.local/share/quorvex");
        // Without --desktop or --home, the home stays empty.
        QCOMPARE(parseStartArguments({}).home, QString());
        if (!saved.isEmpty()) qputenv("XDG_DATA_HOME", saved);
    }

    // The completion script offers the verbs, their options and the fixed values.
    void bashCompletion_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("verbs") << "quorvex im" << QStringList{"import-optimization", "import-reports"};
        QTest::newRow("options") << "quorvex export --f" << QStringList{"--filter", "--format"};
        QTest::newRow("formats") << "quorvex export --format x" << QStringList{"xls", "xlsx"};
        QTest::newRow("tables") << "quorvex export --table " << QStringList{"reports", "optimization"};
        QTest::newRow("periods") << "quorvex import-optimization --period H" << QStringList{"H1", "H4"};
        QTest::newRow("help of a verb") << "quorvex --help ex" << QStringList{"export"};
    }
    void bashCompletion() {
        QFETCH(QString, line);
        QFETCH(QStringList, offered);
        const QString bash = QStandardPaths::findExecutable(QStringLiteral("bash"));
        if (bash.isEmpty()) QSKIP("no bash");
        const Result script = run({"--bash-completion"}, 20000);
        QCOMPARE(script.status, 0);
        const QString file = m_input.filePath("quorvex.bash");
        QVERIFY(writeFile(file, script.out.toUtf8()));
        // Each word is quoted into a bash array. "quorvex export --table " splits into four words,
        // the last one empty, so COMP_CWORD is 3 and every table is offered.
        QStringList words = line.split(QLatin1Char(' '));
        QString array;
        for (const QString& w : words)
            array += QLatin1Char('"') + w + QStringLiteral("\" ");
        QProcess p;
        // The script is sourced and its _quorvex function called with the simulated line. Each
        // entry of COMPREPLY is printed on its own line.
        p.start(bash, {"-c", QStringLiteral("source '%1'; COMP_WORDS=(%2); COMP_CWORD=%3; _quorvex; "
                                            "printf '%s\\n' \"${COMPREPLY[@]}\"")
                                 .arg(file, array)
                                 .arg(words.size() - 1)});
        QVERIFY(p.waitForFinished(20000));
        QStringList got = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        // Both lists are sorted, so the order of the offers is not checked.
        got.sort();
        offered.sort();
        QCOMPARE(got, offered);
    }
};

// The test needs no GUI application; every run of the program happens in a child process.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
