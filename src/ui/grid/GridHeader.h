#pragma once
// The column titles of a data grid with a line of filter cells under them. Each filter cell
// stays under its column when columns are moved, resized, hidden or scrolled. Titles show the
// column's sort marker (an arrow) and, when several columns sort, its sort index.

#include <QHeaderView>

#include <functional>
#include <vector>

class QLineEdit;

namespace qvx {

class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeader(QWidget* parent = nullptr);

    // marker 0 none, 1 ascending, 2 descending; index from 1 (0: none).
    using SortInfo = std::function<std::pair<int, int>(int logical)>;
    void setSortInfo(SortInfo info) { m_sortInfo = std::move(info); }

    // One filter cell per column, named "Filter_" + the column's title.
    void rebuildFilterCells();
    QLineEdit* filterCell(int logical) const;
    void setFilterRowVisible(bool visible);
    bool isFilterRowVisible() const { return m_filterVisible; }
    void setFilterInvalid(int logical, bool invalid);
    int filterRowHeight() const;

    QSize sizeHint() const override;
    // The width a title keeps free at its right end for the sort marker.
    static int markerRoom();

public slots:
    void placeFilterCells();

signals:
    void filterEdited(int logical, const QString& text);
    void filterCommitted(int logical);

protected:
    void updateGeometries() override;
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logical) const override;

private:
    static constexpr int kMarkerSize = 7;
    std::vector<QLineEdit*> m_cells;
    SortInfo m_sortInfo;
    bool m_filterVisible = true;
};

} // namespace qvx
