#pragma once
// The statements that load the two browser windows' record sets.

#include <QString>
#include <QStringList>

namespace qvx {

// `fields`: the table's columns in table order (PRAGMA table_info).
// datarep: ProfitRisk, every column but Settings, Screen and Report, then Settings, then Screen.
// dataopt: ProfitRisk, every column but Settings, then Settings.
// ProfitRisk is left out when the table is at SQLite's column limit.
// With `allColumns` (the DisableFields settings): "Select * from <table>".
QString browserStatement(const QString& table, const QStringList& fields, bool allColumns);

} // namespace qvx
