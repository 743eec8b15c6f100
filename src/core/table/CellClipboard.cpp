/*
 * Converts a block of grid cells to clipboard text and back, and turns a pasted block into the
 * cell writes a grid applies. The three functions share no state. Pasting normally parses the
 * clipboard text with textToCellBlock first and then hands the block to planPaste.
 */
#include "core/table/CellClipboard.h"

#include <QRegularExpression>

namespace qvx {

QString cellBlockToText(const CellBlock& block) {
    static const QRegularExpression breaks(QStringLiteral("[\\t\\r\\n]"));
    QString out;
    for (const QStringList& row : block) {
        QStringList cells;
        cells.reserve(row.size());
        for (const QString& cell : row)
            cells.append(QString(cell).replace(breaks, QStringLiteral(" ")));
        out += cells.join(QLatin1Char('\t'));
        out += QStringLiteral("\r\n");
    }
    return out;
}

CellBlock textToCellBlock(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Only one trailing break is dropped, so "a\n\n" still ends in one empty row.
    if (t.endsWith(QLatin1Char('\n'))) t.chop(1);
    CellBlock block;
    // "" gives no rows at all, while "\n" gives one row holding one empty cell.
    if (t.isEmpty() && text.isEmpty()) return block;
    for (const QString& line : t.split(QLatin1Char('\n')))
        block.append(line.split(QLatin1Char('\t')));
    return block;
}

std::vector<CellWrite> planPaste(const CellBlock& block, int startRow, int rowCount, int startPosition,
                                 const std::vector<int>& columns, const std::function<bool(int)>& editable) {
    std::vector<CellWrite> writes;
    if (startRow < 0 || startPosition < 0) return writes;
    // Block rows past rowCount are dropped. A cell past the last visible column ends its row
    // (break), but a refused column skips only that one cell, so the cells after it keep their
    // positions.
    for (int r = 0; r < block.size() && startRow + r < rowCount; ++r) {
        const QStringList& cells = block[r];
        for (int c = 0; c < cells.size(); ++c) {
            const int position = startPosition + c;
            if (position >= int(columns.size())) break;
            const int column = columns[size_t(position)];
            if (editable && !editable(column)) continue;
            writes.push_back({startRow + r, column, cells[c]});
        }
    }
    return writes;
}

} // namespace qvx
