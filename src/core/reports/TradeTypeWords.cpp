#include "core/reports/TradeTypeWords.h"

#include "core/app/AppState.h"
#include "core/app/SettingsStore.h"

#include <QStringList>

namespace qvx {

namespace {

// Every real page seen, from english, russian, french, spanish and turkish terminals, writes these
// english words whatever the language of its labels (russian builds 402, 1090 and 1403 among them),
// so every row starts with them. A terminal that translates them gets its words appended to the
// rows as further alternatives; no translation is guessed here.
const TradeTypeRow kRows[] = {
    {TradeKind::Buy, "buy", "buy"},
    {TradeKind::Sell, "sell", "sell"},
    {TradeKind::BuyLimit, "buy limit", "buy limit"},
    {TradeKind::SellLimit, "sell limit", "sell limit"},
    {TradeKind::BuyStop, "buy stop", "buy stop"},
    {TradeKind::SellStop, "sell stop", "sell stop"},
    {TradeKind::Modify, "modify", "modify"},
    {TradeKind::Close, "close", "close"},
    {TradeKind::CloseAtStop, "close at stop", "close at stop"},
    {TradeKind::TakeProfit, "t/p", "t/p"},
    {TradeKind::StopLoss, "s/l", "s/l"},
    {TradeKind::Delete, "delete", "delete"},
    {TradeKind::Expiration, "expiration", "expiration"},
    {TradeKind::SwapOpen, "swap open", "swap open"},
    {TradeKind::SwapClose, "swap close", "swap close"},
};

QString normalizedWord(const QString& word) {
    return word.simplified().toLower();
}

} // namespace

std::span<const TradeTypeRow> seededTradeTypes() {
    return kRows;
}

void SeedTradeTypeWords() {
    SettingsBatch batch(app().SettingsFile, QStringLiteral("ini"));
    for (const TradeTypeRow& row : kRows)
        batch.write(QLatin1String(kTradeTypeSection), QString::fromUtf8(row.key),
                    QString::fromUtf8(row.words));
    batch.commit();
}

QString tradeKindWord(TradeKind kind) {
    // Made once: a list of thousands of rows shares these strings.
    static const QList<QString> words = [] {
        QList<QString> list(int(std::size(kRows)) + 1);
        for (const TradeTypeRow& row : kRows)
            list[int(row.kind)] = QString::fromUtf8(row.key);
        return list;
    }();
    return words.value(int(kind));
}

bool opensPosition(TradeKind kind) {
    return kind == TradeKind::Buy || kind == TradeKind::Sell || kind == TradeKind::SwapOpen;
}

TradeTypeWords::TradeTypeWords() {
    for (const TradeTypeRow& row : kRows)
        add(row.kind, QString::fromUtf8(row.words));
}

TradeTypeWords TradeTypeWords::fromSettings(const QString& settingsFile) {
    const auto rows = ReadSection(settingsFile, QStringLiteral("ini"), QLatin1String(kTradeTypeSection));
    if (rows.isEmpty()) return TradeTypeWords();
    TradeTypeWords words;
    // Stored rows add to the seeded words: a row the user emptied cannot make a known word unknown.
    for (const auto& row : rows)
        for (const TradeTypeRow& seeded : kRows)
            if (row.first.compare(QLatin1String(seeded.key), Qt::CaseInsensitive) == 0)
                words.add(seeded.kind, row.second);
    return words;
}

void TradeTypeWords::add(TradeKind kind, const QString& alternatives) {
    for (const QString& word : alternatives.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QString key = normalizedWord(word);
        if (!key.isEmpty()) m_words.insert(key, kind);
    }
}

TradeKind TradeTypeWords::kindOf(const QString& word) const {
    return m_words.value(normalizedWord(word), TradeKind::Unknown);
}

} // namespace qvx
