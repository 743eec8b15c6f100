#pragma once
// The trade-list views of the reports window's screen: the current record's balance curve, the
// marked records' curves overlaid in % of their deposits, and the current record's profit by month.
// The window chooses the view (a stored view flag) and hands in the trades; the panel draws.

#include "core/reports/TradeList.h"
#include "ui/reports/BalanceCurveView.h"

#include <QWidget>

class QStackedWidget;
class QTableWidget;

namespace qvx {

enum class DetailsView : int { Gif = 0, Curve = 1, CurveAndGif = 2, Compare = 3, Months = 4 };
inline constexpr int kDetailsViewCount = 5;

// The curve of one record: balance after each change, the deposit line at its start.
CurvePlot recordCurvePlot(const std::vector<TradeRow>& rows);
// The curves of several records, each in % of its own deposit (100 % = the start), with a legend.
CurvePlot compareCurvePlot(const QList<QPair<QString, std::vector<TradeRow>>>& records);

class TradeDetailsPanel : public QWidget {
    Q_OBJECT
public:
    explicit TradeDetailsPanel(QWidget* parent = nullptr);

    void showCurve(CurvePlot plot);
    void showCompare(CurvePlot plot);
    // Rows: years; columns: months 01..12, then the year's total. `yearText`/`totalText` head the
    // first and last columns.
    void showMonths(const std::vector<TradeRow>& rows, const QString& yearText, const QString& totalText);

    BalanceCurveView* curveView() const { return m_curve; }
    BalanceCurveView* compareView() const { return m_compare; }
    QTableWidget* monthsTable() const { return m_months; }

private:
    QStackedWidget* m_stack;
    BalanceCurveView* m_curve;
    BalanceCurveView* m_compare;
    QTableWidget* m_months;
};

} // namespace qvx
