#pragma once
// "Strategy Tester Reports": the browser window over the project's report records, with the
// import of Strategy Tester pages (Add, or report files and folders dropped onto the window).

#include "ui/app/WindowRegistry.h"
#include "ui/reports/BrowserWindow.h"

namespace qvx {

class TMDIChildReports : public BrowserWindow {
    Q_OBJECT
public:
    explicit TMDIChildReports(QWidget* parent = nullptr);
    static WindowKind windowKind();

    LangTable langTable() const override;

    // Imports the pages (a folder's pages when a folder is given), showing the progress panel
    // when there is more than one, then reloads and goes to the last record.
    void importPaths(const QStringList& paths);

protected:
    void addCommand() override { Button7Click(); }
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Button7Click();
    void beginImport();
    void importFiles(const QStringList& files, bool showProgress);
    void endImport();
};

} // namespace qvx
