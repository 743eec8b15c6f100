#pragma once
// Base of the typed settings groups. A group is bound to one settings file (the settings database
// or a project database) and gives each of its keys a getter and a setter, so that a key's
// section, name, type and default are written in one place and callers never spell them.

#include <QDateTime>
#include <QString>

namespace qvx {

class SettingsGroup {
public:
    const QString& file() const { return m_file; }

protected:
    explicit SettingsGroup(QString file)
        : m_file(std::move(file)) {}

    QString text(const QString& section, const QString& key, const QString& def = QString()) const;
    void setText(const QString& section, const QString& key, const QString& value) const;
    int integer(const QString& section, const QString& key, int def) const;
    void setInteger(const QString& section, const QString& key, int value) const;
    bool flag(const QString& section, const QString& key, bool def) const;
    void setFlag(const QString& section, const QString& key, bool value) const;
    QDateTime dateTime(const QString& section, const QString& key, const QDateTime& def) const;
    void setDateTime(const QString& section, const QString& key, const QDateTime& value) const;

private:
    QString m_file;
};

} // namespace qvx
