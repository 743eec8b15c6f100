// The chart panel of the browser windows, driven through real input: the Chart button, the
// choices in its combo boxes, a click on a point or a map cell, typing in a filter cell, marking,
// the empty state, saving the picture, the stored choices and both languages; the drawing checked
// on the canvas grabbed to an image.

#include "MainWindowTest.h"
#include "TestSupport.h"

#include "core/base/AppState.h"
#include "core/i18n/MainTexts.h"
#include "core/optimization/OptimizationImport.h"
#include "core/settings/SettingsStore.h"
#include "ui/chart/ChartControls.h"
#include "ui/chart/ChartPanel.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridHeader.h"
#include "ui/optimization/OptimizationWindow.h"
#include "ui/reports/ReportsWindow.h"
#include "ui/shell/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QToolTip>
#include <QtTest>

using namespace qvx;

namespace {

using test::child;
using test::column;
using test::iniValue;

// Passes on a 6 x 4 grid of two inputs; the profit grows with both, so the best pass is (6, 40).
void addGridPasses() {
    QStringList lines;
    int n = 0;
    for (int a = 1; a <= 6; ++a)
        for (int b = 10; b <= 40; b += 10)
            lines << QStringList{QString::number(++n),
                                 QString::number(a * 10 + b),
                                 "10",
                                 "1.5",
                                 "2.5",
                                 "30",
                                 "3%",
                                 QStringLiteral("a=%1").arg(a),
                                 QStringLiteral("b=%1").arg(b)}
                         .join(QLatin1Char('\t'));
    OptimizationRunInfo run;
    run.name = QStringLiteral("EA");
    GetData(ProjectPaths::current(), run, lines.join(QLatin1Char('\n')), 0);
}

int countColour(const QImage& image, const QColor& colour, int tolerance = 24) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <=
                tolerance)
                ++n;
        }
    return n;
}

const QColor kCurrentRing(220, 30, 30);
const QColor kMarkedRing(240, 130, 0);

} // namespace

class ChartPanelTest : public test::MainWindowTest {
    Q_OBJECT

    template <typename W> W* open(const char* action) {
        m_form->findChild<QAction*>(QLatin1String(action))->trigger();
        W* found = nullptr;
        for (MdiChild* c : m_form->childWindows())
            if (auto* w = qobject_cast<W*>(c)) found = w;
        return found;
    }
    OptimizationWindow* openOptimization() {
        auto* w = open<OptimizationWindow>("ReportsOptimization");
        if (QWidget* frame = w->parentWidget()) frame->showMaximized();
        return w;
    }
    // Shows the panel with the Chart button and chooses the kind and columns through the boxes.
    ChartPanel* showChart(BrowserWindow* w, int kind, const QString& x, const QString& y = {},
                          const QString& value = {}) {
        auto* toggle = child<QPushButton>(w, ChartControls::toggle);
        if (!toggle->isChecked()) QTest::mouseClick(toggle, Qt::LeftButton);
        ChartPanel* panel = w->chartPanel();
        panel->rebuildNow();
        child<QComboBox>(w, ChartControls::kind)->setCurrentIndex(kind);
        auto choose = [&](const char* box, const QString& text) {
            if (text.isEmpty()) return;
            auto* b = child<QComboBox>(w, box);
            const int i = b->findText(text);
            if (i < 0) qFatal("no %s in %s", qPrintable(text), box);
            b->setCurrentIndex(i);
        };
        choose(ChartControls::x, x);
        choose(ChartControls::y, y);
        choose(ChartControls::value, value);
        panel->rebuildNow();
        return panel;
    }
    QPoint pixelOf(ChartPanel* panel, double x, double y) {
        const ChartFrame& f = panel->canvas()->frame();
        return QPoint(int(std::lround(f.x.toPixel(x))), int(std::lround(f.y.toPixel(y))));
    }
    QImage grab(ChartPanel* panel) {
        panel->canvas()->repaint();
        return panel->canvas()->grab().toImage();
    }
    // Types into the grid's filter cell of `field` and presses Enter, as a user does.
    void typeFilter(DataGrid* grid, const QString& field, const QString& text) {
        QLineEdit* cell = grid->header()->filterCell(grid->records().columnIndex(field));
        QVERIFY(cell);
        cell->setFocus();
        cell->selectAll();
        QTest::keyClick(cell, Qt::Key_Delete);
        QTest::keyClicks(cell, text);
        QTest::keyClick(cell, Qt::Key_Return);
    }

private slots:
    void init() {
        QVERIFY2(startHomeWithProject(), qPrintable(m_home->lastError));
        addGridPasses();
        showMainWindow(QSize(1300, 1100));
    }

    void cleanup() { closeMainWindow(); }

    // The button shows and hides the panel; visibility and choices are stored in the project
    // and come back with the next window.
    void shownAndStored() {
        OptimizationWindow* w = openOptimization();
        QVERIFY(w);
        auto* toggle = child<QPushButton>(w, ChartControls::toggle);
        QCOMPARE(toggle->text(), QStringLiteral("Chart"));
        QVERIFY(!w->chartPanel()->isVisible());
        // Each kind starts from its own choice: inputs on the map's axes, the profit as its value.
        ChartPanel* panel = showChart(w, 1, QString());
        QCOMPARE(panel->chart().request.x, QStringLiteral("Var_a"));
        QCOMPARE(panel->chart().request.y, QStringLiteral("Var_b"));
        QCOMPARE(panel->chart().request.value, QStringLiteral("TotalProfit"));
        child<QComboBox>(w, ChartControls::kind)->setCurrentIndex(2);
        panel->rebuildNow();
        QCOMPARE(panel->chart().request.x, QStringLiteral("TotalProfit"));
        panel = showChart(w, 1, "Var_b", "Var_a", "TotalProfit");
        QVERIFY(panel->isVisible());
        child<QComboBox>(w, ChartControls::aggregate)->setCurrentIndex(1);
        QCOMPARE(iniValue("Optimization", "ChartWindow"), QStringLiteral("1"));
        QCOMPARE(iniValue("Optimization", "ChartKind"), QStringLiteral("map"));
        QCOMPARE(iniValue("Optimization", "ChartmapX"), QStringLiteral("Var_b"));
        QCOMPARE(iniValue("Optimization", "ChartmapAggregate"), QStringLiteral("mean"));
        // The map's boxes: inputs first; the bins box is the histogram's alone.
        QCOMPARE(child<QComboBox>(w, ChartControls::x)->itemText(0), QStringLiteral("Var_a"));
        QVERIFY(!child<QSpinBox>(w, ChartControls::bins)->isVisible());
        QVERIFY(child<QComboBox>(w, ChartControls::aggregate)->isVisible());

        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        OptimizationWindow* again = openOptimization();
        QVERIFY(again->chartPanel()->isVisible());
        again->chartPanel()->rebuildNow();
        const ChartRequest& r = again->chartPanel()->chart().request;
        QCOMPARE(r.kind, ChartKind::Map);
        QCOMPARE(r.x, QStringLiteral("Var_b"));
        QCOMPARE(r.y, QStringLiteral("Var_a"));
        QCOMPARE(r.aggregate, CellAggregate::Mean);
        QTest::mouseClick(child<QPushButton>(again, ChartControls::toggle), Qt::LeftButton);
        QVERIFY(!again->chartPanel()->isVisible());
        QCOMPARE(iniValue("Optimization", "ChartWindow"), QStringLiteral("0"));
    }

    // A click on a point makes its record current (the details follow) and rings it; marking
    // redraws the highlights only.
    void scatterClickAndMarks() {
        OptimizationWindow* w = openOptimization();
        ChartPanel* panel = showChart(w, 0, "Var_a", "TotalProfit");
        DataGrid* grid = w->grid();
        QCOMPARE(panel->chart().plotted, 24);
        const int best = grid->records().rowOfId(24); // (6, 40): profit 100
        QVERIFY(grid->currentRecord() != best);
        QVERIFY(countColour(grab(panel), QColor(0x2a, 0x5f, 0xb0), 8) > 24 * 9); // the dots
        QTest::mouseClick(panel->canvas(), Qt::LeftButton, {}, pixelOf(panel, 6, 100) + QPoint(2, -2));
        QCOMPARE(grid->currentRecord(), best);
        QVERIFY(w->findChild<QWidget*>(w->kind().controls.settingsBox)
                    ->property("plainText")
                    .toString()
                    .contains("a=6"));
        QVERIFY(countColour(grab(panel), kCurrentRing) > 20);
        // A click beside every point changes nothing.
        QTest::mouseClick(panel->canvas(), Qt::LeftButton, {}, pixelOf(panel, 3.5, 55));
        QCOMPARE(grid->currentRecord(), best);

        const double* pointsBefore = panel->chart().scatter.x.data();
        QVERIFY(countColour(grab(panel), kMarkedRing) == 0);
        QTest::mouseClick(child<QPushButton>(w, w->kind().controls.markAll), Qt::LeftButton); // mark all
        QCoreApplication::processEvents();
        QVERIFY(countColour(grab(panel), kMarkedRing) > 24 * 10);
        QCOMPARE(panel->chart().scatter.x.data(), pointsBefore); // not rebuilt
    }

    // Typing a filter redraws with the rows left; a filter that leaves none shows the empty state,
    // which cannot be saved.
    void followsFilterAndEmptyState() {
        OptimizationWindow* w = openOptimization();
        ChartPanel* panel = showChart(w, 0, "Var_a", "TotalProfit");
        typeFilter(w->grid(), "Var_b", ">=30");
        QTRY_COMPARE(panel->chart().plotted, 12);
        QCOMPARE(panel->chart().scatter.yRange.lo, 40.0);
        w->grid()->searchBox()->setFocus();
        QTest::keyClicks(w->grid()->searchBox(), "no such text");
        QTest::keyClick(w->grid()->searchBox(), Qt::Key_Return);
        QTRY_VERIFY(panel->chart().empty);
        const QImage empty = grab(panel);
        QVERIFY(countColour(empty, Qt::white, 0) > empty.width() * empty.height() * 9 / 10);
        QTest::mouseClick(child<QPushButton>(w, ChartControls::savePng), Qt::LeftButton);
        QCOMPARE(m_dialogs->calls.last().text, QStringLiteral("No numeric data to draw"));
        QVERIFY(QDir(app().projectFolder() + "/Data").entryList({"*.png"}).isEmpty());
    }

    // A click on a map cell filters the grid to it through the filter cells; hovering names the
    // cell's values.
    void mapCellFiltersTheGrid() {
        OptimizationWindow* w = openOptimization();
        ChartPanel* panel = showChart(w, 1, "Var_a", "Var_b", "TotalProfit");
        QCOMPARE(panel->chart().map.x.count(), 6);
        QCOMPARE(panel->chart().map.y.count(), 4);
        const QPoint cell = pixelOf(panel, 2.5, 1.5); // Var_a = 3, Var_b = 20
        // The offscreen platform routes QTest::mouseMove by screen position, which an MDI child
        // below the fold never gets; the canvas receives the same move event directly.
        QMouseEvent move(QEvent::MouseMove, cell, panel->canvas()->mapToGlobal(cell), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(panel->canvas(), &move);
        QTRY_VERIFY(QToolTip::text().contains(QStringLiteral("Var_a = 3")));
        QVERIFY(QToolTip::text().contains(QStringLiteral("Rows: 1")));
        QTest::mouseClick(panel->canvas(), Qt::LeftButton, {}, cell);
        DataGrid* grid = w->grid();
        QCOMPARE(grid->filterText("Var_a"), QStringLiteral("=3"));
        QCOMPARE(grid->filterText("Var_b"), QStringLiteral("=20"));
        QCOMPARE(grid->rowCountInView(), 1);
        QCOMPARE(grid->header()->filterCell(grid->records().columnIndex("Var_a"))->text(),
                 QStringLiteral("=3"));
        QTRY_COMPARE(panel->chart().plotted, 1);
        QVERIFY(!panel->chart().empty); // the cell alone is still drawn
        // Clear Filter brings every row back, and the chart with them.
        QTest::mouseClick(child<QPushButton>(w, w->kind().controls.clearFilter), Qt::LeftButton);
        QTRY_COMPARE(panel->chart().plotted, 24);
    }

    // The histogram marks the current record's value; Save PNG writes the project's Data folder
    // and records the file; Save PNG as... remembers its folder.
    void histogramAndSaving() {
        OptimizationWindow* w = openOptimization();
        ChartPanel* panel = showChart(w, 2, "TotalProfit");
        child<QSpinBox>(w, ChartControls::bins)->setValue(8);
        panel->rebuildNow();
        QCOMPARE(int(panel->chart().histogram.counts.size()), 8);
        w->grid()->setCurrentRecord(w->grid()->records().rowOfId(24));
        QVERIFY(countColour(grab(panel), kCurrentRing) > 50); // the line at the current value

        QTest::mouseClick(child<QPushButton>(w, ChartControls::savePng), Qt::LeftButton);
        const QStringList saved = QDir(app().projectFolder() + "/Data").entryList({"OPR_Chart_*.png"});
        QCOMPARE(saved.size(), 1);
        QVERIFY(!QImage(app().projectFolder() + "/Data/" + saved[0]).isNull());
        QVERIFY(column("select Name from files").contains(saved[0]));

        QDir().mkpath(m_home->path() + "/out");
        m_dialogs->paths.push_back(m_home->path() + "/out/picture");
        QTest::mouseClick(child<QPushButton>(w, ChartControls::savePngAs), Qt::LeftButton);
        QVERIFY(!QImage(m_home->path() + "/out/picture.png").isNull());
        QCOMPARE(ReadIniString(app().SettingsFile, "Folders", "LastChart"), m_home->path() + "/out/");
    }

    // The reports window has the same panel; russian texts come from the pack.
    void reportsWindowAndRussian() {
        app().Lang = QStringLiteral("russian");
        LoadMessageTexts(app().Lang);
        auto* w = open<ReportsWindow>("ReportsStrategyTester");
        QVERIFY(w);
        QCOMPARE(child<QPushButton>(w, ChartControls::toggle)->text(), QStringLiteral("Диаграмма"));
        ChartPanel* panel = showChart(w, 2, QString());
        QCOMPARE(child<QComboBox>(w, ChartControls::kind)->itemText(1), QStringLiteral("Карта оптимизации"));
        QVERIFY(panel->chart().empty);                                  // no reports: the empty state
        QVERIFY(countColour(grab(panel), QColor(40, 40, 40), 60) > 20); // its text is drawn
    }
};

QTEST_MAIN(ChartPanelTest)
#include "tst_chart_panel.moc"
