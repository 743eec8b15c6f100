// The trade-list views of the reports window driven through the real window: the view choice by
// keyboard, the balance curve drawn (its pixels checked), zoom and pan by mouse, the GIF for a
// record without a list, the marked records overlaid, the profit by month, and the one-time fill
// of an older project when the window opens.

#include "MainWindowTest.h"
#include "TestSupport.h"

#include "core/base/AppState.h"
#include "core/db/Sqlite.h"
#include "core/i18n/MainTexts.h"
#include "core/reports/ReportImport.h"
#include "core/reports/TradeStore.h"
#include "ui/grid/DataGrid.h"
#include "ui/reports/BalanceCurveView.h"
#include "ui/reports/ChartView.h"
#include "ui/reports/ReportsControls.h"
#include "ui/reports/ReportsWindow.h"
#include "ui/reports/TradeDetailsPanel.h"
#include "ui/shell/MainForm.h"

#include <QAction>
#include <QComboBox>
#include <QTableWidget>
#include <QtTest>

using namespace qvx;

namespace {

using test::child;
using test::iniValue;

const QColor kFirst(0, 90, 200), kSecond(220, 60, 30);

// Pixels of about `colour` in the rows [top, bottom) of column range [left, right).
int pixelsLike(const QImage& image, const QColor& colour, QRect area) {
    area = area.intersected(image.rect());
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += qAbs(c.red() - colour.red()) < 40 && qAbs(c.green() - colour.green()) < 40 &&
                 qAbs(c.blue() - colour.blue()) < 40;
        }
    return n;
}

ReportImportResult importPages(const QStringList& pages) {
    ReportImporter importer(ProjectPaths::current(), app().SettingsFile);
    return importer.importFiles(pages);
}

} // namespace

class TradeViewsTest : public test::MainWindowTest {
    Q_OBJECT

    ReportsWindow* open() {
        m_form->findChild<QAction*>(QStringLiteral("ReportsStrategyTester"))->trigger();
        QList<MdiChild*> children = m_form->childWindows();
        auto* w = children.isEmpty() ? nullptr : qobject_cast<ReportsWindow*>(children.last());
        if (w) {
            w->showMaximized();
            QCoreApplication::processEvents();
        }
        return w;
    }
    // Picks a view as a user does: the choice box focused, the arrow keys.
    void chooseView(ReportsWindow* w, DetailsView view) {
        auto* box = child<QComboBox>(w, ReportsControls::detailsView);
        box->setFocus();
        while (box->currentIndex() < int(view))
            QTest::keyClick(box, Qt::Key_Down);
        while (box->currentIndex() > int(view))
            QTest::keyClick(box, Qt::Key_Up);
        QCoreApplication::processEvents();
    }

private slots:
    void init() {
        QVERIFY2(startHomeWithProject(), qPrintable(m_home->lastError));
        showMainWindow(QSize(1400, 1000));
    }

    void cleanup() { closeMainWindow(); }

    void curveDrawnZoomedAndStoredAsViewFlag() {
        QVX_REQUIRE_SHARED_FIXTURES();
        const ReportImportResult r =
            importPages({test::sharedFixture("reports-en/en_b1441_EURUSD_D1_string-inputs.htm"),
                         test::localFixture("reports/en_super_model.htm")});
        QCOMPARE(r.imported(), 2);
        ReportsWindow* w = open();
        QVERIFY(w);
        auto* panel = child<TradeDetailsPanel>(w, ReportsControls::tradeDetails);
        auto* picture = w->findChild<ChartView*>();
        QVERIFY(!panel->isVisible()); // the GIF view is the default
        chooseView(w, DetailsView::Curve);
        QCOMPARE(iniValue("Reports", "DetailsView"), QStringLiteral("1"));
        QVERIFY(panel->isVisible());
        QVERIFY(!picture->isVisible());

        // The curve: 49 closes from 100000 to 113049.86, its low 99761.74 in March. The start is
        // on the dashed deposit line at the left, the end at the top right.
        auto* view = child<BalanceCurveView>(w, ReportsControls::balanceCurve);
        QVERIFY(view->width() > 300 && view->height() > 150);
        const QImage image = view->grab().toImage();
        const QRect plot = image.rect().adjusted(72, 8, -12, -22);
        QVERIFY(pixelsLike(image, kFirst, plot) > plot.width()); // a line across the whole width
        const int third = plot.height() / 3;
        QVERIFY(pixelsLike(image, kFirst, QRect(plot.right() - 20, plot.top(), 20, third)) > 0);
        QCOMPARE(pixelsLike(image, kFirst, QRect(plot.right() - 20, plot.bottom() - third, 20, third)), 0);
        QVERIFY(pixelsLike(image, kFirst, QRect(plot.left(), plot.bottom() - third, 20, third)) > 0);
        QVERIFY(pixelsLike(image, QColor(90, 90, 90),
                           QRect(plot.left(), plot.bottom() - third, plot.width(), third)) >
                plot.width() / 4); // the dashed deposit line

        // The wheel zooms the time axis around the pointer; a drag pans; a double click shows all.
        const double start = view->viewStart(), end = view->viewEnd();
        const QPointF centre(plot.center());
        QWheelEvent wheel(centre, view->mapToGlobal(centre), QPoint(), QPoint(0, 240), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view, &wheel);
        QVERIFY(view->viewEnd() - view->viewStart() < (end - start) * 0.7);
        QVERIFY(view->viewStart() > start && view->viewEnd() < end);
        const double zoomedStart = view->viewStart();
        QTest::mousePress(view, Qt::LeftButton, {}, plot.center());
        QTest::mouseMove(view, plot.center() + QPoint(100, 0));
        QTest::mouseRelease(view, Qt::LeftButton, {}, plot.center() + QPoint(100, 0));
        QVERIFY(view->viewStart() < zoomedStart); // dragged right: earlier times come into view
        QTest::mouseDClick(view, Qt::LeftButton, {}, plot.center());
        QCOMPARE(view->viewStart(), start);
        QCOMPARE(view->viewEnd(), end);

        // A record without a trade list shows its GIF in the curve view.
        DataGrid* grid = w->grid();
        grid->setFocus();
        QTest::keyClick(grid->findChild<QTableView*>(), Qt::Key_Down);
        QCoreApplication::processEvents();
        QCOMPARE(grid->currentText(QStringLiteral("Name")), QStringLiteral("Super Model"));
        QVERIFY(!panel->isVisible());
        QVERIFY(picture->isVisible());

        // Closing and opening again keeps the choice.
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = open();
        QCOMPARE(child<QComboBox>(w, ReportsControls::detailsView)->currentIndex(), int(DetailsView::Curve));
        QVERIFY(child<TradeDetailsPanel>(w, ReportsControls::tradeDetails)->isVisible());
    }

    void markedCurvesOverlaidAndMonths() {
        QVX_REQUIRE_SHARED_FIXTURES();
        QCOMPARE(importPages({test::sharedFixture("reports-en/en_b1441_EURUSD_D1_string-inputs.htm"),
                              test::sharedFixture("reports-ru/ru_b1403_NN5_H1.htm"),
                              test::sharedFixture("reports-en/en_b1420_SPX500_M30_openprices_no-params.htm")})
                     .imported(),
                 3);
        test::exec(QStringLiteral("update datarep set Selected=1 where Name in ('DQN_ZMQ_EA_MQL4', 'test')"));
        ReportsWindow* w = open();
        chooseView(w, DetailsView::Compare);
        auto* view = child<BalanceCurveView>(w, ReportsControls::compareCurves);
        QVERIFY(view->isVisible());
        QCOMPARE(view->plot().series.size(), 2);
        QVERIFY(view->plot().series[0].label.contains(QLatin1String("DQN_ZMQ_EA_MQL4 EURUSD D1")));
        QVERIFY(view->plot().series[1].label.contains(QLatin1String("test SPX500 M30")));
        // Both in % of their deposits: the first ends at 113.05 %.
        QCOMPARE(view->plot().series[0].points.back().y(), 113049.86 / 1000.0);
        const QImage image = view->grab().toImage();
        QVERIFY(pixelsLike(image, kFirst, image.rect()) > 100);
        QVERIFY(pixelsLike(image, kSecond, image.rect()) > 100);

        chooseView(w, DetailsView::Months);
        auto* table = child<QTableWidget>(w, ReportsControls::monthlyProfit);
        QVERIFY(table->isVisible());
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("2024"));
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("-297.06")); // February, counted by hand
        QCOMPARE(table->item(0, 13)->text(), QStringLiteral("13049.86"));
    }

    void olderProjectFilledWhenTheWindowOpens() {
        QVX_REQUIRE_SHARED_FIXTURES();
        QCOMPARE(
            importPages({test::sharedFixture("reports-en/en_b1441_EURUSD_D1_string-inputs.htm")}).imported(),
            1);
        test::exec(QStringLiteral("DROP TABLE trades"));
        QVERIFY(!tradesFilled(app().ProjectFile));
        ReportsWindow* w = open();
        QVERIFY(w);
        QCOMPARE(test::column(QStringLiteral("select count(*) from trades")), QStringList{"98"});
        QCOMPARE(iniValue("Trades", "Filled"), QStringLiteral("1"));
        QCOMPARE(m_dialogs->count("message"), 0);
        chooseView(w, DetailsView::Curve);
        QCOMPARE(child<BalanceCurveView>(w, ReportsControls::balanceCurve)->plot().series.size(), 1);
    }

    void russianTexts() {
        app().Lang = QStringLiteral("russian");
        LoadMessageTexts(app().Lang);
        ReportsWindow* w = open();
        w->FormChangeLanguage();
        auto* box = child<QComboBox>(w, ReportsControls::detailsView);
        QCOMPARE(box->itemText(1), QStringLiteral("Кривая баланса"));
        QCOMPARE(box->itemText(3), QStringLiteral("Отмеченные: баланс в % от депозита"));
    }
};

QTEST_MAIN(TradeViewsTest)
#include "tst_trade_views.moc"
