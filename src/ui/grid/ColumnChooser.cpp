/*
 * A popup frame that lists the grid's columns with check boxes, in the header's visual order.
 * fill() builds the list from the RecordSet's column names and the GridHeader's hidden flags.
 * Ticking an item calls DataGrid::setColumnVisible by name at once. The two buttons act on the
 * grid and then call fill() again, so the check boxes follow the header. The filter box only hides
 * list items, so each fill applies it again. WA_DeleteOnClose makes a closed chooser delete
 * itself, so every opening builds a new one.
 */
#include "ui/grid/ColumnChooser.h"

#include "core/app/MainTexts.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridHeader.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace qvx {

ColumnChooser::ColumnChooser(DataGrid* grid)
    : QFrame(grid, Qt::Popup)
    , m_grid(grid) {
    setObjectName(QStringLiteral("ColumnChooser"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("ColumnFilter"));
    m_filter->setPlaceholderText(MessageText("msgcolumnsfilter"));
    m_filter->setClearButtonEnabled(true);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ColumnList"));
    m_list->setUniformItemSizes(true);
    m_showAll = new QPushButton(MessageText("msgshowallcolumns"), this);
    m_showAll->setObjectName(QStringLiteral("ShowAllColumns"));
    m_hideEmpty = new QPushButton(MessageText("msghideemptycolumns"), this);
    m_hideEmpty->setObjectName(QStringLiteral("HideEmptyColumns"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(m_filter);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_showAll);
    layout->addWidget(m_hideEmpty);

    connect(m_filter, &QLineEdit::textChanged, this, &ColumnChooser::applyFilter);
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // fill() calls setCheckState on new items, which fires itemChanged; m_filling keeps those
        // calls from going back to the grid as column changes.
        if (m_filling) return;
        m_grid->setColumnVisible(item->text(), item->checkState() == Qt::Checked);
    });
    connect(m_showAll, &QPushButton::clicked, this, &ColumnChooser::showListed);
    connect(m_hideEmpty, &QPushButton::clicked, this, &ColumnChooser::hideEmpty);
    fill();
    // The width fits the wider button plus the 4 + 4 layout margins, and is never less than 260.
    // The height starts at 420, and popup() may shrink it to fit the screen.
    const int buttons = std::max(m_showAll->sizeHint().width(), m_hideEmpty->sizeHint().width());
    resize(std::max(buttons + 8, 260), 420);
}

void ColumnChooser::fill() {
    m_filling = true;
    m_list->clear();
    const RecordSet& rs = m_grid->records();
    const GridHeader* header = m_grid->header();
    // The list follows the visual order, so it matches the order of the columns on screen;
    // logicalIndex maps each position to the RecordSet column.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        auto* item = new QListWidgetItem(rs.column(logical).name, m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(header->isSectionHidden(logical) ? Qt::Unchecked : Qt::Checked);
    }
    m_filling = false;
    // clear() threw away the old items and their hidden flags, so the current filter text is
    // applied again to the new ones.
    applyFilter(m_filter->text());
}

void ColumnChooser::applyFilter(const QString& text) {
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setHidden(!m_list->item(i)->text().contains(text.trimmed(), Qt::CaseInsensitive));
}

// The columns the filter lists (all of them when it is empty).
void ColumnChooser::showListed() {
    for (int i = 0; i < m_list->count(); ++i)
        if (!m_list->item(i)->isHidden()) m_grid->setColumnVisible(m_list->item(i)->text(), true);
    fill();
}

void ColumnChooser::hideEmpty() {
    m_grid->hideEmptyColumns();
    fill();
}

// The height is first cut to the screen's available height. Then each coordinate is clamped so the
// whole frame stays on screen. For example, with an area from 0 to 1919 and a width of 260, x is
// kept within 0..1660. The std::max keeps the upper bound at or above the lower one when the frame
// is wider than the area, which std::clamp requires.
void ColumnChooser::popup(const QPoint& globalPos) {
    QPoint at = globalPos;
    if (QScreen* screen = QGuiApplication::screenAt(globalPos)) {
        const QRect area = screen->availableGeometry();
        resize(width(), std::min(height(), area.height()));
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width() + 1)));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height() + 1)));
    }
    move(at);
    show();
    // Focus goes to the filter box, so typing narrows the list at once.
    m_filter->setFocus();
}

} // namespace qvx
