#pragma once
// Reads back the spreadsheets we write (.xls, .xlsx) with the npm package xlsx, an independent
// reader (scripts/test-deps.sh installs it into tests/node).

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace qvx::test {

struct Spreadsheet {
    bool readerMissing = false; // node or the package is not installed: the test should skip
    bool ok = false;            // read without an error
    int sheets = 0;
    QJsonArray rows;   // the rows of the sheet asked for, each a JSON array (numbers stay numbers)
    QJsonObject extra; // "autofilter": its range; "sheetXml": the start of an XLSX sheet's XML
};

Spreadsheet readSpreadsheet(const QString& path, int sheet = 0);
inline constexpr const char* kSpreadsheetReaderMissing =
    "node or the npm package xlsx is missing (bash scripts/test-deps.sh installs them)";

} // namespace qvx::test
