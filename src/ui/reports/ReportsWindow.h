#pragma once
// "Strategy Tester Reports": the browser window over the project's report records, with the
// import of Strategy Tester pages (Add, or report files and folders dropped onto the window).

#include "core/reports/TradeList.h"
#include "ui/app/WindowRegistry.h"
#include "ui/reports/BrowserWindow.h"

#include <QHash>

class QComboBox;

namespace qvx {

class TradeDetailsPanel;

class ReportsWindow : public BrowserWindow {
    Q_OBJECT
public:
    explicit ReportsWindow(QWidget* parent = nullptr);
    static WindowKind windowKind();

    LangTable langTable() const override;
    void FormOpen() override;
    void FormChangeLanguage() override;

    // Imports the pages (a folder's pages when a folder is given), showing the progress panel
    // when there is more than one, then reloads and goes to the last record.
    void importPaths(const QStringList& paths);

protected:
    void addCommand() override { addReports(); }
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void detailsShown() override;

private:
    // Asks for a page, then imports it alone or every page of its folder (Main/SaveAllReports).
    void addReports();
    void beginImport();
    void importFiles(const QStringList& files, bool showProgress);
    void endImport();

    // Trade lists: the view of the screen window, the stored trades of records, the fill of a
    // project whose records came before the trades table.
    void buildTradeViews();
    void onDetailsViewChosen(int index);
    const std::vector<TradeRow>& tradesOf(qint64 recordId);
    void showMarkedCurves();
    void fillTradesOnce();

    TradeDetailsPanel* m_tradePanel = nullptr;
    QComboBox* m_detailsView = nullptr;
    int m_view = 0;
    QHash<qint64, std::vector<TradeRow>> m_trades; // loaded lists, dropped at every import and fill
};

} // namespace qvx
