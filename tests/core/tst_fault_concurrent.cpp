// Two or three processes importing into one project at the same time: every page and every pass
// ends up stored once, with every input in its column, whichever process added the column first.

#include "CoreTestSupport.h"
#include "VerbProject.h"

#include "core/db/Sqlite.h"
#include "core/platform/Platform.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

#include <memory>
#include <vector>

using namespace qvx;
using namespace qvx::test;

namespace {

qint64 scalar(const QString& file, const QString& sql) {
    SqliteDb db(file, SqliteDb::Mode::ReadOnly);
    auto st = db.prepare(sql);
    return st.step() ? st.int64(0) : -1;
}

// The hand-made page of `name` with these inputs.
QByteArray pageWithInputs(const QString& name, const QString& params) {
    QByteArray bytes = page(name);
    const qsizetype at = bytes.indexOf("Parameters</td><td colspan=4>") + 29;
    const qsizetype end = bytes.indexOf("</td>", at);
    bytes.replace(at, end - at, params.toUtf8());
    return bytes;
}

} // namespace

class FaultConcurrentTest : public QObject {
    Q_OBJECT
    QString m_bin;

    // Starts every run at once and waits for all; each must end with exit status 0.
    void runTogether(const QList<QStringList>& runs) {
        std::vector<std::unique_ptr<QProcess>> processes;
        for (qsizetype i = 0; i < runs.size(); ++i) {
            processes.push_back(std::make_unique<QProcess>());
            processes.back()->setProcessChannelMode(QProcess::MergedChannels);
        }
        for (size_t i = 0; i < processes.size(); ++i)
            processes[i]->start(m_bin, runs[qsizetype(i)]);
        for (auto& p : processes) {
            QVERIFY(p->waitForFinished(300000));
            const QString out = QString::fromUtf8(p->readAll());
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, qPrintable(out));
            QVERIFY2(!out.contains("Database error"), qPrintable(out));
        }
    }

private slots:
    void initTestCase() {
        m_bin = qEnvironmentVariable("QUORVEX_BIN");
        if (m_bin.isEmpty()) QSKIP("QUORVEX_BIN does not name the program (run through ctest)");
    }

    // Two imports of one folder: each page once. The pages bring new inputs, some spelled in
    // another letter case than others (one column for SQLite), so both processes add columns.
    void sameFolderTwiceAtOnce() {
        QTemporaryDir home, pages;
        const QStringList verb{"import-reports", "--project", "Both", "--home", home.path()};
        const QString setup = pages.filePath("setup/a.htm");
        QDir().mkpath(QFileInfo(setup).absolutePath());
        QVERIFY(writeFile(setup, pageWithInputs("Setup", "Lots=0.1; ")));
        Run first = runProgram(m_bin, verb + QStringList{setup});
        QVERIFY2(first.exitCode == 0, qPrintable(first.output));

        const int n = 120;
        const QString folder = pages.filePath("all");
        QDir().mkpath(folder);
        for (int i = 0; i < n; ++i) {
            const QString take = i % 2 ? QStringLiteral("TakeProfit") : QStringLiteral("takeProfit");
            QVERIFY(writeFile(folder + QStringLiteral("/p%1.htm").arg(i, 3, 10, QLatin1Char('0')),
                              pageWithInputs(QStringLiteral("EA%1").arg(i % 4),
                                             QStringLiteral("%1=%2; Input%3=%4; Lots=0.%2; ")
                                                 .arg(take)
                                                 .arg(i)
                                                 .arg(i % 10)
                                                 .arg(i % 3))));
        }
        runTogether({verb + QStringList{folder}, verb + QStringList{folder}});

        const QString file =
            home.path() + QLatin1Char('/') + GetUserLoginName() + QStringLiteral("/Both.prj");
        QCOMPARE(scalar(file, "select count(*) from datarep"), n + 1);
        QCOMPARE(scalar(file, "select count(*) from (select distinct Name, Settings from datarep)"), n + 1);
        QCOMPARE(scalar(file, "select count(*) from datarep where Var_TakeProfit is null"), 1);
        QCOMPARE(scalar(file, "select count(*) from datarep where Var_Lots is null"), 0);
        QCOMPARE(QDir(home.path() + QLatin1Char('/') + GetUserLoginName() + QStringLiteral("/Both/Reports"))
                     .entryList({"*.htm"}, QDir::Files)
                     .size(),
                 n + 1);
    }

    // Three optimization imports at once: two of the same passes, one of another run whose inputs
    // are spelled in another letter case. Each pass once, every input stored.
    void samePassesTwiceAtOnce() {
        QTemporaryDir home, input;
        const QStringList verb{"import-optimization", "--project", "Opt", "--home", home.path()};
        const QString setup = input.filePath("setup.txt");
        QVERIFY(writeFile(setup, "1\t1\t1\t1\t1\t1\t1\tz=1\r\n"));
        Run first = runProgram(m_bin, verb + QStringList{setup});
        QVERIFY2(first.exitCode == 0, qPrintable(first.output));

        const int n = 1500;
        QByteArray upper, lower;
        for (int i = 0; i < n; ++i) {
            QString inputs;
            for (int k = 0; k < 30; ++k)
                inputs += QStringLiteral("\tIn%1=%2").arg(k).arg(i + k);
            const QString line = QStringLiteral("%1\t%2\t3\t1.5\t2\t4\t5").arg(i).arg(i * 2) + inputs;
            upper += line.toUtf8() + "\r\n";
            lower += line.toLower().toUtf8() + "\r\n";
        }
        const QString a = input.filePath("upper.txt"), b = input.filePath("lower.txt");
        QVERIFY(writeFile(a, upper));
        QVERIFY(writeFile(b, lower));
        // Each run names its symbol: a run without one takes the last one saved in the project.
        runTogether({verb + QStringList{"--symbol", "EURUSD", a}, verb + QStringList{"--symbol", "EURUSD", a},
                     verb + QStringList{"--symbol", "GBPUSD", b}});

        const QString file = home.path() + QLatin1Char('/') + GetUserLoginName() + QStringLiteral("/Opt.prj");
        QCOMPARE(scalar(file, "select count(*) from dataopt"), 2 * n + 1);
        QCOMPARE(scalar(file, "select count(*) from (select distinct Symbol, Settings from dataopt)"),
                 2 * n + 1);
        for (int k = 0; k < 30; ++k)
            QCOMPARE(
                scalar(file, QStringLiteral("select count(*) from dataopt where Var_In%1 is null").arg(k)),
                1);
        QCOMPARE(
            scalar(file, "select count(*) from dataopt where Symbol='GBPUSD' and Var_In29 = Iteration + 29"),
            n);
    }
};

QTEST_GUILESS_MAIN(FaultConcurrentTest)
#include "tst_fault_concurrent.moc"
