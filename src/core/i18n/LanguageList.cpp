/*
 * Lists the distinct Section values of the `lng` table, opening the settings file read-only. A
 * missing file gives an empty list without touching SQLite, and any SqlError is reported and also
 * gives an empty list.
 */
#include "core/i18n/LanguageList.h"

#include "core/base/DbErrors.h"
#include "core/db/Sqlite.h"

#include <QFileInfo>

namespace qvx {

QStringList LanguageNames(const QString& settingsFile) {
    QStringList names;
    if (!QFileInfo(settingsFile).isFile()) return names;
    try {
        SqliteDb db(settingsFile, SqliteDb::Mode::ReadOnly);
        auto st = db.prepare(QStringLiteral("select Section from lng Group by Section"));
        while (st.step())
            names.append(st.text(0));
    } catch (const SqlError& e) {
        reportDbError(QStringLiteral("%1: %2").arg(settingsFile, e.message()));
        names.clear();
    }
    return names;
}

} // namespace qvx
