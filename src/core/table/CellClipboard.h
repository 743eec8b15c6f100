#pragma once
// Grid cells as clipboard text and back: cells separated by tabs, rows by CR LF, so a block copied
// from the grid pastes into a spreadsheet and a block copied from a spreadsheet pastes into the
// grid.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace qvx {

using CellBlock = QList<QStringList>;

// Tabs and line breaks inside a cell would split it on the way back, so they become spaces.
QString cellBlockToText(const CellBlock& block);
// Lines (CR LF, LF or CR) of tab-separated cells; one trailing line break is not an empty row.
CellBlock textToCellBlock(const QString& text);

struct CellWrite {
    int viewRow = 0;
    int column = 0; // logical column of the grid
    QString text;
};

// Where a pasted block goes: from the cell (startRow, position startPosition in `columns`, the
// visible columns in shown order) to the right and down, cut at the last row and column.
// Cells falling on a column that `editable` refuses are left out.
std::vector<CellWrite> planPaste(const CellBlock& block, int startRow, int rowCount, int startPosition,
                                 const std::vector<int>& columns, const std::function<bool(int)>& editable);

} // namespace qvx
