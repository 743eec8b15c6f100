#pragma once
// Section/Subsection/Value settings in the `ini` and `lng` tables of any of our databases (the
// settings database and every project database). Each call opens the file and closes it again.
// A missing file makes a write do nothing and a read return the default; a failing statement goes
// to reportDbError and the write is dropped or the read returns the default.

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <array>
#include <memory>

namespace qvx {

void WriteIniString(const QString& file, const QString& section, const QString& subsection,
                    const QString& value);
QString ReadIniString(const QString& file, const QString& section, const QString& subsection,
                      const QString& def = QString());
void WriteIniInteger(const QString& file, const QString& section, const QString& subsection, int value);
int ReadIniInteger(const QString& file, const QString& section, const QString& subsection, int def);
void WriteIniBool(const QString& file, const QString& section, const QString& subsection, bool value);
bool ReadIniBool(const QString& file, const QString& section, const QString& subsection, bool def);
void WriteIniDateTime(const QString& file, const QString& section, const QString& subsection,
                      const QDateTime& value);
QDateTime ReadIniDateTime(const QString& file, const QString& section, const QString& subsection,
                          const QDateTime& def);

void WriteLng(const QString& file, const QString& section, const QString& subsection, const QString& value);
QString ReadLng(const QString& file, const QString& section, const QString& subsection,
                const QString& def = QString());

// All rows of one Section of `ini` or `lng`, in id order (the order they were first written).
QList<QPair<QString, QString>> ReadSection(const QString& file, const QString& table, const QString& section);

// Conversions of the typed values, shared with other readers of stored settings.
QString boolToSettingText(bool value);
bool settingTextToBool(const QString& text, bool def);
int settingTextToInt(const QString& text, int def);
QString dateTimeToSettingText(const QDateTime& value);
QDateTime settingTextToDateTime(const QString& text, const QDateTime& def);

// Several insert-or-update writes to one file in one connection and one transaction: the same
// result as one call each, without a sync per row. Nothing is written when the file is missing;
// a failure reports once and leaves the file as it was.
class SettingsBatch {
public:
    SettingsBatch(const QString& file, const QString& table);
    ~SettingsBatch();
    void write(const QString& section, const QString& subsection, const QString& value);
    // Writes everything queued; returns false when it failed (reported).
    bool commit();

private:
    QString m_file;
    QString m_table;
    QList<std::array<QString, 3>> m_rows;
};

} // namespace qvx
