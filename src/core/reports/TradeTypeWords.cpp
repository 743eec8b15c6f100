#include "core/reports/TradeTypeWords.h"

#include "core/base/AppState.h"
#include "core/reports/ReportKeywords.h"
#include "core/settings/SettingsStore.h"

#include <array>

#include <QStringList>

namespace qvx {

namespace {

// The kinds in order, with the word each is stored under.
constexpr struct {
    TradeKind kind;
    const char* key;
} kRows[] = {
    {TradeKind::Buy, "buy"},
    {TradeKind::Sell, "sell"},
    {TradeKind::BuyLimit, "buy limit"},
    {TradeKind::SellLimit, "sell limit"},
    {TradeKind::BuyStop, "buy stop"},
    {TradeKind::SellStop, "sell stop"},
    {TradeKind::Modify, "modify"},
    {TradeKind::Close, "close"},
    {TradeKind::CloseAtStop, "close at stop"},
    {TradeKind::TakeProfit, "t/p"},
    {TradeKind::StopLoss, "s/l"},
    {TradeKind::Delete, "delete"},
    {TradeKind::Expiration, "expiration"},
    {TradeKind::SwapOpen, "swap open"},
    {TradeKind::SwapClose, "swap close"},
};
constexpr std::size_t kKinds = std::size(kRows);

constexpr bool rowsInKindOrder() {
    for (std::size_t k = 0; k < kKinds; ++k)
        if (int(kRows[k].kind) != int(k) + 1) return false;
    return true;
}
static_assert(rowsInKindOrder(), "the row of a kind is found at its number");

// The type words of each terminal language, english and russian first, in the order of kRows.
// Real pages of the english, russian (builds 402, 1090, 1403), french, spanish and turkish
// terminals all write the english words whatever the language of their labels; for german,
// italian, portuguese, polish, chinese and japanese no page was at hand and no translated word is
// known, so they stay without words of their own (nullptr): the english words, which every
// terminal seen writes, serve them, and a page that shows other words gets them added to the
// stored rows.
struct LanguageWords {
    const char* language;
    std::array<const char*, kKinds> words;
};
constexpr std::array<const char*, kKinds> kEnglishWords = {
    "buy",           "sell", "buy limit", "sell limit", "buy stop",   "sell stop", "modify",    "close",
    "close at stop", "t/p",  "s/l",       "delete",     "expiration", "swap open", "swap close"};
const LanguageWords kLanguages[] = {
    {"english", kEnglishWords},
    {"russian", kEnglishWords},
    {"french", kEnglishWords},
    {"spanish", kEnglishWords},
    {"turkish", kEnglishWords},
    {"german", {}},
    {"italian", {}},
    {"portuguese", {}},
    {"polish", {}},
    {"chinese (simplified)", {}},
    {"japanese", {}},
};

// The seeded value of each kind: the words of every language, each once, english first.
const std::array<QString, kKinds>& seededWords() {
    static const std::array<QString, kKinds> values = [] {
        std::array<QString, kKinds> out;
        for (std::size_t k = 0; k < kKinds; ++k) {
            QStringList words;
            for (const LanguageWords& l : kLanguages)
                if (l.words[k] && !words.contains(QString::fromUtf8(l.words[k])))
                    words.append(QString::fromUtf8(l.words[k]));
            out[k] = words.join(QLatin1Char('|'));
        }
        return out;
    }();
    return values;
}

QString normalizedWord(const QString& word) {
    return word.simplified().toLower();
}

} // namespace

QString seededTradeTypeWords(TradeKind kind) {
    for (std::size_t k = 0; k < kKinds; ++k)
        if (kRows[k].kind == kind) return seededWords()[k];
    return QString();
}

void SeedTradeTypeWords() {
    QList<QPair<QString, QString>> rows;
    for (std::size_t k = 0; k < kKinds; ++k)
        rows.append({QString::fromUtf8(kRows[k].key), seededWords()[k]});
    SettingsBatch batch(app().SettingsFile, QStringLiteral("ini"));
    writeSeededAlternatives(batch, app().SettingsFile, QLatin1String(kTradeTypeSection), rows);
    batch.commit();
}

void UpgradeTradeTypeWords() {
    // A settings database seeded before the table existed gets its rows once.
    if (ReadSection(app().SettingsFile, QStringLiteral("ini"), QLatin1String(kTradeTypeSection)).isEmpty())
        SeedTradeTypeWords();
}

QString tradeKindWord(TradeKind kind) {
    // Made once: a list of thousands of rows shares these strings.
    static const QList<QString> words = [] {
        QList<QString> list(int(std::size(kRows)) + 1);
        for (const auto& row : kRows)
            list[int(row.kind)] = QString::fromUtf8(row.key);
        return list;
    }();
    return words.value(int(kind));
}

std::string_view tradeKindUtf8(TradeKind kind) {
    const std::size_t row = std::size_t(kind) - 1; // Unknown wraps round past the end
    return row < kKinds ? std::string_view(kRows[row].key) : std::string_view();
}

bool opensPosition(TradeKind kind) {
    return kind == TradeKind::Buy || kind == TradeKind::Sell || kind == TradeKind::SwapOpen;
}

TradeTypeWords::TradeTypeWords() {
    for (std::size_t k = 0; k < kKinds; ++k)
        add(kRows[k].kind, seededWords()[k]);
}

TradeTypeWords TradeTypeWords::fromSettings(const QString& settingsFile) {
    const auto rows = ReadSection(settingsFile, QStringLiteral("ini"), QLatin1String(kTradeTypeSection));
    if (rows.isEmpty()) return TradeTypeWords();
    TradeTypeWords words;
    // Stored rows add to the seeded words: a row the user emptied cannot make a known word unknown.
    for (const auto& row : rows)
        for (const auto& seeded : kRows)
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
