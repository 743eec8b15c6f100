#pragma once
// The tables of a project database written once as data: each column's name and declared type.
// The CREATE statements, the fixed column lists and the columns an upgrade adds all come from here.

#include <QString>
#include <QStringList>

#include <vector>

namespace qvx {

class SqliteDb;

struct SchemaColumn {
    const char* name;
    const char* type; // as declared, constraints included
};

struct TableSchema {
    const char* name;
    std::vector<SchemaColumn> columns; // the key column "id" first

    QString createStatement() const;
    QStringList columnNames() const;
    // The declared type of a column; empty when the table has no such column.
    QString typeOf(const QString& column) const;
};

const TableSchema& reportTableSchema();       // datarep: one record per report page
const TableSchema& optimizationTableSchema(); // dataopt: one row per optimization pass
const TableSchema& filesTableSchema();        // files: copies of the project's files
const TableSchema& iniTableSchema();          // ini: the project's settings
const TableSchema& tradesTableSchema();       // trades: the trade lists of the report records
// The four tables every project is created with, in creation order (trades comes with its index
// and trigger through ensureTradeSchema()).
const std::vector<const TableSchema*>& projectTableSchemas();
// The schema of a table by name; nullptr when it is none of the project's.
const TableSchema* projectTableSchema(const QString& table);

// The trades table, its index and the delete trigger, where missing (nothing in a database without
// datarep). Throws SqlError.
void ensureTradeSchema(SqliteDb& db);

} // namespace qvx
