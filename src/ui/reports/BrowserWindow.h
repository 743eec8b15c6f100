#pragma once
// The browser window shared by the Strategy Tester reports and the optimization results: a grid
// over the kind's table with filters and sort markers, the screen window with the current
// record's chart, settings and note, marking, deleting, reloading, filter state and filter files,
// table/.set/GIF exports, comparison and grouping. Everything that differs between the two kinds
// comes from its BrowserKind; a kind's own commands (its import) are added by the subclass.

#include "core/table/BrowserKind.h"
#include "ui/app/MdiChild.h"

#include <QHash>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace qvx {

class ChartPanel;
class ChartView;
class DataGrid;

class BrowserWindow : public MdiChild {
    Q_OBJECT
public:
    BrowserWindow(const BrowserKind& kind, QWidget* parent = nullptr);
    const BrowserKind& kind() const { return m_kind; }
    DataGrid* grid() const { return m_grid; }
    ChartPanel* chartPanel() const { return m_chart; }

    QString languageFlag() const override { return m_kind.languageFlag; }
    void FormChangeLanguage() override;
    void FormOpen() override;

    // --- Loading and showing -----------------------------------------------------------------
    void SelectData();
    void refresh();
    void ShowWindows();
    void ShowDetails();
    QStringList FieldsInBase() const;
    bool FieldExists(const QString& field) const;
    // id_Name_Symbol_Period_Model_DateFrom-DateTo of the current record, as the grid shows it.
    QString GetSelectedFileName() const;

    // --- Filter state ------------------------------------------------------------------------
    void GetFilter(QStringList& lines) const;
    void SaveFilter();
    void SetFilter();

    // --- Exports -----------------------------------------------------------------------------
    // The name gets the extension of the chosen format; false when nothing was written.
    bool SaveCsv(const QString& name);
    bool SaveSet(const QString& name);
    bool SaveGif(const QString& name);

    // --- Grouping ----------------------------------------------------------------------------
    bool isGrouped() const { return m_grouped; }
    // Empties every filter cell, filters by the numeric inputs of `settingsText` and applies.
    void applySettingsMatch(const QString& settingsText);
    // What a double click in the partner window does here: group by its record's inputs (the
    // Group button then offers Ungroup when the kind has one), arrange and show the details.
    void groupFromPartner(const QString& settingsText);
    // The double click: groups this window (storing its filter state first when the kind has a
    // Group button) and every open partner window, opening one when none is open.
    void groupWithPartners();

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

    // Asks for a file to save, starting in the settings' Folders/<key> (else `fallback`), and
    // stores the chosen folder back. Empty when cancelled.
    QString askSaveName(const QString& folderKey, const QString& fallback, const QString& filter);
    // True when there is a current record; otherwise tells the user there is nothing to save.
    bool requireRecords();

protected:
    void FormActivate() override;
    bool FormClose() override;
    bool event(QEvent* e) override;

    // Hooks for the kind's own parts.
    virtual void addCommand() {} // the Add button
    virtual void cancelImport() { m_cancel = true; }
    // Puts a kind's own panel (the optimization import panel) at the left edge.
    void addLeftPanel(QWidget* panel);

    QPushButton* button(const QString& name) const { return m_buttons.value(name); }
    QWidget* mainArea() const { return m_main; }
    QWidget* progressPanel() const { return m_progress; }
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
    void buildLayout();
    QPushButton* makeButton(QHBoxLayout* row, const QString& name, const QString& caption, int width);
    void connectCommands();
    void onNoteChanged(const QString& text);
    void onFormatChanged(int index);
    void onNoData();
    void setGroupCaption();
    void fitButtonsToTexts();
    QString settingsFile() const;

    // Commands
    void setDataFlag(bool on);
    void setScreenFlag(bool on);
    void markAll(bool on);
    void deleteSelection();
    void reload();
    void align();
    void saveFilterQuick();
    void saveFilterAs();
    void loadFilter();
    void clearFilter();
    void saveTable();
    void saveTableAs();
    void saveSetQuick();
    void saveSetAs();
    void saveAllSets();
    void saveGifQuick();
    void saveGifAs();
    void compare();
    void saveCompare();
    void saveCompareAs();
    void closeCompare();
    void group();

    const BrowserKind& m_kind;
    KindState& m_state;
    DataGrid* m_grid = nullptr;
    QWidget* m_main = nullptr;
    QWidget* m_progress = nullptr;
    QWidget* m_screen = nullptr;
    QWidget* m_comparePanel = nullptr;
    QWidget* m_secondRow = nullptr;
    ChartView* m_picture = nullptr;
    ChartPanel* m_chart = nullptr;
    QPlainTextEdit* m_settings = nullptr;
    QLineEdit* m_note = nullptr;
    QPlainTextEdit* m_compareBox = nullptr;
    QPlainTextEdit* m_progressBox = nullptr;
    QLabel* m_progressLabel = nullptr;
    QComboBox* m_formats = nullptr;
    QVBoxLayout* m_mainLayout = nullptr;
    QHBoxLayout* m_rootLayout = nullptr;
    QHash<QString, QPushButton*> m_buttons;
    bool m_grouped = false;
    bool m_loaded = false;
    bool m_fillingNote = false;
    bool m_importing = false;
    bool m_cancel = false;
};

} // namespace qvx
