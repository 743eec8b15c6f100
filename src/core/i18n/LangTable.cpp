/*
 * Seeds the `lng` section of the settings file from static LangText tables and reads one language
 * back into a LangPack. WriteLangTables writes every english row of all the given tables before
 * any russian row, in one SettingsBatch committed at the end. LangPack::load keeps one language's
 * rows in a hash, and text() returns the pack's row for a key or, failing that, the row's own
 * fallback, which is its english text when no fallback is set.
 */
#include "core/i18n/LangTable.h"

#include "core/base/AppState.h"
#include "core/settings/SettingsStore.h"

#include <cstring>

namespace qvx {

QString fallbackText(const LangText& row) {
    return QString::fromUtf8(row.fallback ? row.fallback : row.english);
}

void WriteLangTables(std::initializer_list<LangTable> tables) {
    SettingsBatch batch(app().SettingsFile, QStringLiteral("lng"));
    const QString english = QStringLiteral("english"), russian = QStringLiteral("russian");
    for (const LangTable& table : tables)
        for (const LangText& row : table)
            batch.write(english, QString::fromUtf8(row.key), QString::fromUtf8(row.english));
    for (const LangTable& table : tables)
        for (const LangText& row : table)
            if (row.russian) batch.write(russian, QString::fromUtf8(row.key), QString::fromUtf8(row.russian));
    batch.commit();
}

void WriteLangTable(LangTable table) {
    WriteLangTables({table});
}

LangPack LangPack::load(const QString& settingsFile, const QString& language) {
    LangPack pack;
    for (const auto& [key, value] : ReadSection(settingsFile, QStringLiteral("lng"), language))
        if (!pack.m_texts.contains(key)) pack.m_texts.insert(key, value);
    return pack;
}

LangPack LangPack::current() {
    return load(app().SettingsFile, app().Lang);
}

QString LangPack::text(const LangText& row) const {
    const auto it = m_texts.constFind(QString::fromUtf8(row.key));
    return it != m_texts.constEnd() ? *it : fallbackText(row);
}

const LangText* findLangText(LangTable table, const char* key) {
    for (const LangText& row : table)
        if (std::strcmp(row.key, key) == 0) return &row;
    return nullptr;
}

QString LangPack::text(LangTable table, const char* key) const {
    const LangText* row = findLangText(table, key);
    Q_ASSERT_X(row, "LangPack::text", key);
    // When the assertion is compiled out, as in release builds, an unknown key shows up as the key
    // itself.
    return row ? text(*row) : QString::fromUtf8(key);
}

} // namespace qvx
