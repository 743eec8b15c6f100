#pragma once
// A BIFF8 workbook (the .xls format) inside its compound file: texts as strings, numbers as
// numbers. A sheet holds at most 65,536 rows, so longer tables continue on further sheets, each
// starting with the title row.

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
