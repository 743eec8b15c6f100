/*
 * Reads and writes rows (Section, Subsection, Value) of the `ini` and `lng` tables of an SQLite
 * settings or project file, opening a fresh connection for every call. A single write looks its
 * row up and updates or inserts it inside one transaction. SettingsBatch queues rows and applies
 * them all in one transaction at commit. A missing file is skipped silently: reads return the
 * default and writes do nothing. An SqlError goes to reportDbError, and the read falls back to its
 * default. Values are stored as text, with conversions for bools, integers and date-times.
 */
#include "core/settings/SettingsStore.h"

#include "core/base/DbErrors.h"
#include "core/db/Sqlite.h"

#include <QFileInfo>

#include <optional>

namespace qvx {

namespace {

// False for a directory as well as a missing path.
bool fileExists(const QString& file) {
    return QFileInfo(file).isFile();
}

// Only our two settings tables are ever named; everything else is a bound value.
QString tableName(const QString& table) {
    // Any name but "lng" maps to "ini", so the text spliced into SQL is always one of two
    // literals.
    return table == QLatin1String("lng") ? QStringLiteral("lng") : QStringLiteral("ini");
}

// Insert-or-update of one row on an open connection.
void upsert(SqliteDb& db, const QString& table, const QString& section, const QString& subsection,
            const QString& value) {
    // For example, writing Main/Project updates the Value of its row when one exists and inserts
    // one otherwise. If duplicate rows exist, the Update changes every one of them.
    const QString name = tableName(table);
    auto find = db.prepare(QStringLiteral("Select id from ") + name +
                           QStringLiteral(" WHERE Section=?1 and Subsection=?2"));
    find.bindText(1, section).bindText(2, subsection);
    auto change =
        db.prepare(find.step() ? QStringLiteral("Update ") + name +
                                     QStringLiteral(" Set Value=?3 WHERE Section=?1 and Subsection=?2")
                               : QStringLiteral("Insert into ") + name +
                                     QStringLiteral(" (Section,Subsection,Value) Values (?1,?2,?3)"));
    change.bindText(1, section).bindText(2, subsection).bindText(3, value);
    change.step();
}

void write(const QString& file, const QString& table, const QString& section, const QString& subsection,
           const QString& value) {
    // No file means no write and no report.
    if (!fileExists(file)) return;
    try {
        SqliteDb db(file);
        // The look-up and the write under one write lock: two processes never both insert the row.
        Transaction tx(db);
        upsert(db, table, section, subsection, value);
        tx.commit();
    } catch (const SqlError& e) {
        reportDbError(QStringLiteral("%1: %2").arg(file, e.message()));
    }
}

// Returning nullopt separates an absent row from a stored empty Value, so a stored "" comes back
// as "", not as the caller's default.
std::optional<QString> read(const QString& file, const QString& table, const QString& section,
                            const QString& subsection) {
    if (!fileExists(file)) return std::nullopt;
    try {
        SqliteDb db(file, SqliteDb::Mode::ReadOnly);
        auto st = db.prepare(QStringLiteral("Select Value from ") + tableName(table) +
                             QStringLiteral(" WHERE Section=?1 and Subsection=?2"));
        st.bindText(1, section).bindText(2, subsection);
        if (!st.step()) return std::nullopt;
        return st.text(0);
    } catch (const SqlError& e) {
        reportDbError(QStringLiteral("%1: %2").arg(file, e.message()));
        return std::nullopt;
    }
}

const QString kIni = QStringLiteral("ini");
const QString kLng = QStringLiteral("lng");

} // namespace

QString boolToSettingText(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Trimmed text that parses as a number is true unless zero ("2" and "-1" are true, " 0 " is
// false). "true" and "false" are matched in any letter case, and anything else, such as "yes",
// gives def.
bool settingTextToBool(const QString& text, bool def) {
    const QString t = text.trimmed();
    bool ok = false;
    const qlonglong number = t.toLongLong(&ok);
    if (ok) return number != 0;
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    return def;
}

// The text is trimmed first; "12abc" or an empty text gives def.
int settingTextToInt(const QString& text, int def) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return ok ? number : def;
}

// Midnight values keep only the date. Milliseconds are dropped either way, since the format stops
// at seconds.
QString dateTimeToSettingText(const QDateTime& value) {
    if (value.time() == QTime(0, 0)) return value.date().toString(QStringLiteral("yyyy-MM-dd"));
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The full form is tried first, then the date alone as midnight; text that fits neither gives def.
QDateTime settingTextToDateTime(const QString& text, const QDateTime& def) {
    const QString t = text.trimmed();
    QDateTime value = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!value.isValid()) {
        const QDate date = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
        if (date.isValid()) value = QDateTime(date, QTime(0, 0));
    }
    return value.isValid() ? value : def;
}

void WriteIniString(const QString& file, const QString& section, const QString& subsection,
                    const QString& value) {
    write(file, kIni, section, subsection, value);
}

QString ReadIniString(const QString& file, const QString& section, const QString& subsection,
                      const QString& def) {
    return read(file, kIni, section, subsection).value_or(def);
}

void WriteIniInteger(const QString& file, const QString& section, const QString& subsection, int value) {
    write(file, kIni, section, subsection, QString::number(value));
}

int ReadIniInteger(const QString& file, const QString& section, const QString& subsection, int def) {
    const auto text = read(file, kIni, section, subsection);
    return text ? settingTextToInt(*text, def) : def;
}

void WriteIniBool(const QString& file, const QString& section, const QString& subsection, bool value) {
    write(file, kIni, section, subsection, boolToSettingText(value));
}

bool ReadIniBool(const QString& file, const QString& section, const QString& subsection, bool def) {
    const auto text = read(file, kIni, section, subsection);
    return text ? settingTextToBool(*text, def) : def;
}

void WriteIniDateTime(const QString& file, const QString& section, const QString& subsection,
                      const QDateTime& value) {
    write(file, kIni, section, subsection, dateTimeToSettingText(value));
}

QDateTime ReadIniDateTime(const QString& file, const QString& section, const QString& subsection,
                          const QDateTime& def) {
    const auto text = read(file, kIni, section, subsection);
    return text ? settingTextToDateTime(*text, def) : def;
}

void WriteLng(const QString& file, const QString& section, const QString& subsection, const QString& value) {
    write(file, kLng, section, subsection, value);
}

QString ReadLng(const QString& file, const QString& section, const QString& subsection, const QString& def) {
    return read(file, kLng, section, subsection).value_or(def);
}

// Rows come in id order, which is insertion order. On an error the rows read so far are cleared,
// so the caller gets all or nothing. A missing file, an empty section and a failed read all give
// the same empty list.
QList<QPair<QString, QString>> ReadSection(const QString& file, const QString& table,
                                           const QString& section) {
    QList<QPair<QString, QString>> rows;
    if (!fileExists(file)) return rows;
    try {
        SqliteDb db(file, SqliteDb::Mode::ReadOnly);
        auto st = db.prepare(QStringLiteral("Select Subsection,Value from ") + tableName(table) +
                             QStringLiteral(" where Section=?1 Order by id ASC"));
        st.bindText(1, section);
        while (st.step())
            rows.append({st.text(0), st.text(1)});
    } catch (const SqlError& e) {
        reportDbError(QStringLiteral("%1: %2").arg(file, e.message()));
        rows.clear();
    }
    return rows;
}

// Nothing is opened until commit.
SettingsBatch::SettingsBatch(const QString& file, const QString& table)
    : m_file(file)
    , m_table(table) {}

// Rows that were never committed are dropped.
SettingsBatch::~SettingsBatch() = default;

// Only queues the row. A row queued twice is upserted twice in queue order, so the last value
// wins.
void SettingsBatch::write(const QString& section, const QString& subsection, const QString& value) {
    m_rows.append({section, subsection, value});
}

bool SettingsBatch::commit() {
    // The queue is emptied first, so its rows are gone even when the file is missing or the commit
    // fails, and a second commit writes nothing.
    const auto rows = std::exchange(m_rows, {});
    // A missing file counts as success.
    if (!fileExists(m_file)) return true;
    try {
        SqliteDb db(m_file);
        // Each upsert's lookup sees the rows written earlier in the same batch, so a repeated key
        // updates its row rather than inserting a second one.
        Transaction tx(db);
        for (const auto& row : rows)
            upsert(db, m_table, row[0], row[1], row[2]);
        tx.commit();
        return true;
    } catch (const SqlError& e) {
        reportDbError(QStringLiteral("%1: %2").arg(m_file, e.message()));
        // The error has already been passed to reportDbError.
        return false;
    }
}

} // namespace qvx
