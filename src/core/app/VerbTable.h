#pragma once
// The record set a command-line verb works on: a browser table of the current project, loaded
// whole, with the verb's --filter options applied as the grid's filter cells would.

#include "core/table/RecordSet.h"
#include "core/table/RecordView.h"

#include <QStringList>
#include <QTextStream>

namespace qvx {

// "reports" -> datarep, "optimization" -> dataopt; empty for anything else.
QString verbTableName(const QString& option);

struct VerbTable {
    RecordSet records;
    RecordView view{&records};
    VerbTable() = default;
    VerbTable(const VerbTable&) = delete;
    VerbTable& operator=(const VerbTable&) = delete;

    // Loads `table` of the current project. 0 when loaded, else the exit status (the database could
    // not be read, or a filter names an unknown column or does not parse), the reason in `err`.
    int open(const QString& table, const QStringList& filters, QTextStream& err);
};

} // namespace qvx
