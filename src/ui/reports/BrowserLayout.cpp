/*
 * Builds the whole browser window in the constructor, in a fixed order. The hidden progress panel
 * goes into the root row first, then the main area with the top command row and grid, the screen
 * row and screen, the chart and the bottom row, and last the hidden comparison panel at the right.
 * Every command button goes through addButton, which skips a command whose control name is empty
 * and leaves its BrowserButtons slot null. addLeftPanel, shareHeight and fitButtonsToTexts adjust
 * the built layout afterwards.
 */
#include "ui/reports/BrowserLayout.h"

#include "ui/chart/ChartPanel.h"
#include "ui/grid/DataGrid.h"
#include "ui/reports/BrowserPanels.h"
#include "ui/reports/ChartView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qvx {

namespace {

// The common minimum width of command buttons.
constexpr int kCommandWidth = 100;
// A width of exactly this value marks an H or S flag. addButton fixes the width of such a button
// instead of setting a minimum, and fitButtonsToTexts skips buttons whose width is fixed.
constexpr int kFlagButtonWidth = 20;

} // namespace

BrowserLayout::BrowserLayout(QWidget* window, const BrowserKind& kind)
    : m_window(window)
    , m_kind(kind) {
    m_root = new QHBoxLayout(window);
    m_root->setContentsMargins(2, 2, 2, 2);
    m_root->setSpacing(4);
    // The progress panel is added to the root before the main area, so it sits at the left.
    buildProgressPanel();

    mainArea = new QWidget;
    mainArea->setObjectName(QLatin1String(BrowserPanels::main));
    m_mainLayout = new QVBoxLayout(mainArea);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(2);
    m_root->addWidget(mainArea, 1);
    buildTopRow();
    buildScreenRow();
    buildScreen();
    m_mainLayout->addWidget(chart, 100); // half the height beside the grid and the screen
    buildBottomRow();
    buildComparePanel();
}

QHBoxLayout* BrowserLayout::addRow(QVBoxLayout* to, const char* name, int height) {
    auto* row = new QWidget;
    row->setObjectName(QLatin1String(name));
    row->setFixedHeight(height);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    to->addWidget(row);
    return layout;
}

QPushButton* BrowserLayout::addButton(QHBoxLayout* row, const QString& name, const QString& caption,
                                      int width) {
    if (name.isEmpty()) return nullptr; // the kind has no such command
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    // Any other width, such as the compare panel's 80, is only a minimum, so the button can grow.
    if (width == kFlagButtonWidth)
        b->setFixedWidth(width);
    else
        b->setMinimumWidth(width);
    // Expanding vertically lets the button fill its fixed-height row.
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    row->addWidget(b);
    return b;
}

// The flags carry the captions H and S in every language; a slot becomes null when the kind lacks
// that control.
void BrowserLayout::addViewFlags(QHBoxLayout* row, const Command& hide, const Command& show) {
    *hide.button = addButton(row, hide.name, QStringLiteral("H"), kFlagButtonWidth);
    *show.button = addButton(row, show.name, QStringLiteral("S"), kFlagButtonWidth);
}

void BrowserLayout::addCommands(QHBoxLayout* row, std::initializer_list<Command> commands) {
    // Buttons are added left to right in the order of the list, with empty captions.
    for (const Command& command : commands)
        *command.button = addButton(row, command.name, QString(), kCommandWidth);
}

void BrowserLayout::buildProgressPanel() {
    const BrowserControls& c = m_kind.controls;
    progress = new QWidget;
    progress->setObjectName(QLatin1String(BrowserPanels::progress));
    progress->setFixedWidth(200);
    auto* layout = new QVBoxLayout(progress);
    progressLabel = new QLabel;
    progressLabel->setObjectName(c.progressLabel);
    progressLabel->setAlignment(Qt::AlignCenter);
    progressBox = new QPlainTextEdit;
    progressBox->setObjectName(c.progressBox);
    progressBox->setReadOnly(true);
    QFont big = progressBox->font();
    // Doubles the box's point size for the percentage; for example, 9 pt becomes 18 pt.
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    progressBox->setFont(big);
    progressBox->setPlainText(QStringLiteral("0 %"));
    layout->addWidget(progressLabel);
    layout->addWidget(progressBox, 1);
    buttons.importCancel = new QPushButton(QStringLiteral("Cancel"));
    buttons.importCancel->setObjectName(c.importCancel);
    layout->addWidget(buttons.importCancel);
    // The panel is built hidden.
    progress->hide();
    m_root->addWidget(progress);
}

void BrowserLayout::buildTopRow() {
    const BrowserControls& c = m_kind.controls;
    BrowserButtons& b = buttons;
    QHBoxLayout* row = addRow(m_mainLayout, BrowserPanels::topRow, 25);
    addViewFlags(row, {&b.hideData, c.hideData}, {&b.showData, c.showData});
    addCommands(row, {{&b.saveFilter, c.saveFilter},
                      {&b.saveFilterAs, c.saveFilterAs},
                      {&b.loadFilter, c.loadFilter},
                      {&b.clearFilter, c.clearFilter},
                      {&b.reload, c.reload},
                      {&b.align, c.align},
                      {&b.group, c.group}});
    row->addStretch(1);

    grid = new DataGrid;
    grid->setObjectName(QLatin1String(BrowserPanels::grid));
    grid->setRowSelectMode(true);
    // The check boxes of `Selected` can be ticked one by one; every other cell stays read-only.
    grid->setEditableColumns({QStringLiteral("Selected")});
    m_mainLayout->addWidget(grid, 1);
    // The chart is built over the grid here but laid out later in the constructor, after the
    // screen.
    chart = new ChartPanel(m_kind.section, grid);
    // Index 2 places the chart's toggle after the first two widgets of the row, normally the H and
    // S flags. If the kind has neither flag, it lands after the kind's first two commands instead.
    row->insertWidget(2, chart->toggleButton()); // beside the data window's H and S
}

void BrowserLayout::buildScreenRow() {
    const BrowserControls& c = m_kind.controls;
    BrowserButtons& b = buttons;
    QHBoxLayout* row = addRow(m_mainLayout, BrowserPanels::screenRow, 25);
    addViewFlags(row, {&b.hideScreen, c.hideScreen}, {&b.showScreen, c.showScreen});
    addCommands(row, {{&b.saveGif, c.saveGif},
                      {&b.saveGifAs, c.saveGifAs},
                      {&b.saveSet, c.saveSet},
                      {&b.saveSetAs, c.saveSetAs},
                      {&b.saveAllSets, c.saveAllSets}});
    row->addStretch(1);
}

void BrowserLayout::buildScreen() {
    const BrowserControls& c = m_kind.controls;
    screen = new QWidget;
    screen->setObjectName(QLatin1String(BrowserPanels::screen));
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* chartRow = new QHBoxLayout;
    chartRow->setSpacing(2);
    // Without a picture control the settings box fills the row alone; with one, picture and
    // settings share the row 7 to 3.
    if (!c.picture.isEmpty()) {
        picture = new ChartView;
        picture->setObjectName(c.picture);
        chartRow->addWidget(picture, 7);
    }
    settings = new QPlainTextEdit;
    settings->setObjectName(c.settingsBox);
    settings->setReadOnly(true);
    settings->setLineWrapMode(QPlainTextEdit::NoWrap);
    chartRow->addWidget(settings, 3);
    layout->addLayout(chartRow, 1);
    note = new QLineEdit;
    note->setObjectName(c.note);
    note->setFixedHeight(31);
    layout->addWidget(note);
    m_mainLayout->addWidget(screen, 1);
}

void BrowserLayout::buildBottomRow() {
    const BrowserControls& c = m_kind.controls;
    BrowserButtons& b = buttons;
    QHBoxLayout* row = addRow(m_mainLayout, BrowserPanels::bottomRow, 31);
    addCommands(row, {{&b.add, c.add}, {&b.deleteRows, c.deleteRows}, {&b.compare, c.compare}});
    // Mark all and Unmark all get the fixed captions "[ + ]" and "[ - ]".
    b.markAll = addButton(row, c.markAll, QStringLiteral("[ + ]"), kCommandWidth);
    b.unmarkAll = addButton(row, c.unmarkAll, QStringLiteral("[ - ]"), kCommandWidth);
    formats = new QComboBox;
    formats->setObjectName(c.formats);
    // The index of each item is the format number that table(int) casts to ExportFormat, so this
    // order must match that enumeration.
    formats->addItems({QStringLiteral("CSV"), QStringLiteral("XLS"), QStringLiteral("HTML"),
                       QStringLiteral("RTF"), QStringLiteral("TEXT"), QStringLiteral("XLSX")});
    formats->setMinimumWidth(kCommandWidth);
    formats->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    row->addWidget(formats);
    addCommands(row, {{&b.saveTable, c.saveTable}, {&b.saveTableAs, c.saveTableAs}});
    row->addStretch(1);
}

void BrowserLayout::buildComparePanel() {
    const BrowserControls& c = m_kind.controls;
    BrowserButtons& b = buttons;
    comparePanel = new QWidget;
    comparePanel->setObjectName(QLatin1String(BrowserPanels::compare));
    comparePanel->setFixedWidth(280);
    auto* layout = new QVBoxLayout(comparePanel);
    layout->setContentsMargins(0, 0, 0, 0);
    compareBox = new QPlainTextEdit;
    compareBox->setObjectName(c.compareBox);
    compareBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(compareBox, 1);
    // The button row goes into the panel's own layout, under the comparison text.
    QHBoxLayout* row = addRow(layout, BrowserPanels::compareRow, 31);
    b.compareSave = addButton(row, c.compareSave, QString(), 80);
    b.compareSaveAs = addButton(row, c.compareSaveAs, QString(), 80);
    b.compareClose = addButton(row, c.compareClose, QString(), 80);
    for (QPushButton* button : {b.compareSave, b.compareSaveAs, b.compareClose})
        button->setMinimumWidth(0); // the narrow panel decides
    // Built hidden; added to the root last, so it sits at the right edge.
    comparePanel->hide();
    m_root->addWidget(comparePanel);
}

void BrowserLayout::addLeftPanel(QWidget* panel) {
    // Index 0 puts the panel left of everything, the progress panel included.
    m_root->insertWidget(0, panel);
}

void BrowserLayout::shareHeight(int dataShare) {
    // Each stretch is at least 1. For example, dataShare 30 gives the grid 30 and the screen 70,
    // beside the chart's 100; dataShare 100 gives 100 and 1, so the screen never gets a stretch of
    // 0.
    m_mainLayout->setStretchFactor(grid, std::max(1, dataShare));
    m_mainLayout->setStretchFactor(screen, std::max(1, 100 - dataShare));
}

void BrowserLayout::fitButtonsToTexts() {
    // A button given a minimum width would be squeezed down to it, cutting its caption ("ave ranges
    // SET as." in a 1000 px window); each is kept at least as wide as its caption in this language.
    static constexpr char kBaseWidth[] = "quorvexBaseMinimumWidth";
    for (QPushButton* b : m_window->findChildren<QPushButton*>()) {
        if (b->minimumWidth() == b->maximumWidth()) continue; // the fixed H and S flags
        QVariant base = b->property(kBaseWidth);
        if (!base.isValid()) {
            base = b->minimumWidth();
            b->setProperty(kBaseWidth, base);
        }
        // For example, with a base of 100 and a caption that needs 140 px the minimum becomes 140;
        // a later, shorter caption brings it back to 100.
        b->setMinimumWidth(std::max(base.toInt(), b->sizeHint().width()));
    }
    // The window only grows, to at least its new minimum size hint; it is never shrunk here.
    m_window->resize(m_window->size().expandedTo(m_window->minimumSizeHint()));
}

} // namespace qvx
