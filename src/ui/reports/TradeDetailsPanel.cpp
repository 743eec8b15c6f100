/*
 * Turns a record's trade rows into plots and shows them on one of three stacked pages: one
 * record's balance curve, several records' curves in percent of their deposits, and a table of
 * profit by month. The free functions build CurvePlot values from balanceCurve, and the window
 * hands those plots to showCurve or showCompare. showMonths builds its table directly from the
 * rows. Each show call fills its page and then makes it the current one.
 */
#include "ui/reports/TradeDetailsPanel.h"

#include "core/reports/TradeFigures.h"
#include "ui/reports/ReportsControls.h"

#include <QHeaderView>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <map>

namespace qvx {

namespace {

// Colours that stay apart on white, for up to a dozen curves.
const QColor kColours[] = {QColor(0, 90, 200),   QColor(220, 60, 30),  QColor(30, 150, 60),
                           QColor(150, 60, 190), QColor(230, 150, 0),  QColor(0, 160, 170),
                           QColor(120, 80, 40),  QColor(230, 60, 150), QColor(90, 90, 90),
                           QColor(160, 170, 20), QColor(60, 60, 160),  QColor(200, 0, 0)};

} // namespace

// An empty curve gives a plot with no series and no baseline. Each point's time becomes the x
// value as a double, and the baseline is the first balance.
CurvePlot recordCurvePlot(const std::vector<TradeRow>& rows) {
    CurvePlot plot;
    const std::vector<BalancePoint> curve = balanceCurve(rows);
    if (curve.empty()) return plot;
    CurveSeries s;
    s.color = kColours[0];
    s.points.reserve(curve.size());
    for (const BalancePoint& p : curve)
        s.points.emplace_back(double(p.time), p.balance);
    plot.baseline = curve.front().balance;
    plot.hasBaseline = true;
    plot.series.append(std::move(s));
    return plot;
}

CurvePlot compareCurvePlot(const QList<QPair<QString, std::vector<TradeRow>>>& records) {
    CurvePlot plot;
    plot.unit = QStringLiteral("%");
    plot.baseline = 100;
    plot.hasBaseline = true;
    for (const auto& [label, rows] : records) {
        const std::vector<BalancePoint> curve = balanceCurve(rows);
        // !(x > 0) also skips a NaN first balance, not just zero or negative ones.
        if (curve.empty() || !(curve.front().balance > 0)) continue; // no deposit to scale by
        CurveSeries s;
        s.label = label;
        // The colour follows the count of added series, so skipped records leave no gaps, and
        // after twelve curves the colours repeat.
        s.color = kColours[plot.series.size() % std::size(kColours)];
        const double deposit = curve.front().balance;
        s.points.reserve(curve.size());
        for (const BalancePoint& p : curve)
            s.points.emplace_back(double(p.time), p.balance / deposit * 100.0);
        plot.series.append(std::move(s));
    }
    return plot;
}

// The Ignored size policy keeps the panel from pushing its row's size around. Rows are the font
// height plus 6 pixels tall.
TradeDetailsPanel::TradeDetailsPanel(QWidget* parent)
    : QWidget(parent)
    , m_stack(new QStackedWidget)
    , m_curve(new BalanceCurveView)
    , m_compare(new BalanceCurveView)
    , m_months(new QTableWidget) {
    setObjectName(QLatin1String(ReportsControls::tradeDetails));
    m_curve->setObjectName(QLatin1String(ReportsControls::balanceCurve));
    m_compare->setObjectName(QLatin1String(ReportsControls::compareCurves));
    m_months->setObjectName(QLatin1String(ReportsControls::monthlyProfit));
    m_months->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_months->verticalHeader()->setVisible(false);
    m_months->verticalHeader()->setDefaultSectionSize(m_months->fontMetrics().height() + 6);
    m_months->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    m_stack->addWidget(m_curve);
    m_stack->addWidget(m_compare);
    m_stack->addWidget(m_months);
}

void TradeDetailsPanel::showCurve(CurvePlot plot) {
    m_curve->setPlot(std::move(plot));
    m_stack->setCurrentWidget(m_curve);
}

void TradeDetailsPanel::showCompare(CurvePlot plot) {
    m_compare->setPlot(std::move(plot));
    m_stack->setCurrentWidget(m_compare);
}

// Years come out in ascending order from the std::map. Each month must be 1 to 12. A NaN marks a
// month without a trade, and that cell stays empty. The total starts as NaN and becomes 0 plus the
// first profit. For example, 2021 with March 50 and May -20 shows 50.00 in green, -20.00 in red
// and a total of 30.00.
void TradeDetailsPanel::showMonths(const std::vector<TradeRow>& rows, const QString& yearText,
                                   const QString& totalText) {
    const std::vector<MonthProfit> months = monthlyProfits(rows);
    std::map<int, std::array<double, 13>> years; // 12 months and the total; NaN: no trade
    for (const MonthProfit& m : months) {
        auto [it, added] = years.try_emplace(m.year);
        if (added) it->second.fill(std::nan(""));
        it->second[size_t(m.month - 1)] = m.profit;
        it->second[12] = (std::isnan(it->second[12]) ? 0.0 : it->second[12]) + m.profit;
    }
    m_months->clear();
    m_months->setColumnCount(14);
    m_months->setRowCount(int(years.size()));
    QStringList heads{yearText};
    for (int m = 1; m <= 12; ++m)
        heads.append(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
    heads.append(totalText);
    m_months->setHorizontalHeaderLabels(heads);
    int row = 0;
    for (const auto& [year, values] : years) {
        m_months->setItem(row, 0, new QTableWidgetItem(QString::number(year)));
        for (int c = 0; c < 13; ++c) {
            if (std::isnan(values[size_t(c)])) continue;
            auto* item = new QTableWidgetItem(QString::number(values[size_t(c)], 'f', 2));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Only a negative value is red, so a zero profit shows in green.
            item->setForeground(values[size_t(c)] < 0 ? QColor(200, 0, 0) : QColor(0, 120, 0));
            m_months->setItem(row, c + 1, item);
        }
        ++row;
    }
    m_stack->setCurrentWidget(m_months);
}

} // namespace qvx
