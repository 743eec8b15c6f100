#pragma once
// The type words of a trade list ("buy", "t/p", "close at stop", ...): which word names which kind
// of row. Stored as `ini` rows of the settings database ("TradeType" section, one row per kind,
// alternatives separated by "|") like the report keyword table, so a terminal language that writes
// other words is added by the user without a new build.

#include <QHash>
#include <QString>

#include <string_view>

namespace qvx {

enum class TradeKind : int {
    Unknown = 0,
    Buy,
    Sell,
    BuyLimit,
    SellLimit,
    BuyStop,
    SellStop,
    Modify,
    Close,
    CloseAtStop,
    TakeProfit,
    StopLoss,
    Delete,
    Expiration,
    SwapOpen,
    SwapClose,
};

// The seeded value of a kind's row: the words of every terminal language, english first.
QString seededTradeTypeWords(TradeKind kind);

inline constexpr const char* kTradeTypeSection = "TradeType";

// Writes the seeded rows; words the user added to a row stay in it.
void SeedTradeTypeWords();
// Seeds the rows of a settings database that has none (seeded before the table existed).
void UpgradeTradeTypeWords();

// The stored word of a kind ("buy limit"), also the Subsection of its row; empty for Unknown.
QString tradeKindWord(TradeKind kind);
// The same word in UTF-8, a text that lives as long as the program; empty for Unknown.
std::string_view tradeKindUtf8(TradeKind kind);
// A market position opened by this row (buy, sell, or the reopening after a swap).
bool opensPosition(TradeKind kind);

// The lookup from a cell's text to its kind, read once per import.
class TradeTypeWords {
public:
    TradeTypeWords(); // the seeded table
    // The rows of the settings database; the seeded table where the section is empty.
    static TradeTypeWords fromSettings(const QString& settingsFile);

    // Letter case and repeated spaces do not matter.
    TradeKind kindOf(const QString& word) const;

private:
    void add(TradeKind kind, const QString& alternatives);
    QHash<QString, TradeKind> m_words;
};

} // namespace qvx
