#pragma once
// A window's user-interface texts as data: one row per key with its english and russian seed texts
// and the built-in fallback shown when the current pack has no row for the key.

#include <QHash>
#include <QString>

#include <span>

namespace qvx {

struct LangText {
    const char* key;
    const char* english;
    const char* russian;            // nullptr: the russian pack has no row for this key
    const char* fallback = nullptr; // nullptr: the fallback is the english text
};

using LangTable = std::span<const LangText>;

QString fallbackText(const LangText& row);

// Writes the table's english rows, then its russian rows, into the settings database (insert or
// update, one transaction). A window's FormCreateLanguage is this call over its own table.
void WriteLangTable(LangTable table);
void WriteLangTables(std::initializer_list<LangTable> tables);

// The rows of one language pack, read once; text() falls back where the pack has no row.
class LangPack {
public:
    LangPack() = default;
    static LangPack load(const QString& settingsFile, const QString& language);
    // The pack of app().Lang in app().SettingsFile.
    static LangPack current();

    QString text(const LangText& row) const;
    // Looks the key up in the table; an unknown key is a programming error and yields the key.
    QString text(LangTable table, const char* key) const;
    bool has(const QString& key) const { return m_texts.contains(key); }

private:
    QHash<QString, QString> m_texts;
};

const LangText* findLangText(LangTable table, const char* key);

} // namespace qvx
