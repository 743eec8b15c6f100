/*
 * A horizontal header that adds a row of filter line edits under its titles and paints a sort
 * marker, with an optional order number, at the right end of sorted titles. The filter row is
 * reserved as a bottom viewport margin; one line edit per logical section lives in m_cells,
 * rebuilt when the section count changes and repositioned after every move, resize or geometry
 * change. Sort state comes from the m_sortInfo callback, which gives a marker code and an index
 * for a logical column; without it no marker is drawn and alignment is left as the base class sets
 * it.
 */
#include "ui/grid/GridHeader.h"

#include "core/app/MainTexts.h"

#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionHeader>

namespace qvx {

GridHeader::GridHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setSortIndicatorShown(false);
    // Any change of section size, order or header geometry must move the filter edits, or they
    // stay over the old places.
    connect(this, &QHeaderView::sectionResized, this, &GridHeader::placeFilterCells);
    connect(this, &QHeaderView::sectionMoved, this, &GridHeader::placeFilterCells);
    connect(this, &QHeaderView::geometriesChanged, this, &GridHeader::placeFilterCells);
    connect(this, &QHeaderView::sectionCountChanged, this, &GridHeader::rebuildFilterCells);
}

int GridHeader::filterRowHeight() const {
    // One text line plus 8 pixels when shown; 0 when hidden, so the margin and size hint shrink
    // back.
    if (!m_filterVisible) return 0;
    return fontMetrics().height() + 8;
}

QSize GridHeader::sizeHint() const {
    QSize s = QHeaderView::sizeHint();
    s.setHeight(s.height() + filterRowHeight());
    return s;
}

void GridHeader::updateGeometries() {
    // The bottom margin keeps the titles' viewport above the filter row, and must be set before
    // the base class lays that viewport out.
    setViewportMargins(0, 0, 0, filterRowHeight());
    QHeaderView::updateGeometries();
    placeFilterCells();
}

void GridHeader::rebuildFilterCells() {
    // With no model the count is taken as zero, so every edit is deleted.
    const int n = model() ? count() : 0;
    while (int(m_cells.size()) > n) {
        delete m_cells.back();
        m_cells.pop_back();
    }
    while (int(m_cells.size()) < n) {
        auto* cell = new QLineEdit(this);
        // An edit's logical column is its place in m_cells, captured by its signal lambdas;
        // shrinking deletes from the end, so the kept captures stay right.
        const int logical = int(m_cells.size());
        cell->setClearButtonEnabled(false);
        cell->setFrame(true);
        connect(cell, &QLineEdit::textEdited, this,
                [this, logical](const QString& t) { emit filterEdited(logical, t); });
        connect(cell, &QLineEdit::returnPressed, this, [this, logical] { emit filterCommitted(logical); });
        m_cells.push_back(cell);
    }
    // Names and tooltips are refreshed for every edit, not only new ones, since titles may have
    // changed.
    for (int i = 0; i < n; ++i) {
        const QString title = model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        m_cells[i]->setObjectName(QStringLiteral("Filter_") + title);
        m_cells[i]->setToolTip(title);
    }
    placeFilterCells();
}

QLineEdit* GridHeader::filterCell(int logical) const {
    return logical >= 0 && logical < int(m_cells.size()) ? m_cells[logical] : nullptr;
}

void GridHeader::setFilterRowVisible(bool visible) {
    m_filterVisible = visible;
    updateGeometries();
    updateGeometry();
}

void GridHeader::setFilterInvalid(int logical, bool invalid) {
    if (QLineEdit* cell = filterCell(logical)) {
        cell->setProperty("invalid", invalid);
        // An invalid filter gets a tinted background and the invalid-filter message as tooltip;
        // clearing restores the title as tooltip.
        cell->setStyleSheet(invalid ? QStringLiteral("QLineEdit { background: #ffd0d0; }") : QString());
        cell->setToolTip(invalid ? MessageText("msgfilterinvalid")
                                 : model()->headerData(logical, Qt::Horizontal).toString());
    }
}

void GridHeader::placeFilterCells() {
    const int h = filterRowHeight();
    // The edits sit in the bottom h pixels of the header, below the titles.
    const int top = height() - h;
    for (int i = 0; i < int(m_cells.size()); ++i) {
        QLineEdit* cell = m_cells[i];
        // A hidden filter row, a hidden section or a zero height hides the edit.
        if (!m_filterVisible || isSectionHidden(i) || h == 0) {
            cell->hide();
            continue;
        }
        // x is the section's scrolled viewport position, so the edits scroll with their columns.
        cell->setGeometry(sectionViewportPosition(i), top, sectionSize(i), h);
        cell->show();
    }
}

void GridHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logical) const {
    QHeaderView::initStyleOptionForIndex(option, logical);
    // A sorted title moves its text to the left, clear of the marker at the right end.
    if (m_sortInfo && m_sortInfo(logical).first != 0)
        option->textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
}

int GridHeader::markerRoom() {
    // Marker width plus 6 pixels, which covers the 4-pixel inset paintSection leaves at the right
    // end.
    return kMarkerSize + 6;
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logical) const {
    // The section's own painting leaves the painter clipped to nothing; the marker is drawn with
    // the painter as it came, clipped to this section.
    painter->save();
    QHeaderView::paintSection(painter, rect, logical);
    painter->restore();
    // Without a sort callback only the base section is painted.
    if (!m_sortInfo) return;
    const auto [marker, index] = m_sortInfo(logical);
    // Only codes 1 (ascending) and 2 (descending) draw a marker; other nonzero codes still
    // left-align the title but draw nothing here.
    if (marker != 1 && marker != 2) return;
    painter->save();
    painter->setClipRect(rect);
    painter->setRenderHint(QPainter::Antialiasing);
    const int size = kMarkerSize;
    // A triangle in a square of kMarkerSize, 4 pixels in from the right edge and centred
    // vertically; a section spanning x 100 to 199 with a marker size of 8 would put x at 187.
    const int x = rect.right() - size - 4;
    const int y = rect.center().y() - size / 2;
    QPainterPath arrow;
    if (marker == 1) { // ascending: points up
        arrow.moveTo(x, y + size);
        arrow.lineTo(x + size, y + size);
        arrow.lineTo(x + size / 2.0, y);
    } else {
        arrow.moveTo(x, y);
        arrow.lineTo(x + size, y);
        arrow.lineTo(x + size / 2.0, y + size);
    }
    arrow.closeSubpath();
    // Filled with the palette's window text colour so it follows the theme.
    painter->fillPath(arrow, palette().color(QPalette::WindowText));
    // A positive index draws the sort order number, at three quarters of the font size, in a
    // 13-pixel box ending one pixel left of the marker.
    if (index > 0) {
        QFont f = painter->font();
        f.setPointSizeF(f.pointSizeF() * 0.75);
        painter->setFont(f);
        painter->drawText(QRect(x - 14, rect.top(), 13, rect.height()), Qt::AlignRight | Qt::AlignVCenter,
                          QString::number(index));
    }
    painter->restore();
}

} // namespace qvx
