#pragma once

#include <QString>
#include <QStringList>

namespace qvx {

// Every language that has rows in the `lng` table, ascending by name. Empty when the file is missing;
// a failing query is reported and yields an empty list.
QStringList LanguageNames(const QString& settingsFile);

} // namespace qvx
