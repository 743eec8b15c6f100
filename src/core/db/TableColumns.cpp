#include "core/db/TableColumns.h"

#include "core/db/SqlQuote.h"
#include "core/db/Sqlite.h"

#include <sqlite3.h>

#include <atomic>

namespace qvx {

QString TableColumns::key(const QString& name) {
    QString out = name;
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
    return out;
}

namespace {
quint64 nextRevision() {
    static std::atomic<quint64> revision{0};
    return ++revision;
}
} // namespace

void TableColumns::reload(SqliteDb& db, const QString& table) {
    m_table = table;
    m_byKey.clear();
    m_revision = nextRevision();
    // Reading the table first makes this connection check the schema on disk and reload it when
    // another process has changed it; the pragma alone may answer from the cached one.
    try {
        db.prepare(QStringLiteral("select 1 from ") + quoteIdent(table) + QStringLiteral(" limit 0")).step();
    } catch (const SqlError&) {
        // No such table: the pragma then lists nothing.
    }
    auto st = db.prepare(QStringLiteral("PRAGMA table_info(") + quoteIdent(table) + QLatin1Char(')'));
    while (st.step()) {
        const QString name = st.text(1);
        m_byKey.insert(key(name), name);
    }
}

bool TableColumns::ensure(SqliteDb& db, const QString& name, const QString& type, QString* error) {
    if (contains(name)) return true;
    try {
        db.exec(QStringLiteral("ALTER TABLE ") + quoteIdent(m_table) + QStringLiteral(" ADD ") +
                quoteIdent(name) + QLatin1Char(' ') + type);
        m_byKey.insert(key(name), name);
        m_revision = nextRevision();
        return true;
    } catch (const SqlError& e) {
        reload(db, m_table);
        if (contains(name)) return true;
        if (error) *error = e.message();
        return false;
    }
}

int TableColumns::limit(SqliteDb& db) {
    return sqlite3_limit(db.handle(), SQLITE_LIMIT_COLUMN, -1);
}

} // namespace qvx
