// The command-line report import killed with SIGKILL at random moments, again and again, over a
// folder of pages: after every kill the databases are sound and every stored record is whole (its
// page, its chart when the page has one, its page copy), no report is stored twice, and a final
// import completes the project to exactly what an uninterrupted import stores.

#include "KillLoop.h"
#include "CoreTestSupport.h"

#include "core/base/AppState.h"
#include "core/db/Sqlite.h"
#include "core/platform/Platform.h"
#include "core/project/ProjectDb.h"
#include "core/reports/ReportImport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <csignal>

using namespace qvx;

namespace {

using test::readFile;
using test::writeFile;

const QString kProject = QStringLiteral("Killed");

// A record as the import stores it, without its id (which depends on the order of import).
struct StoredReport {
    qint64 id = 0;
    QString key; // Name, Symbol, Period, dates, Model, TotalProfit, Settings
    QByteArray screen;
    bool screenNull = true;
    qint64 reportSize = 0;
};

QString userDirOf(const QString& home) {
    return home + QLatin1Char('/') + GetUserLoginName() + QLatin1Char('/');
}

QString integrityOf(const QString& file) {
    SqliteDb db(file);
    auto st = db.prepare(QStringLiteral("PRAGMA integrity_check"));
    QStringList lines;
    while (st.step())
        lines.append(st.text(0));
    return lines.join(QLatin1Char('\n'));
}

// Rows of every table of a database, by table name.
QHash<QString, qint64> tableSizes(const QString& file) {
    QHash<QString, qint64> sizes;
    SqliteDb db(file);
    QStringList tables;
    auto st = db.prepare(QStringLiteral("select name from sqlite_master where type='table'"));
    while (st.step())
        tables.append(st.text(0));
    for (const QString& t : tables) {
        auto count = db.prepare(QStringLiteral("select count(*) from \"%1\"").arg(t));
        count.step();
        sizes.insert(t, count.int64(0));
    }
    return sizes;
}

QList<StoredReport> storedReports(const QString& projectFile) {
    QList<StoredReport> list;
    SqliteDb db(projectFile);
    if (!db.tableExists(QStringLiteral("datarep"))) return list;
    auto st =
        db.prepare(QStringLiteral("select id, Name, Symbol, Period, DateFrom, DateTo, Model, TotalProfit, "
                                  "Settings, Screen, length(Report) from datarep"));
    while (st.step()) {
        StoredReport r;
        r.id = st.int64(0);
        QStringList parts;
        for (int c = 1; c <= 8; ++c)
            parts.append(st.isNull(c) ? QStringLiteral("<null>") : st.text(c));
        r.key = parts.join(QChar(0x1f));
        r.screenNull = st.isNull(9);
        r.screen = st.blob(9);
        r.reportSize = st.isNull(10) ? 0 : st.int64(10);
        list.append(r);
    }
    return list;
}

} // namespace

class KillReportsTest : public QObject {
    Q_OBJECT

    QString m_bin;
    QTemporaryDir m_pages;
    QStringList m_files;
    QHash<QString, StoredReport> m_expected; // by key, from an import nobody interrupted
    QHash<QString, qint64> m_expectedSettingsTables;
    QStringList m_expectedProjectTables;
    qint64 m_fullRunMs = 0;

    int runImport(const QString& home, const QStringList& files, QString* output = nullptr) {
        QProcess p;
        p.start(m_bin, QStringList{QStringLiteral("import-reports"), QStringLiteral("--project"), kProject,
                                   QStringLiteral("--home"), home} +
                           files);
        if (!p.waitForFinished(120000)) return -1;
        if (output) *output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    // Writes the folder of pages: the real pages of moderate size when present, and always eight
    // tests of one expert that differ only in their inputs and chart, so their stored copies share
    // every part of their names but the record id.
    void writePages() {
        const QString dir = m_pages.path() + QLatin1Char('/');
        if (!test::sharedFixtures().isEmpty()) {
            for (const QString& sub : {QStringLiteral("reports-en"), QStringLiteral("reports-ru"),
                                      QStringLiteral("reports-other")}) {
                const QDir folder(test::sharedFixture(sub));
                for (const QFileInfo& page : folder.entryInfoList({QStringLiteral("*.htm")}, QDir::Files)) {
                    if (page.size() > 160 * 1024) continue; // keeps one run short
                    QFile::copy(page.filePath(), dir + page.fileName());
                    const QString chart =
                        page.path() + QLatin1Char('/') + page.completeBaseName() + QStringLiteral(".gif");
                    if (QFileInfo::exists(chart))
                        QFile::copy(chart, dir + page.completeBaseName() + QStringLiteral(".gif"));
                }
            }
        }
        const QByteArray page = readFile(test::localFixture(QStringLiteral("reports/en_super_model.htm")));
        const QByteArray chart = readFile(test::localFixture(QStringLiteral("reports/en_super_model.gif")));
        QVERIFY(!page.isEmpty() && chart.size() > 16);
        const QByteArray params = "Parameters</td><td colspan=4>";
        const qsizetype at = page.indexOf(params) + params.size();
        const qsizetype end = page.indexOf("</td>", at);
        QVERIFY(at > params.size() && end > at);
        for (int v = 1; v <= 8; ++v) {
            QByteArray variant = page;
            variant.replace(at, end - at, "Lots=0.1; Variant=" + QByteArray::number(v) + "; ");
            const QString name = QStringLiteral("variant%1").arg(v, 2, 10, QLatin1Char('0'));
            QVERIFY(writeFile(dir + name + QStringLiteral(".htm"), variant));
            if (v % 3 == 0) continue; // some tests have no chart
            QByteArray picture = chart;
            picture[13] = char(v); // the first colour of the palette: a picture of its own
            QVERIFY(writeFile(dir + name + QStringLiteral(".gif"), picture));
        }
        QVERIFY(QFile::copy(test::localFixture(QStringLiteral("reports/not_a_report.htm")),
                            dir + QStringLiteral("notes.htm")));
        for (const QFileInfo& f : QDir(dir).entryInfoList({QStringLiteral("*.htm")}, QDir::Files))
            m_files.append(f.filePath());
    }

    // Everything that must hold whenever the import stopped, killed or not.
    void verifySound(const QString& home, const QString& when) {
        const QString userDir = userDirOf(home);
        const QString settings = userDir + QStringLiteral("settings");
        if (QFileInfo::exists(settings)) QCOMPARE(integrityOf(settings), QStringLiteral("ok"));
        const QString projectFile = userDir + kProject + QStringLiteral(".prj");
        if (!QFileInfo::exists(projectFile)) return;
        QVERIFY2(integrityOf(projectFile) == QLatin1String("ok"), qPrintable(when));

        const QStringList copies =
            QDir(userDir + kProject + QStringLiteral("/Reports")).entryList({QStringLiteral("*.htm")});
        QSet<QString> seen;
        for (const StoredReport& r : storedReports(projectFile)) {
            const QString what = when + QStringLiteral(": record %1 ").arg(r.id) + r.key;
            QVERIFY2(m_expected.contains(r.key), qPrintable(what + QStringLiteral(" is no known report")));
            QVERIFY2(!seen.contains(r.key), qPrintable(what + QStringLiteral(" is stored twice")));
            seen.insert(r.key);
            const StoredReport& want = m_expected[r.key];
            QVERIFY2(r.reportSize > 0, qPrintable(what + QStringLiteral(" has no page")));
            QVERIFY2(r.screenNull == want.screenNull && r.screen == want.screen,
                     qPrintable(what + QStringLiteral(" does not have the chart of its page")));
            const QString prefix = QString::number(r.id) + QLatin1Char('_');
            QVERIFY2(std::any_of(copies.cbegin(), copies.cend(),
                                 [&prefix](const QString& c) { return c.startsWith(prefix); }),
                     qPrintable(what + QStringLiteral(" has no page copy")));
        }
    }

private slots:
    void initTestCase() {
        m_bin = qEnvironmentVariable("QUORVEX_BIN");
        if (m_bin.isEmpty()) QSKIP("QUORVEX_BIN does not name the program (run through ctest)");
        writePages();

        QTemporaryDir home;
        QElapsedTimer timer;
        timer.start();
        QString out;
        QCOMPARE(runImport(home.path(), m_files, &out), 0);
        m_fullRunMs = timer.elapsed();
        const QString projectFile = userDirOf(home.path()) + kProject + QStringLiteral(".prj");
        for (const StoredReport& r : storedReports(projectFile))
            m_expected.insert(r.key, r);
        QVERIFY2(m_expected.size() >= 8, qPrintable(out));
        m_expectedSettingsTables = tableSizes(userDirOf(home.path()) + QStringLiteral("settings"));
        m_expectedProjectTables = tableSizes(projectFile).keys();
        m_expectedProjectTables.sort();
        qInfo("%lld reports, one uninterrupted import: %lld ms", qlonglong(m_expected.size()),
              qlonglong(m_fullRunMs));
    }

    // What a kill between writing the chart copy and committing the record leaves behind: a copy
    // named after an id that no record has. The next report given that id shows its own chart.
    void leftoverChartOfAnUnfinishedImport() {
        test::TempHome home;
        QVERIFY(home.start());
        test::createProject(QStringLiteral("Leftover"));
        const ProjectPaths project = ProjectPaths::current();
        const QString base =
            ReportBaseName(QStringLiteral("1"), QStringLiteral("Super Model"), QStringLiteral("GBPUSD"),
                           QStringLiteral("H1"), QStringLiteral("Control points"),
                           QStringLiteral("2013-01-01"), QStringLiteral("2013-12-31"));
        const QString leftover = project.folder + QStringLiteral("/Reports/") + base + QStringLiteral(".gif");
        QByteArray otherChart = readFile(test::localFixture(QStringLiteral("reports/en_super_model.gif")));
        otherChart[13] = char(0x77);
        QVERIFY(writeFile(leftover, otherChart));

        ReportImporter importer(project, app().SettingsFile);
        const ReportFileOutcome outcome =
            importer.importFile(test::localFixture(QStringLiteral("reports/en_super_model.htm")));
        QCOMPARE(outcome.recordId, 1);
        const QByteArray chart = readFile(test::localFixture(QStringLiteral("reports/en_super_model.gif")));
        QCOMPARE(readFile(leftover), chart);
        QCOMPARE(storedReports(project.file).value(0).screen, chart);
    }

    void killedAtRandomMoments() {
        test::KillLoop loop;
        loop.program = m_bin;
        loop.verb = "import-reports";
        loop.fullRunMs = m_fullRunMs;
        loop.arguments = [this](QRandomGenerator& random, const QString& home) {
            QStringList files = m_files;
            std::shuffle(files.begin(), files.end(), random); // ids meet other reports each run
            return QStringList{QStringLiteral("import-reports"), QStringLiteral("--project"), kProject,
                               QStringLiteral("--home"), home} +
                   files;
        };
        loop.verifyRun = [this](const QString& home, const QString& when) { verifySound(home, when); };
        loop.completeRound = [this](const QString& home, int round) {
            // Importing again completes the project: nothing missing, nothing doubled.
            QString out;
            QVERIFY2(runImport(home, m_files, &out) == 0, qPrintable(out));
            verifySound(home, QStringLiteral("round %1 completed").arg(round));
            if (QTest::currentTestFailed()) return;
            const QList<StoredReport> stored = storedReports(userDirOf(home) + kProject + ".prj");
            QCOMPARE(stored.size(), m_expected.size());
            QStringList tables = tableSizes(userDirOf(home) + kProject + ".prj").keys();
            tables.sort();
            QCOMPARE(tables, m_expectedProjectTables);
            QCOMPARE(tableSizes(userDirOf(home) + QStringLiteral("settings")), m_expectedSettingsTables);
        };
        test::runKillLoop(loop);
    }
};

QTEST_GUILESS_MAIN(KillReportsTest)
#include "tst_fault_kill_reports.moc"
