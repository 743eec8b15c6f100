// Replays every input that once made a parser of outside input crash (tests/fixtures/fuzz/<target>/),
// and the real terminal pages, through the same entry points the fuzzers use.

#include "FuzzTargets.h"
#include "CoreTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QtTest>

class FuzzRegressionTest : public QObject {
    Q_OBJECT

    static void replay(const QString& folder, int (*run)(const uint8_t*, size_t)) {
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            QCOMPARE(run(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())), 0);
        }
    }

private slots:
    void savedCrashes_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(qvx::fuzz::kTargets)); ++i)
            QTest::newRow(qvx::fuzz::kTargets[i].name) << i;
    }

    void savedCrashes() {
        QFETCH(int, index);
        const auto& target = qvx::fuzz::kTargets[index];
        replay(qvx::test::localFixture(QStringLiteral("fuzz/") + QLatin1String(target.name)), target.run);
    }

    void realPages() {
        QVX_REQUIRE_SHARED_FIXTURES();
        replay(qvx::test::sharedFixtures(), qvx::fuzz::reportPage);
    }
};

QTEST_GUILESS_MAIN(FuzzRegressionTest)
#include "tst_fuzz_regressions.moc"
