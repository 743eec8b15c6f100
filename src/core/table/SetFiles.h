#pragma once
// Expert inputs out of a record: MetaTrader .set files, the comparison of several records' inputs,
// and the settings match filter that groups records by their numeric inputs.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace qvx {

// Name and value of one settings line ("name=value": split at the first "=").
QPair<QString, QString> splitSettingLine(const QString& line);
QStringList settingsLines(const QString& settingsText);

// The lines of the settings text, each followed by CR LF, in windows-1251.
QByteArray setFileBytes(const QString& settingsText);
// Text files we write: CR LF line ends, windows-1251.
QByteArray textFileBytes(const QString& text);
// Writes bytes whole or not at all, creating the folder; false on failure.
bool writeFileWhole(const QString& path, const QByteArray& bytes);

// One line per input name: name=v1;v2 with the distinct values, names and values in order of
// first appearance.
QString comparisonText(const QStringList& settingsTexts);

// A settings value taken as a number for grouping: "." decimal point, exponent allowed;
// -1234567890 is the failed-conversion sentinel and never takes part.
bool groupingNumber(const QString& value, double* number = nullptr);

// The filters that group a grid by one record's numeric inputs: for each input whose column
// SafeFieldName("Var_" + name) is among `fields`, (column, "='value'").
QList<QPair<QString, QString>> settingsMatchFilter(const QString& settingsText, const QStringList& fields);

} // namespace qvx
