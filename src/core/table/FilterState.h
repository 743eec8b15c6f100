#pragma once
// The per-column filter state of a browser grid (filter text, sort marker, sort index) kept in the
// project's `ini` table and in filter files (".ftr"). Each browser kind keeps its own three
// sections: "Filter" + prefix, "SortMarker" + prefix, "SortIndex" + prefix ("STR", "OPR").

#include "core/table/RecordView.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qvx {

struct FilterSections {
    QString filter;
    QString marker;
    QString index;
    static FilterSections forPrefix(const QString& prefix);
};

// One filter file line per column, in the given (column) order:
// Field:<name>;Filter:<text>;SortMarker:<0|1|2>;SortIndex:<n>
QStringList filterFileLines(const QList<ColumnFilterState>& states);
// The four values of a line, each tag found at its first place; tags missing give empty texts.
struct FilterFileLine {
    QString field, filter, marker, index;
};
FilterFileLine parseFilterFileLine(const QString& line);

// Replaces the stored state of the prefix by `states`: one delete of the three sections, then a
// row for each non-empty filter, each marker 1 or 2 and each non-zero index. A failing delete is
// reported and the rows are written all the same.
void saveFilterState(const QString& projectFile, const QString& prefix,
                     const QList<ColumnFilterState>& states);
// The stored state of `fields` (columns without rows: no filter, no marker, index 0). Stored
// markers and indexes that are not whole numbers read as 0.
QList<ColumnFilterState> loadFilterState(const QString& projectFile, const QString& prefix,
                                         const QStringList& fields);

// Writes the lines (CR LF, windows-1251) whole or not at all; false on failure.
bool writeFilterFile(const QString& path, const QStringList& lines);
// Merges a filter file into the stored state: for every line the three rows of its field are
// written as the file gives them (empty texts too). False when the file cannot be read.
bool mergeFilterFile(const QString& path, const QString& projectFile, const QString& prefix);

} // namespace qvx
