#pragma once
// The widgets of a browser window, built once into the window: the import's progress panel at the
// left; in the centre the command rows around the data grid, the screen window (picture, settings,
// note) and the chart panel; the comparison panel at the right. Every command of the kind gets its
// button under the kind's control name; a command the kind lacks has none.

#include "core/table/BrowserKind.h"

#include <initializer_list>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace qvx {

class ChartPanel;
class ChartView;
class DataGrid;

// The command buttons by purpose (see BrowserControls); null where the kind has no such command.
struct BrowserButtons {
    QPushButton* hideData = nullptr;
    QPushButton* showData = nullptr;
    QPushButton* hideScreen = nullptr;
    QPushButton* showScreen = nullptr;
    QPushButton* saveTable = nullptr;
    QPushButton* saveTableAs = nullptr;
    QPushButton* saveGif = nullptr;
    QPushButton* saveGifAs = nullptr;
    QPushButton* add = nullptr;
    QPushButton* deleteRows = nullptr;
    QPushButton* compare = nullptr;
    QPushButton* markAll = nullptr;
    QPushButton* unmarkAll = nullptr;
    QPushButton* saveSet = nullptr;
    QPushButton* saveSetAs = nullptr;
    QPushButton* saveAllSets = nullptr;
    QPushButton* compareSave = nullptr;
    QPushButton* compareSaveAs = nullptr;
    QPushButton* compareClose = nullptr;
    QPushButton* saveFilter = nullptr;
    QPushButton* saveFilterAs = nullptr;
    QPushButton* loadFilter = nullptr;
    QPushButton* clearFilter = nullptr;
    QPushButton* reload = nullptr;
    QPushButton* align = nullptr;
    QPushButton* group = nullptr;
    QPushButton* importCancel = nullptr;
};

class BrowserLayout {
public:
    // Builds the widgets into `window`.
    BrowserLayout(QWidget* window, const BrowserKind& kind);

    // Puts a kind's own panel (the optimization import panel) at the left edge.
    void addLeftPanel(QWidget* panel);
    // Shares the height between the grid and the screen window (percent for the grid).
    void shareHeight(int dataShare);
    // Keeps every button at least as wide as its caption in the current language.
    void fitButtonsToTexts();

    BrowserButtons buttons;
    QWidget* progress = nullptr;
    QLabel* progressLabel = nullptr;
    QPlainTextEdit* progressBox = nullptr;
    QWidget* mainArea = nullptr;
    DataGrid* grid = nullptr;
    ChartPanel* chart = nullptr;
    QWidget* screen = nullptr;
    ChartView* picture = nullptr; // null where the kind has no chart picture
    QPlainTextEdit* settings = nullptr;
    QLineEdit* note = nullptr;
    QComboBox* formats = nullptr;
    QWidget* comparePanel = nullptr;
    QPlainTextEdit* compareBox = nullptr;

private:
    void buildProgressPanel();
    void buildTopRow();
    void buildScreenRow();
    void buildScreen();
    void buildBottomRow();
    void buildComparePanel();
    QHBoxLayout* addRow(QVBoxLayout* to, const char* name, int height);
    // A command's button slot and its control name (empty: the kind has none, the slot stays null).
    struct Command {
        QPushButton** button;
        const QString& name;
    };
    // The H and S buttons of one half of the window.
    void addViewFlags(QHBoxLayout* row, const Command& hide, const Command& show);
    // Command buttons of the common width, in order.
    void addCommands(QHBoxLayout* row, std::initializer_list<Command> commands);
    QPushButton* addButton(QHBoxLayout* row, const QString& name, const QString& caption, int width);

    QWidget* m_window;
    const BrowserKind& m_kind;
    QHBoxLayout* m_root = nullptr;
    QVBoxLayout* m_mainLayout = nullptr;
};

} // namespace qvx
