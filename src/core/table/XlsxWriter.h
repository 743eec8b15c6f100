#pragma once
// An XLSX workbook (Office Open XML) written through libxlsxwriter in its constant-memory mode:
// texts as strings, numbers as numbers, the title row bold and frozen with an autofilter over it,
// column widths from the grid's. A sheet holds 1,048,576 rows and 16,384 columns; what is larger
// continues on further sheets as in the XLS export.

#include <QString>

class QIODevice;

namespace qvx {

class ExportTable;

// Writes the workbook to `out` (built in a temporary folder first, since the library writes files);
// false with the reason when it could not.
bool writeXlsx(const ExportTable& table, QIODevice& out, QString* error);

} // namespace qvx
