#pragma once
// "Optimization Reports": the browser window over the project's optimization passes, with the
// import of passes pasted from the terminal (the import panel on the left, opened by Add) and of
// the terminal's saved optimization report pages ("Open report..." on that panel, or a drop).

#include "core/optimization/OptimizationImport.h"
#include "ui/app/WindowRegistry.h"
#include "ui/reports/BrowserWindow.h"

namespace qvx {

class OptimizationImportPanel;

class OptimizationWindow : public BrowserWindow {
    Q_OBJECT
public:
    explicit OptimizationWindow(QWidget* parent = nullptr);
    static WindowKind windowKind();

    LangTable langTable() const override;
    OptimizationImportPanel* importPanel() const { return m_panel; }
    // Imports optimization report pages (files, or folders of them) into the project.
    void importReportPages(const QStringList& paths);

protected:
    void FormActivate() override;
    void addCommand() override { openImportPanel(); }
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void openImportPanel();  // Add
    void importPasted();     // Import on the import panel: stores the pasted passes, closes the panel
    void closeImportPanel(); // Cancel on the import panel
    void openReportPages();  // "Open report..." on the import panel
    void storePastedPasses();
    // Every command of the window off while the import panel is open, and on again.
    void setCommandsEnabled(bool on);
    qint64 lastRecordId() const;
    // Progress shown in the progress panel (`shown`: the last percentage written) and Cancel.
    OptimizationImportCallbacks progressCallbacks(int& shown);
    // Ends an import: the table loaded again, the last pass current, the progress hidden.
    void showImportedPasses();
    // After an import: `messages`, then the note naming the inputs that got no column, in one box.
    void showImportMessages(QStringList messages, const QStringList& withoutColumn);

    OptimizationImportPanel* m_panel = nullptr;
};

} // namespace qvx
