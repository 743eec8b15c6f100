#include "CoreTestSupport.h"

#include "core/db/Sqlite.h"
#include "core/optimization/KdTree.h"
#include "core/optimization/OptimizationImport.h"
#include "core/optimization/Stability.h"
#include "core/optimization/StabilityTable.h"
#include "core/project/ProjectDb.h"

#include <QtTest>

#include <random>
#include <set>

using namespace qvx;

namespace {

struct Scores {
    QVariant neighbours, mean, worst, score;
};

// A project database of its own with passes written straight into dataopt.
class PassTable {
public:
    PassTable() {
        m_project = {QStringLiteral("P"), m_dir.filePath(QStringLiteral("P.prj")),
                     m_dir.filePath(QStringLiteral("P"))};
        m_db.open(m_project.file, SqliteDb::Mode::ReadWriteCreate);
        m_db.exec(createTableStatement(QStringLiteral("dataopt")));
        m_db.exec(createTableStatement(QStringLiteral("ini")));
        m_db.exec(QStringLiteral("PRAGMA synchronous=OFF")); // scratch data: no sync per pass
    }
    const ProjectPaths& project() const { return m_project; }
    // Adds a pass of the run named by `symbol`; returns its id.
    qint64 add(const QString& settings, const QVariant& result,
               const QString& symbol = QStringLiteral("EURUSD")) {
        auto st = m_db.prepare(
            QStringLiteral("insert into dataopt (Name,Symbol,Period,DateFrom,DateTo,Model,Deposit,"
                           "TotalProfit,Settings) values ('EA',?,'H1','2024-01-01','2024-12-31',"
                           "'Every tick',10000,?,?)"));
        st.bindText(1, symbol).bindVariant(2, result).bindText(3, settings);
        st.run();
        return m_db.lastInsertId();
    }
    StabilityReport score(const StabilityOptions& options = {}) {
        return storeStability(m_project, QStringLiteral("dataopt"), options);
    }
    Scores scores(qint64 id) const {
        SqliteDb db(m_project.file);
        auto st = db.prepare(
            QStringLiteral("select StabNeighbours, StabMean, StabWorst, StabScore from dataopt where id=?"));
        st.bindInt64(1, id);
        if (!st.step()) return {};
        return {st.value(0), st.value(1), st.value(2), st.value(3)};
    }
    // Ids in the order a grid sorted by StabScore descending shows them.
    QList<qint64> byScore() const {
        SqliteDb db(m_project.file);
        auto st = db.prepare(QStringLiteral("select id from dataopt order by StabScore desc, id"));
        QList<qint64> ids;
        while (st.step())
            ids.append(st.int64(0));
        return ids;
    }

private:
    QTemporaryDir m_dir;
    ProjectPaths m_project;
    SqliteDb m_db;
};

QString point(double a, double b) {
    return QStringLiteral("a=%1\nb=%2\n").arg(a).arg(b);
}

} // namespace

class StabilityTest : public QObject {
    Q_OBJECT

private slots:
    // A 10 x 10 grid of zeros with one spike of 300 and a 3 x 3 plateau of 100: the plateau's centre
    // stands first, the spike scores below it.
    void plateauBeatsSpike() {
        PassTable t;
        QHash<QPair<int, int>, qint64> id;
        for (int a = 1; a <= 10; ++a)
            for (int b = 1; b <= 10; ++b) {
                const bool plateau = a >= 7 && a <= 9 && b >= 7 && b <= 9;
                const double v = (a == 2 && b == 2) ? 300 : plateau ? 100 : 0;
                id[{a, b}] = t.add(point(a, b), v);
            }
        const StabilityReport r = t.score();
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.gridRuns, 1);
        QCOMPARE(r.passes, 100);
        const Scores centre = t.scores(id[qMakePair(8, 8)]);
        QCOMPARE(centre.neighbours.toInt(), 8);
        QCOMPARE(centre.mean.toDouble(), 100.0);
        QCOMPARE(centre.worst.toDouble(), 100.0);
        QCOMPARE(centre.score.toDouble(), 100.0);
        const Scores spike = t.scores(id[qMakePair(2, 2)]);
        const double mean = 300.0 / 9, sd = std::sqrt(300.0 * 300.0 / 9 - mean * mean);
        QCOMPARE(spike.mean.toDouble(), mean);
        QCOMPARE(spike.worst.toDouble(), 0.0);
        QVERIFY(qAbs(spike.score.toDouble() - (mean - sd)) < 1e-9);
        QCOMPARE(t.scores(id[qMakePair(1, 1)]).neighbours.toInt(), 3); // a corner
        QCOMPARE(t.byScore().first(), id[qMakePair(8, 8)]);
        QVERIFY(t.byScore().indexOf(id[qMakePair(2, 2)]) > t.byScore().indexOf(id[qMakePair(9, 9)]));

        // Radius 2 takes the 5 x 5 box.
        t.score({QStringLiteral("TotalProfit"), 2});
        QCOMPARE(t.scores(id[qMakePair(5, 5)]).neighbours.toInt(), 24);
    }

    // The real passes are a genetic sample (92 of the 210 points of a 7 x 6 x 5 grid): each pass is
    // taken with its 8 nearest passes, the inputs scaled by their ranges (30, 25 and 0.4).
    void realPassesUseNearest() {
        QVX_REQUIRE_SHARED_FIXTURES();
        PassTable t;
        OptimizationRunInfo run;
        run.name = QStringLiteral("reverse-4w");
        const OptimizationImportResult imported =
            GetData(t.project(), run, test::realOptimizationLines().join(QLatin1Char('\n')), 0);
        QCOMPARE(imported.stored, 92);
        const StabilityReport r = t.score();
        QCOMPARE(r.nearestRuns, 1);
        QCOMPARE(r.gridRuns, 0);
        // By hand: pass 1 (25, 30, 0.5, profit 77.1) has as nearest (30,30,0.5) (20,25,0.5) (30,30,0.4)
        // (15,30,0.5) (30,25,0.4) (15,25,0.5) (15,30,0.4) (20,20,0.5); the ninth is clearly farther.
        struct Expected {
            qint64 iteration;
            double mean, worst, score;
        };
        for (const Expected& e :
             {Expected{1, 71.892222222, 46.38, 54.605323665}, Expected{2, 136.717777778, 48.57, 93.736429426},
              Expected{11, 118.877777778, 92.38, 98.058574155}}) {
            SqliteDb db(t.project().file);
            auto st = db.prepare(QStringLiteral("select id from dataopt where Iteration=?"));
            st.bindInt64(1, e.iteration);
            QVERIFY(st.step());
            const Scores s = t.scores(st.int64(0));
            QCOMPARE(s.neighbours.toInt(), 8);
            QVERIFY2(qAbs(s.mean.toDouble() - e.mean) < 1e-6, qPrintable(s.mean.toString()));
            QCOMPARE(s.worst.toDouble(), e.worst);
            QVERIFY2(qAbs(s.score.toDouble() - e.score) < 1e-6, qPrintable(s.score.toString()));
        }
    }

    // The same inputs made into the full 7 x 6 x 5 grid: the grid rule, 7 neighbours at a corner,
    // 26 inside.
    void fullGridUsesGridNeighbours() {
        PassTable t;
        qint64 corner = 0, inside = 0;
        for (int open = 10; open <= 40; open += 5)
            for (int close = 5; close <= 30; close += 5)
                for (int f = 1; f <= 5; ++f) {
                    const qint64 id =
                        t.add(QStringLiteral("window_open=%1\nwindow_close=%2\nIncreaseFactor=0.%3\n"
                                             "MaximumRisk=0.02\nDecreaseFactor=0.25\n")
                                  .arg(open)
                                  .arg(close)
                                  .arg(f),
                              open * 1.5 - close + f);
                    if (open == 10 && close == 5 && f == 1) corner = id;
                    if (open == 25 && close == 15 && f == 3) inside = id;
                }
        const StabilityReport r = t.score();
        QCOMPARE(r.gridRuns, 1);
        QCOMPARE(t.scores(corner).neighbours.toInt(), 7);
        QCOMPARE(t.scores(inside).neighbours.toInt(), 26);
        // A linear surface: the mean over a full box is the centre's own value.
        QVERIFY(qAbs(t.scores(inside).mean.toDouble() - (25 * 1.5 - 15 + 3)) < 1e-9);
    }

    // Scattered passes (no grid): every pass gets its k nearest.
    void scatteredUsesNearest() {
        PassTable t;
        std::mt19937 random(7);
        std::uniform_real_distribution<double> u(0, 1);
        QList<qint64> ids;
        for (int i = 0; i < 60; ++i)
            ids.append(t.add(point(u(random), u(random) * 100), u(random)));
        const StabilityReport r = t.score({QStringLiteral("TotalProfit"), 1, 5});
        QCOMPARE(r.nearestRuns, 1);
        for (qint64 id : ids)
            QCOMPARE(t.scores(id).neighbours.toInt(), 5);
    }

    // Text inputs split the neighbours; a pass without a result gets no scores and is no neighbour;
    // a pass that lacks an input only meets passes that lack it too; a run with one pass is its own.
    void textMissingAndSinglePass() {
        PassTable t;
        QList<qint64> fast, slow;
        for (int a = 1; a <= 3; ++a) {
            fast.append(t.add(QStringLiteral("a=%1\nMode=fast\n").arg(a), 10));
            slow.append(t.add(QStringLiteral("a=%1\nMode=slow\n").arg(a), 20));
        }
        const qint64 noResult = t.add(QStringLiteral("a=4\nMode=fast\n"), QVariant());
        const qint64 lacking = t.add(QStringLiteral("Mode=fast\n"), 5);
        const qint64 alone = t.add(QStringLiteral("a=1\n"), 42, QStringLiteral("GBPUSD"));
        const StabilityReport r = t.score();
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.runs, 2);
        QCOMPARE(t.scores(fast[1]).neighbours.toInt(), 2);
        QCOMPARE(t.scores(fast[1]).mean.toDouble(), 10.0);
        QCOMPARE(t.scores(slow[1]).mean.toDouble(), 20.0);
        QCOMPARE(t.scores(fast[2]).neighbours.toInt(), 1); // a=4 has no result
        QVERIFY(t.scores(noResult).score.isNull());
        QCOMPARE(t.scores(lacking).neighbours.toInt(), 0);
        QCOMPARE(t.scores(lacking).score.toDouble(), 5.0);
        QCOMPARE(t.scores(alone).neighbours.toInt(), 0);
        QCOMPARE(t.scores(alone).score.toDouble(), 42.0);
    }

    // Two runs with the same inputs in one table keep apart.
    void runsDoNotMix() {
        PassTable t;
        QList<qint64> euro, pound;
        for (int a = 1; a <= 4; ++a)
            for (int b = 1; b <= 4; ++b) {
                euro.append(t.add(point(a, b), 100));
                pound.append(t.add(point(a, b), -100, QStringLiteral("GBPUSD")));
            }
        QCOMPARE(t.score().runs, 2);
        for (qint64 id : euro)
            QCOMPARE(t.scores(id).worst.toDouble(), 100.0);
        for (qint64 id : pound)
            QCOMPARE(t.scores(id).score.toDouble(), -100.0);
    }

    // An import scores the run it touched again, with the options last used; a table that was never
    // scored gets no columns from an import.
    void importRescoresItsRun() {
        PassTable t;
        OptimizationRunInfo run;
        run.name = QStringLiteral("EA");
        auto paste = [&](int from, int to) {
            QStringList lines;
            for (int a = from; a <= to; ++a)
                lines.append(QStringLiteral("%1\t%2\t10\t1.5\t2.5\t30\t3%\ta=%1").arg(a).arg(a * 10));
            return lines.join(QLatin1Char('\n'));
        };
        GetData(t.project(), run, paste(1, 3), 0);
        QVERIFY(!TableHasField(t.project().file, QStringLiteral("StabScore"), QStringLiteral("dataopt")));
        saveStabilityOptions(t.project(), {QStringLiteral("TotalProfit"), 1, 8});
        QCOMPARE(t.score().passes, 3);
        QCOMPARE(t.scores(3).neighbours.toInt(), 1);
        GetData(t.project(), run, paste(4, 5), 3);
        QCOMPARE(t.scores(3).neighbours.toInt(), 2);
        QCOMPARE(t.scores(3).mean.toDouble(), 30.0);
        QCOMPARE(t.scores(5).neighbours.toInt(), 1);
        QCOMPARE(t.scores(5).worst.toDouble(), 40.0);
    }

    // Reports of one expert with different inputs are scored the same way.
    void reportsTable() {
        PassTable t;
        {
            SqliteDb db(t.project().file);
            db.exec(createTableStatement(QStringLiteral("datarep")));
            for (int a = 1; a <= 3; ++a)
                db.exec(QStringLiteral(
                            "insert into datarep (Name,Symbol,Period,Model,DateFrom,DateTo,Deposit,"
                            "TotalProfit,Settings) values ('EA','EURUSD','H1','Every tick','2024-01-01',"
                            "'2024-12-31',10000,%1,'a=%2\r\nComment=x\r\n')")
                            .arg(a * 10)
                            .arg(a));
        }
        const StabilityReport r = storeStability(t.project(), QStringLiteral("datarep"), {});
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.gridRuns, 1);
        SqliteDb db(t.project().file);
        auto st =
            db.prepare(QStringLiteral("select StabNeighbours, StabMean from datarep where TotalProfit=20"));
        QVERIFY(st.step());
        QCOMPARE(st.int64(0), 2);
        QCOMPARE(st.real(1), 20.0);
    }

    void unknownColumnIsRefused() {
        PassTable t;
        t.add(point(1, 1), 1);
        const StabilityReport r = t.score({QStringLiteral("Settings")});
        QVERIFY(r.badColumn);
        QVERIFY(!TableHasField(t.project().file, QStringLiteral("StabScore"), QStringLiteral("dataopt")));
        QVERIFY(stabilityResultColumns(t.project().file, QStringLiteral("dataopt"))
                    .contains(QStringLiteral("ProfitFactor")));
    }

    // The tree's search against comparing every pair: without a limit it finds the very nearest
    // points (the same distances, nearest first); with one, k distinct points in order all the same.
    void treeFindsNearest_data() {
        QTest::addColumn<int>("dims");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("maxExamined");
        QTest::newRow("1 input") << 1 << 3000 << 0;
        QTest::newRow("3 inputs") << 3 << 3000 << 0;
        QTest::newRow("6 inputs on a grid") << 6 << 3000 << 0;
        QTest::newRow("10 inputs, limited") << 10 << 6000 << 200;
    }
    void treeFindsNearest() {
        QFETCH(int, dims);
        QFETCH(int, count);
        QFETCH(int, maxExamined);
        std::mt19937 random(7);
        std::uniform_int_distribution<int> step(0, 9); // grid values: many equal distances
        std::vector<float> points(size_t(count) * dims);
        for (float& v : points)
            v = dims == 6 ? step(random) / 9.0f : std::uniform_real_distribution<float>(0, 1)(random);
        const KdTree tree(points, count, dims);
        auto dist = [&](int a, int b) {
            float sum = 0;
            for (int d = 0; d < dims; ++d) {
                const float diff = points[size_t(a) * dims + d] - points[size_t(b) * dims + d];
                sum += diff * diff;
            }
            return sum;
        };
        const int k = 9;
        std::vector<int32_t> found;
        std::vector<float> all(static_cast<size_t>(count));
        for (int q = 0; q < count; q += 37) {
            tree.nearest(points.data() + size_t(q) * dims, k, found, maxExamined);
            QCOMPARE(int(found.size()), k);
            QCOMPARE(std::set<int32_t>(found.begin(), found.end()).size(), size_t(k));
            for (int i = 1; i < k; ++i)
                QVERIFY(dist(q, found[i - 1]) <= dist(q, found[i]));
            if (maxExamined > 0) continue;
            for (int i = 0; i < count; ++i)
                all[size_t(i)] = dist(q, i);
            std::nth_element(all.begin(), all.begin() + (k - 1), all.end());
            QCOMPARE(dist(q, found[k - 1]), all[size_t(k - 1)]);
        }
    }
};

QTEST_GUILESS_MAIN(StabilityTest)
#include "tst_stability.moc"
