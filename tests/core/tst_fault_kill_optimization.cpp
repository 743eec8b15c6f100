// The command-line optimization import killed with SIGKILL at random moments: after every kill the
// databases are sound, every stored pass is whole (each of its inputs in its column), no pass is
// stored twice, and importing the same text again completes the project to exactly what an
// uninterrupted import stores, with a complete copy of the pasted text.

#include "KillLoop.h"
#include "CoreTestSupport.h"

#include "core/db/Sqlite.h"
#include "core/platform/Platform.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>

using namespace qvx;

namespace {

// Every round imports into a project of this name, inside that round's own home.
const QString kProject = QStringLiteral("Passes");

QString userDirOf(const QString& home) {
    return home + QLatin1Char('/') + GetUserLoginName() + QLatin1Char('/');
}

// A sound database yields exactly "ok"; otherwise there is one line per problem found, joined with
// newlines.
QString integrityOf(const QString& file) {
    SqliteDb db(file);
    auto st = db.prepare(QStringLiteral("PRAGMA integrity_check"));
    QStringList lines;
    while (st.step())
        lines.append(st.text(0));
    return lines.join(QLatin1Char('\n'));
}

// Every pass by its inputs text: column name -> value as text, the id left out.
using PassRow = QHash<QString, QString>;
// Keyed by the Settings column, so two rows with the same inputs collapse into one entry. A caller
// that compares `rows` with the hash size finds doubles this way. Both are empty or zero when the
// dataopt table does not exist yet, for example after a kill before it was created.
QHash<QString, PassRow> storedPasses(const QString& projectFile, int* rows = nullptr) {
    QHash<QString, PassRow> passes;
    SqliteDb db(projectFile);
    if (rows) *rows = 0;
    if (!db.tableExists(QStringLiteral("dataopt"))) return passes;
    auto st = db.prepare(QStringLiteral("select * from dataopt"));
    while (st.step()) {
        PassRow row;
        for (int c = 0; c < st.columnCount(); ++c)
            if (st.columnName(c) != QLatin1String("id"))
                row.insert(st.columnName(c), st.isNull(c) ? QStringLiteral("<null>") : st.text(c));
        passes.insert(row.value(QStringLiteral("Settings")), row);
        if (rows) ++*rows;
    }
    return passes;
}

// The passes of the real optimization report when present, then made-up ones, as the terminal's
// result table is copied: seven result cells, then name=value inputs, TAB-separated.
QByteArray pastedPasses() {
    // The real lines may be fewer than 120, or none. Made-up passes fill up to 120. For example,
    // i=1 gives "1\t-292.75\t1\t1.1\t2.5\t3.5\t1\tPeriodMA=1\tShift=1\tLots=0.2".
    QStringList lines = test::realOptimizationLines();
    for (int i = 1; lines.size() < 120; ++i)
        lines.append(QStringLiteral("%1\t%2\t%3\t1.%4\t2.5\t%5\t%6\tPeriodMA=%7\tShift=%8\tLots=0.%9")
                         .arg(i)
                         .arg(i * 7.25 - 300)
                         .arg(i % 90)
                         .arg(i % 10)
                         .arg(i * 3.5)
                         .arg(i % 40)
                         .arg(i)
                         .arg(i % 5)
                         .arg(i % 9 + 1));
    // Lines are joined by CRLF, and a CRLF also ends the last one.
    return lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

} // namespace

class KillOptimizationTest : public QObject {
    Q_OBJECT

    QString m_bin;
    QTemporaryDir m_work;
    QString m_pasted;
    // Passes from one uninterrupted import. Every later state is checked against them.
    QHash<QString, PassRow> m_expected;
    qint64 m_fullRunMs = 0;

    QStringList arguments(const QString& home) const {
        return {QStringLiteral("import-optimization"),
                QStringLiteral("--project"),
                kProject,
                QStringLiteral("--home"),
                home,
                QStringLiteral("--symbol"),
                QStringLiteral("USDJPY"),
                QStringLiteral("--period"),
                QStringLiteral("Daily"),
                QStringLiteral("--from"),
                QStringLiteral("2020-01-01"),
                QStringLiteral("--to"),
                QStringLiteral("2021-06-30"),
                m_pasted};
    }

    // Returns -1 when the run takes longer than 120 s or does not exit normally; otherwise its
    // exit status. Standard output and error are handed back together.
    int runImport(const QString& home, QString* output) {
        QProcess p;
        p.start(m_bin, arguments(home));
        if (!p.waitForFinished(120000)) return -1;
        *output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    // A missing settings or project file is accepted, because a kill may come before either one is
    // created. Whatever exists must be sound.
    void verifySound(const QString& home, const QString& when) {
        const QString userDir = userDirOf(home);
        const QString settings = userDir + QStringLiteral("settings");
        if (QFileInfo::exists(settings)) QCOMPARE(integrityOf(settings), QStringLiteral("ok"));
        const QString projectFile = userDir + kProject + QStringLiteral(".prj");
        if (!QFileInfo::exists(projectFile)) return;
        QVERIFY2(integrityOf(projectFile) == QLatin1String("ok"), qPrintable(when));
        int rows = 0;
        const QHash<QString, PassRow> passes = storedPasses(projectFile, &rows);
        // More rows than distinct Settings values means a pass was stored twice.
        QVERIFY2(rows == passes.size(), qPrintable(when + QStringLiteral(": a pass is stored twice")));
        for (auto it = passes.cbegin(); it != passes.cend(); ++it) {
            const QString what = when + QStringLiteral(": pass ") + it.key().simplified();
            // Each stored pass must be one of the uninterrupted run's passes, with every column
            // equal. A column the expected pass lacks compares against an empty string.
            QVERIFY2(m_expected.contains(it.key()), qPrintable(what + QStringLiteral(" is no pasted pass")));
            const PassRow& want = m_expected[it.key()];
            for (auto c = it->cbegin(); c != it->cend(); ++c)
                QVERIFY2(want.value(c.key()) == c.value(),
                         qPrintable(what + QStringLiteral(" column ") + c.key() + QStringLiteral(": ") +
                                    c.value() + QStringLiteral(" instead of ") + want.value(c.key())));
        }
    }

private slots:
    void initTestCase() {
        m_bin = qEnvironmentVariable("QUORVEX_BIN");
        if (m_bin.isEmpty()) QSKIP("QUORVEX_BIN does not name the program (run through ctest)");
        m_pasted = m_work.filePath(QStringLiteral("passes.txt"));
        QFile f(m_pasted);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(pastedPasses());
        f.close();

        QTemporaryDir home;
        QElapsedTimer timer;
        timer.start();
        QString out;
        // The baseline runs in a throwaway home, so no state carries over into the kill rounds.
        QVERIFY2(runImport(home.path(), &out) == 0, qPrintable(out));
        m_fullRunMs = timer.elapsed();
        m_expected = storedPasses(userDirOf(home.path()) + kProject + QStringLiteral(".prj"));
        // At least the 120 pasted passes must be stored.
        QVERIFY2(m_expected.size() >= 120, qPrintable(out));
        qInfo("%lld passes, one uninterrupted import: %lld ms", qlonglong(m_expected.size()),
              qlonglong(m_fullRunMs));
    }

    void killedAtRandomMoments() {
        test::KillLoop loop;
        loop.program = m_bin;
        loop.verb = "import-optimization";
        loop.fullRunMs = m_fullRunMs;
        // The random generator is not used: every run gets the same arguments.
        loop.arguments = [this](QRandomGenerator&, const QString& home) { return arguments(home); };
        loop.verifyRun = [this](const QString& home, const QString& when) { verifySound(home, when); };
        // After the kills of a round, one full import must finish with status 0 and leave exactly
        // the expected number of passes.
        loop.completeRound = [this](const QString& home, int round) {
            QString out;
            QVERIFY2(runImport(home, &out) == 0, qPrintable(out));
            verifySound(home, QStringLiteral("round %1 completed").arg(round));
            // Stops after the first failed check so that later lines do not pile up follow-on
            // errors.
            if (QTest::currentTestFailed()) return;
            const QString projectFile = userDirOf(home) + kProject + QStringLiteral(".prj");
            QCOMPARE(storedPasses(projectFile).size(), m_expected.size());

            // The copy of the pasted text is whole.
            static const QRegularExpression copyLine(QStringLiteral("copy: (.+)\n"));
            // The program names its copy of the pasted text on an output line starting with "copy:
            // ".
            const QString copy = copyLine.match(out).captured(1).trimmed();
            QFile stored(copy);
            QVERIFY2(stored.open(QIODevice::ReadOnly), qPrintable(out));
            QFile pasted(m_pasted);
            QVERIFY(pasted.open(QIODevice::ReadOnly));
            // The stored copy lacks the final CRLF, so one is appended before the byte comparison.
            QCOMPARE(stored.readAll() + "\r\n", pasted.readAll());
        };
        test::runKillLoop(loop);
    }
};

QTEST_GUILESS_MAIN(KillOptimizationTest)
#include "tst_fault_kill_optimization.moc"
