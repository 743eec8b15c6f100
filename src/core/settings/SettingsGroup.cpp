/*
 * Forwards each typed accessor to the matching Ini read or write function of SettingsStore for the
 * group's file, so every call opens its own connection. Conversion and the fallback to `def` on a
 * missing file, missing row or unparsable text all happen there.
 */
#include "core/settings/SettingsGroup.h"

#include "core/settings/SettingsStore.h"

namespace qvx {

QString SettingsGroup::text(const QString& section, const QString& key, const QString& def) const {
    return ReadIniString(m_file, section, key, def);
}

void SettingsGroup::setText(const QString& section, const QString& key, const QString& value) const {
    WriteIniString(m_file, section, key, value);
}

int SettingsGroup::integer(const QString& section, const QString& key, int def) const {
    return ReadIniInteger(m_file, section, key, def);
}

void SettingsGroup::setInteger(const QString& section, const QString& key, int value) const {
    WriteIniInteger(m_file, section, key, value);
}

bool SettingsGroup::flag(const QString& section, const QString& key, bool def) const {
    return ReadIniBool(m_file, section, key, def);
}

void SettingsGroup::setFlag(const QString& section, const QString& key, bool value) const {
    WriteIniBool(m_file, section, key, value);
}

// A value is stored as "yyyy-MM-dd HH:mm:ss", or as the date alone at midnight, and is read back
// in either form.
QDateTime SettingsGroup::dateTime(const QString& section, const QString& key, const QDateTime& def) const {
    return ReadIniDateTime(m_file, section, key, def);
}

void SettingsGroup::setDateTime(const QString& section, const QString& key, const QDateTime& value) const {
    WriteIniDateTime(m_file, section, key, value);
}

} // namespace qvx
