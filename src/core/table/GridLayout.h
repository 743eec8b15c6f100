#pragma once
// A grid's column layout in an ini file section ("Grid", "GridBase3", ...): per column its place,
// width, visibility, sort marker and sort index, and the grid's row height. Saving replaces the
// section and leaves the file's other sections alone.

#include <QList>
#include <QString>

namespace qvx {

struct GridColumnLayout {
    QString field;
    int position = 0; // visual place, from 0
    int width = 0;
    bool visible = true;
    int sortMarker = 0; // 0 none, 1 ascending, 2 descending
    int sortIndex = 0;  // from 1; 0 when not sorted
};

struct GridLayoutData {
    QList<GridColumnLayout> columns;
    int rowHeight = 0; // 0: the default height
};

// Creates the file's folder when needed; false when the file could not be written.
bool saveGridLayout(const QString& file, const QString& section, const GridLayoutData& layout);
// False when the file or the section does not exist.
bool loadGridLayout(const QString& file, const QString& section, GridLayoutData& layout);

} // namespace qvx
