/*
 * Declares the project tables as static column data and turns that data into SQL. Each schema
 * function builds its table on the first call into a function-local static and returns the same
 * object afterwards, so the references and pointers handed out by projectTableSchemas() and
 * projectTableSchema() stay valid until exit. createStatement passes every table and column name
 * through quoteIdent and appends each declared type as written, constraints included.
 * ensureTradeSchema adds the trades table, its index and its delete trigger to an open database,
 * and only acts once datarep exists.
 */
#include "core/project/ProjectSchema.h"

#include "core/db/SqlQuote.h"
#include "core/db/Sqlite.h"

namespace qvx {

namespace {

// Rows keep their ids: a second insert of an id is ignored rather than failing the import.
constexpr const char* kKeyType = "integer PRIMARY KEY AUTOINCREMENT NOT NULL ON CONFLICT Ignore";

} // namespace

// Columns appear in declaration order, joined by ", ", so "id" with its key constraints always
// comes first; the type text is not quoted or checked, and whatever it holds goes into the
// statement unchanged.
QString TableSchema::createStatement() const {
    QStringList definitions;
    for (const SchemaColumn& c : columns)
        definitions.append(quoteIdent(QLatin1String(c.name)) + QLatin1Char(' ') + QLatin1String(c.type));
    return QStringLiteral("CREATE TABLE ") + quoteIdent(QLatin1String(name)) + QStringLiteral(" (") +
           definitions.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Declaration order, so the result lines up with the column order of a table created by
// createStatement().
QStringList TableSchema::columnNames() const {
    QStringList names;
    for (const SchemaColumn& c : columns)
        names.append(QLatin1String(c.name));
    return names;
}

// A linear scan with an exact, case-sensitive match: "ID" finds nothing for the "id" column and
// gives a null QString, the same as an unknown name.
QString TableSchema::typeOf(const QString& column) const {
    for (const SchemaColumn& c : columns)
        if (column == QLatin1String(c.name)) return QLatin1String(c.type);
    return QString();
}

// The report record: Selected, Copied and Marked are flags read through readBoolValue, the test
// description runs from Name to Note, the summary figures follow, and Settings, Screen and Report
// hold the page's settings text and its stored binary content. Adding a column here changes the
// CREATE statement for new projects and the column list other code takes from this schema.
const TableSchema& reportTableSchema() {
    static const TableSchema table = {"datarep",
                                      {
                                          {"id", kKeyType},
                                          {"Selected", "bool"},
                                          {"Copied", "bool"},
                                          {"Marked", "bool"},
                                          {"Name", "varchar(255)"},
                                          {"Server", "varchar(255)"},
                                          {"Symbol", "varchar(50)"},
                                          {"Period", "varchar(50)"},
                                          {"DateFrom", "datetime"},
                                          {"DateTo", "datetime"},
                                          {"Model", "varchar(255)"},
                                          {"Note", "varchar(255)"},
                                          {"Bars", "integer"},
                                          {"Ticks", "integer"},
                                          {"Quality", "double"},
                                          {"Errors", "integer"},
                                          {"Deposit", "double"},
                                          {"SpreadTester", "double"},
                                          {"TotalProfit", "double"},
                                          {"GrossProfit", "double"},
                                          {"GrossLoss", "double"},
                                          {"ProfitFactor", "double"},
                                          {"ExpectedPayoff", "double"},
                                          {"AbsDrowdown", "double"},
                                          {"MaxDrawdown", "double"},
                                          {"MaxDrawdownPerc", "double"},
                                          {"RelDrawdown", "double"},
                                          {"RelDrawdownPerc", "double"},
                                          {"Trades", "integer"},
                                          {"ShortWon", "integer"},
                                          {"ShortWonPerc", "double"},
                                          {"LongWon", "integer"},
                                          {"LongWonPerc", "double"},
                                          {"ProfitTrades", "integer"},
                                          {"ProfitTradesPerc", "double"},
                                          {"LossTrades", "integer"},
                                          {"LossTradesPerc", "double"},
                                          {"LargestProfitTrade", "double"},
                                          {"LargestLossTrade", "double"},
                                          {"AverageProfitTrade", "double"},
                                          {"AverageLossTrade", "double"},
                                          {"MaxConsWins", "integer"},
                                          {"MaxConsWinsProfit", "double"},
                                          {"MaxConsLosses", "integer"},
                                          {"MaxConsLossesProfit", "double"},
                                          {"AverageConsWins", "integer"},
                                          {"AverageConsLosses", "integer"},
                                          {"Settings", "text"},
                                          {"Screen", "blob"},
                                          {"Report", "blob"},
                                      }};
    return table;
}

// Shares the id, the three flags and the test description with datarep but keeps only a few result
// figures, plus the pass number in Iteration and a Comment; it has no Server column and puts
// Deposit before Note.
const TableSchema& optimizationTableSchema() {
    static const TableSchema table = {"dataopt",
                                      {
                                          {"id", kKeyType},
                                          {"Selected", "bool"},
                                          {"Copied", "bool"},
                                          {"Marked", "bool"},
                                          {"Name", "varchar(255)"},
                                          {"Symbol", "varchar(50)"},
                                          {"Period", "varchar(50)"},
                                          {"DateFrom", "datetime"},
                                          {"DateTo", "datetime"},
                                          {"Model", "varchar(255)"},
                                          {"Deposit", "double"},
                                          {"Note", "varchar(255)"},
                                          {"Iteration", "integer"},
                                          {"TotalProfit", "double"},
                                          {"Trades", "integer"},
                                          {"ProfitFactor", "double"},
                                          {"ExpectedPayoff", "double"},
                                          {"MaxDrawdown", "double"},
                                          {"MaxDrawdownPerc", "double"},
                                          {"Comment", "varchar(255)"},
                                          {"Settings", "text"},
                                      }};
    return table;
}

// Name, Path and Ext describe a stored file and File holds its bytes as a blob; the schema sets no
// uniqueness on Name and Path, so any insert-or-update by name and folder has to be done by the
// code that writes rows.
const TableSchema& filesTableSchema() {
    static const TableSchema table = {"files",
                                      {
                                          {"id", kKeyType},
                                          {"Selected", "bool"},
                                          {"Name", "varchar(255)"},
                                          {"Path", "varchar(255)"},
                                          {"Ext", "varchar(50)"},
                                          {"File", "blob"},
                                      }};
    return table;
}

// Three text columns and no uniqueness constraint, so the schema itself allows the same Section
// and Subsection twice.
const TableSchema& iniTableSchema() {
    static const TableSchema table = {"ini",
                                      {
                                          {"id", kKeyType},
                                          {"Section", "varchar(255)"},
                                          {"Subsection", "varchar(255)"},
                                          {"Value", "varchar(255)"},
                                      }};
    return table;
}

// "integer PRIMARY KEY" makes id the rowid alias; without AUTOINCREMENT SQLite may hand out the
// number of a deleted last row again. ReportId refers to datarep.id, and rows for a report are
// removed by the trigger made in ensureTradeSchema, not by a foreign key.
const TableSchema& tradesTableSchema() {
    // No AUTOINCREMENT: nothing refers to a trade row's id, and its counter update costs a sixth of
    // the time of storing a list.
    static const TableSchema table = {"trades",
                                      {
                                          {"id", "integer PRIMARY KEY NOT NULL"},
                                          {"ReportId", "integer NOT NULL"},
                                          {"Seq", "integer"},
                                          {"Time", "datetime"},
                                          {"Type", "varchar(50)"},
                                          {"OrderNo", "integer"},
                                          {"Size", "double"},
                                          {"Price", "double"},
                                          {"SL", "double"},
                                          {"TP", "double"},
                                          {"Profit", "double"},
                                          {"Balance", "double"},
                                      }};
    return table;
}

// Creation order is datarep, files, ini, dataopt, which differs from the order the schema
// functions are declared in; trades is left out and is added by ensureTradeSchema.
const std::vector<const TableSchema*>& projectTableSchemas() {
    static const std::vector<const TableSchema*> tables = {&reportTableSchema(), &filesTableSchema(),
                                                           &iniTableSchema(), &optimizationTableSchema()};
    return tables;
}

// The four creation tables are searched first and trades separately, so any other name, such as
// "sqlite_sequence", gives nullptr; the match is case-sensitive.
const TableSchema* projectTableSchema(const QString& table) {
    for (const TableSchema* schema : projectTableSchemas())
        if (table == QLatin1String(schema->name)) return schema;
    if (table == QLatin1String(tradesTableSchema().name)) return &tradesTableSchema();
    return nullptr;
}

void ensureTradeSchema(SqliteDb& db) {
    // The trigger below names datarep, so without that table it could not be created; returning
    // keeps such a database untouched.
    if (!db.tableExists(QStringLiteral("datarep"))) return; // no report table: nothing to attach to
    // An existing trades table is left as it is, even when its columns differ from
    // tradesTableSchema().
    if (!db.tableExists(QStringLiteral("trades"))) db.exec(tradesTableSchema().createStatement());
    // IF NOT EXISTS makes this and the trigger step repeatable, so the function can run on every
    // open; the ReportId index serves the trigger's delete and lookups of one report's trades.
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS trades_report ON trades (ReportId)"));
    // Whatever deletes a record (the window, the tables editor, another tool) deletes its trades.
    db.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS datarep_delete_trades AFTER DELETE ON datarep "
                           "BEGIN DELETE FROM trades WHERE ReportId = old.id; END"));
}

} // namespace qvx
