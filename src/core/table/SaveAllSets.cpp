/*
 * Writes the .set file of each marked browser record and then sets its Copied mark. One select, on
 * its own connection, gathers every marked record before any file is written. Each Copied update
 * then opens its own connection. A failed select returns dbFailed with no files written. A failed
 * file write stops the loop but keeps the counts of files already written.
 */
#include "core/table/SaveAllSets.h"

#include "core/base/DbErrors.h"
#include "core/db/SqlQuote.h"
#include "core/db/Sqlite.h"
#include "core/table/ExportNames.h"
#include "core/table/SetFiles.h"

#include <QFileInfo>

namespace qvx {

namespace {

// One marked row: its id, the file stem built from its columns, and its settings text.
struct MarkedRecord {
    qint64 id = 0;
    QString stem;
    QString settings;
};

} // namespace

SaveAllSetsResult SaveAllSets(const BrowserKind& kind, const ProjectPaths& project) {
    SaveAllSetsResult result;
    QList<MarkedRecord> marked;
    try {
        SqliteDb db(project.file);
        // `Selected` holds 'Y'/'N' when written by us; older rows may hold other true forms.
        auto st =
            db.prepare(QStringLiteral("select id,Selected,Copied,Name,Symbol,Period,Model,DateFrom,DateTo,"
                                      "Settings from ") +
                       quoteIdent(kind.table) +
                       QStringLiteral(" where upper(trim(Selected)) in ('Y','YES','T','TRUE') or "
                                      "(typeof(Selected) in ('integer','real') and Selected<>0) or "
                                      "(trim(Selected) glob '[0-9]*' and cast(Selected as integer)<>0)"));
        while (st.step()) {
            MarkedRecord r;
            r.id = st.int64(0);
            // The stem comes from column 0 and columns 3 to 8 (Name through DateTo). Selected and
            // Copied are fetched but not passed on.
            r.stem = recordFileStem(st.text(0), st.text(3), st.text(4), st.text(5), st.text(6), st.text(7),
                                    st.text(8));
            r.settings = st.text(9);
            marked.append(r);
        }
    } catch (const SqlError& e) {
        reportDbError(QStringLiteral("%1: %2").arg(project.file, e.message()));
        result.dbFailed = true;
        return result;
    }

    for (const MarkedRecord& r : marked) {
        const QString name = recordSetFile(kind, project.folder, r.stem);
        // Whether the file existed is checked before writing, which decides if it counts as
        // changed or copied.
        const bool existed = QFileInfo::exists(name);
        if (!writeFileWhole(name, setFileBytes(r.settings))) {
            result.writeError = QStringLiteral("%1 could not be written.").arg(name);
            break;
        }
        // Reached only after the file was written whole.
        SaveFileToBase(project, name);
        ++result.selected;
        ++(existed ? result.changed : result.copied);
        result.lastFile = name;
        // A failed update is ignored, so a record can be written and counted while Copied stays
        // unset.
        try {
            SqliteDb db(project.file);
            db.exec(QStringLiteral("update ") + quoteIdent(kind.table) +
                    QStringLiteral(" set Copied='Y' where id=") + QString::number(r.id));
        } catch (const SqlError&) {
            // The mark is a convenience; the file is written.
        }
    }
    return result;
}

} // namespace qvx
