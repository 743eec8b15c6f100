#pragma once
// The columns of one table, looked up the way SQLite looks up names: ASCII letters compare without
// regard to case, so "Var_TakeProfit" and "Var_takeProfit" are one column. Every check made before
// an ALTER TABLE ... ADD or an update of a column goes through here.

#include <QHash>
#include <QString>
#include <QStringList>

namespace qvx {

class SqliteDb;

class TableColumns {
public:
    TableColumns() = default;
    TableColumns(SqliteDb& db, const QString& table) { reload(db, table); }

    // Reads the columns again (another connection may have added some since).
    void reload(SqliteDb& db, const QString& table);
    bool contains(const QString& name) const { return m_byKey.contains(key(name)); }
    // The column as the table spells it; empty when there is none.
    QString spelling(const QString& name) const { return m_byKey.value(key(name)); }
    int size() const { return int(m_byKey.size()); }
    bool isEmpty() const { return m_byKey.isEmpty(); }
    const QString& table() const { return m_table; }
    // Changes whenever the columns may have: on every reading and every added column, unique across
    // all TableColumns of the process, so a text built from them can tell whether it still holds.
    quint64 revision() const { return m_revision; }

    // Adds the column unless the table has it. An ADD that fails because the column exists after all
    // (added by another process since the last reading) is no failure: the columns are read again.
    // Returns false, with SQLite's reason, when the column is not there afterwards.
    bool ensure(SqliteDb& db, const QString& name, const QString& type, QString* error = nullptr);

    // How many columns a table may have on this connection (SQLite's limit, 2000 unless built
    // otherwise).
    static int limit(SqliteDb& db);
    // SQLite's folding of a name: ASCII letters in lower case, everything else as it is.
    static QString key(const QString& name);

private:
    QString m_table;
    QHash<QString, QString> m_byKey;
    quint64 m_revision = 0;
};

} // namespace qvx
