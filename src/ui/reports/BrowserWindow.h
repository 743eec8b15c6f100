#pragma once
// The browser window shared by the Strategy Tester reports and the optimization results: a grid
// over the kind's table with filters and sort markers, the screen window with the current
// record's chart, settings and note, marking, deleting, reloading, filter state and filter files,
// comparison. Its widgets come from BrowserLayout, its files go out through BrowserExports and its
// grouping is BrowserGrouping's. Everything that differs between the two kinds comes from its
// BrowserKind; a kind's own commands (its import) are added by the subclass.

#include "core/table/BrowserKind.h"
#include "ui/app/MdiChild.h"
#include "ui/reports/BrowserExports.h"
#include "ui/reports/BrowserGrouping.h"
#include "ui/reports/BrowserLayout.h"

namespace qvx {

class BrowserWindow : public MdiChild {
    Q_OBJECT
public:
    BrowserWindow(const BrowserKind& kind, QWidget* parent = nullptr);
    const BrowserKind& kind() const { return m_kind; }
    DataGrid* grid() const { return m_ui.grid; }
    ChartPanel* chartPanel() const { return m_ui.chart; }
    const BrowserExports& exports() const { return m_exports; }
    BrowserGrouping& grouping() { return m_grouping; }
    bool isGrouped() const { return m_grouping.isGrouped(); }

    QString languageFlag() const override { return m_kind.languageFlag; }
    void FormChangeLanguage() override;
    void FormOpen() override;

    // --- Loading and showing -----------------------------------------------------------------
    // Loads the kind's table into the grid (every column, or those the settings choose).
    void SelectData();
    // Restores the stored column layout, else fits the columns.
    void refresh();
    // Arranges the data and screen windows by the view flags.
    void ShowWindows();
    // Shows the current record's note, settings and picture.
    void ShowDetails();

    // --- Filter state ------------------------------------------------------------------------
    // Stores the grid's filter state in the project, or restores it from there.
    void SaveFilter();
    void SetFilter();

    // The state every window of one kind shares.
    struct KindState {
        bool data = true;
        bool screen = true;
        int format = 0;
        QString layoutFile;
        QString importFolder;
    };
    static KindState& kindState(const QString& className);

    bool isImporting() const { return m_importing; }

protected:
    void FormActivate() override;
    bool FormClose() override;
    bool event(QEvent* e) override;

    // Hooks for the kind's own parts.
    virtual void addCommand() {} // the Add button
    virtual void cancelImport() { m_cancel = true; }
    // Puts a kind's own panel (the optimization import panel) at the left edge.
    void addLeftPanel(QWidget* panel) { m_ui.addLeftPanel(panel); }

    QWidget* mainArea() const { return m_ui.mainArea; }
    QWidget* progressPanel() const { return m_ui.progress; }
    void setProgressText(const QString& text);
    bool saveFilterBeforeExit() const;
    // Stores the grid layout in the layout file and records the file in the project.
    void storeLayout();
    // Locks the window for an import (commands disabled, closing refused) or unlocks it.
    void setImporting(bool on);
    bool cancelRequested() const { return m_cancel; }
    void clearCancel() { m_cancel = false; }
    // Reads the view flags from the project again.
    void readViewFlags();
    // Called at the end of ShowDetails, for a kind's own views of the current record.
    virtual void detailsShown() {}
    bool hasLoadedColumns() const;
    void goLastRecord();

private:
    void connectCommands();
    void connectGrid();
    void applyTexts();
    void onNoteChanged(const QString& text);
    void onFormatChanged(int index);
    void onNoData();
    // The data window only, stored.
    void showOnlyData();
    QStringList storedColumns() const;
    QStringList filterLines() const;
    void showPicture();

    // Commands
    void setDataFlag(bool on);
    void setScreenFlag(bool on);
    void markAll(bool on);
    void deleteSelection();
    void reload();
    void align();
    void loadFilter();
    void clearFilter();
    void compare();
    void closeCompare();

    const BrowserKind& m_kind;
    KindState& m_state;
    BrowserLayout m_ui;
    BrowserExports m_exports;
    BrowserGrouping m_grouping;
    bool m_loaded = false;
    bool m_importing = false;
    bool m_cancel = false;
};

} // namespace qvx
