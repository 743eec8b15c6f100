#pragma once
// A BIFF8 workbook (the .xls format) inside its compound file: texts as strings, numbers as
// numbers. A sheet holds at most 65,536 rows and 256 columns: longer tables continue on further
// sheets, each starting with the title row, and wider ones on further sheets of the same rows, each
// starting with the key column.

#include <QByteArray>
#include <QString>

class QIODevice;

namespace qvx {

class ExportTable;

// The workbook stream (BIFF8 records).
QByteArray buildXlsWorkbookStream(const ExportTable& table, QString* error);
// Writes a compound file (version 3, 512-byte sectors) holding one stream named "Workbook".
bool writeCompoundFile(QIODevice& out, const QByteArray& workbook);

} // namespace qvx
