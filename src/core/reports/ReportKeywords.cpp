/*
 * Builds, once per process, the default keyword table that recognises Strategy Tester report
 * labels in every listed terminal language, and writes it into the application's settings file.
 * Each entry of kFieldSources names a member of LanguageLabels. SeededTable joins that member's
 * distinct labels across kLanguages into one '|'-separated pattern per field, and also keeps each
 * language's labels as a parallel array in field order. seededReportFields and
 * seededReportLanguages hand out spans over that one static table. SeedReportKeywords merges the
 * patterns into the field section without dropping alternatives already stored, then records
 * kSeededLanguagesMark, so UpgradeReportKeywords reseeds only while the stored mark is lower.
 */
#include "core/reports/ReportKeywords.h"

#include "core/app/AppState.h"
#include "core/app/SettingsStore.h"

#include <array>
#include <string>
#include <vector>

namespace qvx {

namespace {

// The labels of one terminal language, each as the page writes it followed by "<" (the label is
// the whole text of its cell). "A:B" labels: the row's group word, then the cell within that row.
struct LanguageLabels {
    // Becomes ReportLanguage::name; every other member is the label of one or more fields, tied to
    // them through kFieldSources.
    const char* name;
    const char* symbol;
    const char* period; // also finds both dates
    const char* model;
    const char* parameters;
    const char* bars;
    const char* ticks;
    const char* quality;
    const char* errors;
    const char* deposit;
    const char* spread;
    const char* netProfit;
    const char* grossProfit;
    const char* grossLoss;
    const char* profitFactor;
    const char* expectedPayoff;
    const char* absoluteDrawdown;
    const char* maximalDrawdown; // money and percent
    const char* relativeDrawdown;
    const char* trades;
    const char* shortWon;
    const char* longWon;
    const char* profitTrades;
    const char* lossTrades;
    const char* largestProfit;
    const char* largestLoss;
    const char* averageProfit;
    const char* averageLoss;
    const char* maxConsWins;
    const char* maxConsLosses;
    const char* averageConsWins;
    const char* averageConsLosses;
};

// English and russian first: their alternatives lead every seeded value. French, spanish and
// turkish are read off real pages of those terminals; the labels of the languages after them are
// the terminal's texts as known without such a page at hand.
const LanguageLabels kLanguages[] = {
    {"English",
     "Symbol<",
     "Period<",
     "Model<",
     "Parameters<",
     "Bars in test<",
     "Ticks modelled<",
     "Modelling quality<",
     "Mismatched charts errors<",
     "Initial deposit<",
     "Spread<",
     "Total net profit<",
     "Gross profit<",
     "Gross loss<",
     "Profit factor<",
     "Expected payoff<",
     "Absolute drawdown<",
     "Maximal drawdown<",
     "Relative drawdown<",
     "Total trades<",
     "Short positions (won %)<",
     "Long positions (won %)<",
     "Profit trades (% of total)<",
     "Loss trades (% of total)<",
     "Largest:profit trade<",
     "Largest:loss trade<",
     "Average:profit trade<",
     "Average:loss trade<",
     "Maximum:consecutive wins (profit in money)<",
     "Maximum:consecutive losses (loss in money)<",
     "Average:consecutive wins<",
     "Average:consecutive losses<"},
    {"Russian",
     "Символ<",
     "Период<",
     "Модель<",
     "Параметры<",
     "Баров в истории<",
     "Смоделировано тиков<",
     "Качество моделирования<",
     "Ошибки рассогласования графиков<",
     "Начальный депозит<",
     "Спред<",
     "Чистая прибыль<",
     "Общая прибыль<",
     "Общий убыток<",
     "Прибыльность<",
     "Матожидание выигрыша<",
     "Абсолютная просадка<",
     "Максимальная просадка<",
     "Относительная просадка<",
     "Всего сделок<",
     "Короткие позиции (% выигравших)<",
     "Длинные позиции (% выигравших)<",
     "Прибыльные сделки (% от всех)<",
     "Убыточные сделки (% от всех)<",
     "Самая большая:прибыльная сделка<",
     "Самая большая:убыточная сделка<",
     "Средняя:прибыльная сделка<",
     "Средняя:убыточная сделка<",
     "Максимальное количество:непрерывных выигрышей (прибыль)<",
     "Максимальное количество:непрерывных проигрышей (убыток)<",
     "Средний:непрерывный выигрыш<",
     "Средний:непрерывный проигрыш<"},
    {"French",
     "Symbole<",
     "Période<",
     "Modele<",
     "Parametres<",
     "Barres en test<",
     "Ticks modelés<",
     "Qualité du modelage<",
     "Erreurs des graphiques désaccordés<",
     "Dépot initial<",
     "Ecart<",
     "Profit total net<",
     "Profit brut<",
     "Perte brute<",
     "Facteur de profit<",
     "Rémunération espérée<",
     "Chute absolue<",
     "Chute maximale<",
     "Enfoncement relatif<",
     "Total des Trades<",
     "Positions SHORT (vente) gagnées %<",
     "Positions LONG (achat) gagnées %<",
     "Profits des Trades (% du total)<",
     "Pertes des Trades (% du total)<",
     "Le plus large:gains par trade<",
     "Le plus large:pertes par trade<",
     "Moyenne:gains par trade<",
     "Moyenne:pertes par trade<",
     "Maximum:gains consécutifs (profit en $)<",
     "Maximum:pertes consécutives (perte en $)<",
     "Moyenne:gains consécutifs<",
     "Moyenne:Pertes consécutives<"},
    {"Spanish",
     "Símbolo<",
     "Período<",
     "Modelo<",
     "Parámetros<",
     "Barras en el historial<",
     "Ticks modelados<",
     "Calidad del modelado<",
     "Errores de desalineación de gráficos<",
     "Depósito inicial<",
     "Spread<",
     "Beneficio neto total<",
     "Beneficio bruto<",
     "Pérdida bruta<",
     "Factor de beneficio<",
     "Beneficio esperado<",
     "Drawdown absoluto<",
     "Drawdown máximo<",
     "Drawdown relativo<",
     "Total de transacciones<",
     "Posiciones cortas (% ganadoras)<",
     "Posiciones largas (% ganadoras)<",
     "Transacciones rentables (% del total)<",
     "Transacciones no rentables (% del total)<",
     "Mayor:transacción rentable<",
     "Mayor:transacción no rentable<",
     "Media:transacción rentable<",
     "Media:transacción no rentable<",
     "Número máximo:ganancias consecutivas (beneficio en dinero)<",
     "Número máximo:pérdidas consecutivas (pérdidas en dinero)<",
     "Promedio:ganancias consecutivas<",
     "Promedio:pérdidas consecutivas<"},
    {"Turkish",
     "Sembol<",
     "Zaman aralığı<",
     "Model<",
     "Parametreler<",
     "Barlar denemede<",
     "Tikler modellenmiş<",
     "Modelleme kalitesi<",
     "Uyumsuz grafikler hataları<",
     "Başlangıç depozitosu<",
     "Yayılım<",
     "Toplam net kar<",
     "Toplam kar<",
     "Toplam zarar<",
     "Kar faktörü<",
     "Beklenen gelir<",
     "Mutlak drawdown<",
     "En fazla düşüş<",
     "Göreli düşüş<",
     "Toplam işlem<",
     "Satış pozisyonları (kazanç %'si)<",
     "Alış pozisyonları (kazanç %'si)<",
     "Karlı alım-satım(% olarak)<",
     "Zararlı işlemler(% olarak)<",
     "En büyük:Kar Alım Satımı<",
     "En büyük:Kayıp işlem<",
     "Ortalama:Kar Alım Satımı<",
     "Ortalama:Kayıp işlem<",
     "Maksimum:ardışık kazançlar (para cinsinden kar)<",
     "Maksimum:ardışık kayıplar (para cinsinden kayıp)<",
     "Ortalama:Ardışık kazançlar<",
     "Ortalama:Ardışık kayıplar<"},
    {"German",
     "Symbol<",
     "Zeitraum<",
     "Modell<",
     "Parameter<",
     "Balken im Test<",
     "Modellierte Ticks<",
     "Modellierungsqualität<",
     "Fehler in nicht übereinstimmenden Charts<",
     "Ursprüngliche Einlage<",
     "Spread<",
     "Gesamtnettogewinn<",
     "Bruttogewinn<",
     "Bruttoverlust<",
     "Profitfaktor<",
     "Erwartetes Ergebnis<",
     "Absoluter Drawdown<",
     "Maximaler Drawdown<",
     "Relativer Drawdown<",
     "Gesamtanzahl Trades<",
     "Short-Positionen (gewonnen %)<",
     "Long-Positionen (gewonnen %)<",
     "Gewinntrades (% von Gesamt)<",
     "Verlusttrades (% von Gesamt)<",
     "Größter:Gewinntrade<",
     "Größter:Verlusttrade<",
     "Durchschnittlicher:Gewinntrade<",
     "Durchschnittlicher:Verlusttrade<",
     "Maximum:aufeinanderfolgende Gewinne (Gewinn in Geld)<",
     "Maximum:aufeinanderfolgende Verluste (Verlust in Geld)<",
     "Durchschnittlich:aufeinanderfolgende Gewinne<",
     "Durchschnittlich:aufeinanderfolgende Verluste<"},
    {"Italian",
     "Simbolo<",
     "Periodo<",
     "Modello<",
     "Parametri<",
     "Barre nel test<",
     "Tick modellati<",
     "Qualità della modellazione<",
     "Errori di mancata corrispondenza dei grafici<",
     "Deposito iniziale<",
     "Spread<",
     "Profitto netto totale<",
     "Profitto lordo<",
     "Perdita lorda<",
     "Fattore di profitto<",
     "Profitto atteso<",
     "Drawdown assoluto<",
     "Drawdown massimo<",
     "Drawdown relativo<",
     "Totale operazioni<",
     "Posizioni short (vinte %)<",
     "Posizioni long (vinte %)<",
     "Operazioni in profitto (% del totale)<",
     "Operazioni in perdita (% del totale)<",
     "La più grande:operazione in profitto<",
     "La più grande:operazione in perdita<",
     "Media:operazione in profitto<",
     "Media:operazione in perdita<",
     "Massimo:vincite consecutive (profitto in denaro)<",
     "Massimo:perdite consecutive (perdita in denaro)<",
     "Media:vincite consecutive<",
     "Media:perdite consecutive<"},
    {"Portuguese",
     "Símbolo<",
     "Período<",
     "Modelo<",
     "Parâmetros<",
     "Barras em teste<",
     "Ticks modelados<",
     "Qualidade da modelagem<",
     "Erros de gráficos não correspondentes<",
     "Depósito inicial<",
     "Spread<",
     "Lucro líquido total<",
     "Lucro bruto<",
     "Perda bruta<",
     "Fator de lucro<",
     "Retorno esperado<",
     "Rebaixamento absoluto<",
     "Rebaixamento máximo<",
     "Rebaixamento relativo<",
     "Total de negociações<",
     "Posições vendidas (% de ganhos)<",
     "Posições compradas (% de ganhos)<",
     "Negociações com lucro (% do total)<",
     "Negociações com perda (% do total)<",
     "Maior:negociação com lucro<",
     "Maior:negociação com perda<",
     "Média:negociação com lucro<",
     "Média:negociação com perda<",
     "Máximo:ganhos consecutivos (lucro em dinheiro)<",
     "Máximo:perdas consecutivas (perda em dinheiro)<",
     "Média:ganhos consecutivos<",
     "Média:perdas consecutivas<"},
    {"Polish",
     "Symbol<",
     "Okres<",
     "Model<",
     "Parametry<",
     "Słupki w teście<",
     "Modelowane ticki<",
     "Jakość modelowania<",
     "Błędy niedopasowania wykresów<",
     "Depozyt początkowy<",
     "Spread<",
     "Całkowity zysk netto<",
     "Zysk brutto<",
     "Strata brutto<",
     "Współczynnik zysku<",
     "Oczekiwana wypłata<",
     "Obsunięcie bezwzględne<",
     "Obsunięcie maksymalne<",
     "Obsunięcie względne<",
     "Suma transakcji<",
     "Pozycje krótkie (% wygranych)<",
     "Pozycje długie (% wygranych)<",
     "Transakcje zyskowne (% wszystkich)<",
     "Transakcje stratne (% wszystkich)<",
     "Największa:transakcja zyskowna<",
     "Największa:transakcja stratna<",
     "Średnia:transakcja zyskowna<",
     "Średnia:transakcja stratna<",
     "Maksimum:kolejne wygrane (zysk w pieniądzach)<",
     "Maksimum:kolejne przegrane (strata w pieniądzach)<",
     "Średnia:kolejne wygrane<",
     "Średnia:kolejne przegrane<"},
    {"Chinese",
     "交易品种<",
     "周期<",
     "模型<",
     "参数<",
     "测试中的柱数<",
     "模拟的报价数<",
     "模拟质量<",
     "不匹配的图表错误<",
     "初始存款<",
     "点差<",
     "总净盈利<",
     "总获利<",
     "总亏损<",
     "盈利因子<",
     "预期收益<",
     "绝对亏损<",
     "最大亏损<",
     "相对亏损<",
     "交易总数<",
     "卖单 (胜率 %)<",
     "买单 (胜率 %)<",
     "盈利交易 (占总数 %)<",
     "亏损交易 (占总数 %)<",
     "最大:盈利交易<",
     "最大:亏损交易<",
     "平均:盈利交易<",
     "平均:亏损交易<",
     "最多:连续盈利 (盈利金额)<",
     "最多:连续亏损 (亏损金额)<",
     "平均:连续盈利<",
     "平均:连续亏损<"},
    {"Japanese",
     "通貨ペア<",
     "期間<",
     "モデル<",
     "パラメーター<",
     "テストバー数<",
     "モデルティック数<",
     "モデリング品質<",
     "不整合チャートエラー<",
     "初期証拠金<",
     "スプレッド<",
     "純益<",
     "総利益<",
     "総損失<",
     "プロフィットファクター<",
     "期待利得<",
     "絶対ドローダウン<",
     "最大ドローダウン<",
     "相対ドローダウン<",
     "総取引数<",
     "売りポジション(勝率%)<",
     "買いポジション(勝率%)<",
     "勝トレード(勝率%)<",
     "負トレード(負率%)<",
     "最大:勝トレード<",
     "最大:負トレード<",
     "平均:勝トレード<",
     "平均:負トレード<",
     "最大:連勝(金額)<",
     "最大:連敗(金額)<",
     "平均:連勝<",
     "平均:連敗<"},
};

// Must equal the number of entries in kFieldSources: that array is declared with this size, so an
// extra entry fails to compile, and the SeededTable constructor reads every slot, including any
// left zero-filled.
constexpr std::size_t kFieldCount = 43;
// The outer size of SeededTable::labels, one row per language: 11 here.
constexpr std::size_t kLanguageCount = std::size(kLanguages);

// The seeded fields in their order, each with the label of a language that finds it.
struct FieldSource {
    // Key written into the field section of the settings file and exposed as ReportKeyword::field.
    const char* field;
    const char* LanguageLabels::*label; // null: the same row in every language (Name, Server)
    // Whole pattern of a field with no label member, taken as is; nullptr wherever label is set,
    // and then never read.
    const char* common;
};

// One label can feed several fields: Period feeds Period, DateFrom and DateTo, and each pair such
// as MaxDrawdown and MaxDrawdownPerc gets an identical pattern. Server seeds an empty pattern.
constexpr FieldSource kFieldSources[kFieldCount] = {
    // The heading stays english in every terminal language.
    {"Name", nullptr, "Strategy Tester Report<"},
    {"Server", nullptr, ""},
    {"Symbol", &LanguageLabels::symbol, nullptr},
    {"Period", &LanguageLabels::period, nullptr},
    {"DateFrom", &LanguageLabels::period, nullptr},
    {"DateTo", &LanguageLabels::period, nullptr},
    {"Model", &LanguageLabels::model, nullptr},
    {"Settings", &LanguageLabels::parameters, nullptr},
    {"Bars", &LanguageLabels::bars, nullptr},
    {"Ticks", &LanguageLabels::ticks, nullptr},
    {"Quality", &LanguageLabels::quality, nullptr},
    {"Errors", &LanguageLabels::errors, nullptr},
    {"Deposit", &LanguageLabels::deposit, nullptr},
    {"SpreadTester", &LanguageLabels::spread, nullptr},
    {"TotalProfit", &LanguageLabels::netProfit, nullptr},
    {"GrossProfit", &LanguageLabels::grossProfit, nullptr},
    {"GrossLoss", &LanguageLabels::grossLoss, nullptr},
    {"ProfitFactor", &LanguageLabels::profitFactor, nullptr},
    {"ExpectedPayoff", &LanguageLabels::expectedPayoff, nullptr},
    {"AbsDrowdown", &LanguageLabels::absoluteDrawdown, nullptr},
    {"MaxDrawdown", &LanguageLabels::maximalDrawdown, nullptr},
    {"MaxDrawdownPerc", &LanguageLabels::maximalDrawdown, nullptr},
    {"RelDrawdown", &LanguageLabels::relativeDrawdown, nullptr},
    {"RelDrawdownPerc", &LanguageLabels::relativeDrawdown, nullptr},
    {"Trades", &LanguageLabels::trades, nullptr},
    {"ShortWon", &LanguageLabels::shortWon, nullptr},
    {"ShortWonPerc", &LanguageLabels::shortWon, nullptr},
    {"LongWon", &LanguageLabels::longWon, nullptr},
    {"LongWonPerc", &LanguageLabels::longWon, nullptr},
    {"ProfitTrades", &LanguageLabels::profitTrades, nullptr},
    {"ProfitTradesPerc", &LanguageLabels::profitTrades, nullptr},
    {"LossTrades", &LanguageLabels::lossTrades, nullptr},
    {"LossTradesPerc", &LanguageLabels::lossTrades, nullptr},
    {"LargestProfitTrade", &LanguageLabels::largestProfit, nullptr},
    {"LargestLossTrade", &LanguageLabels::largestLoss, nullptr},
    {"AverageProfitTrade", &LanguageLabels::averageProfit, nullptr},
    {"AverageLossTrade", &LanguageLabels::averageLoss, nullptr},
    {"MaxConsWins", &LanguageLabels::maxConsWins, nullptr},
    {"MaxConsWinsProfit", &LanguageLabels::maxConsWins, nullptr},
    {"MaxConsLosses", &LanguageLabels::maxConsLosses, nullptr},
    {"MaxConsLossesProfit", &LanguageLabels::maxConsLosses, nullptr},
    {"AverageConsWins", &LanguageLabels::averageConsWins, nullptr},
    {"AverageConsLosses", &LanguageLabels::averageConsLosses, nullptr},
};

// Raised whenever languages are added to the table, so that existing databases get them once.
constexpr int kSeededLanguagesMark = 2;
// Key in section Main holding the last seeded mark; read by UpgradeReportKeywords and written by
// SeedReportKeywords.
const QString kLanguagesMarkKey = QStringLiteral("ReportLanguages");

// Everything derived from kLanguages and kFieldSources. rows and languages hold raw pointers into
// patterns and labels of this same object, so a copy would still point at the original; it exists
// only as the function-local static in seeded().
struct SeededTable {
    // One '|'-joined pattern per field, in kFieldSources order; owns the text that rows points to.
    std::vector<std::string> patterns;
    // Field name and pattern pointer per field: field points at the static kFieldSources literal,
    // pattern into patterns.
    std::vector<ReportKeyword> rows;
    // labels[l][f] is language l's label for field f, or an empty literal for Name and Server. It
    // is value-initialised to nulls, then every slot is overwritten by the constructor.
    std::array<std::array<const char*, kFieldCount>, kLanguageCount> labels{};
    // One entry per language. Its labels pointer addresses that language's row of kFieldCount
    // labels, so index f lines up with rows[f].
    std::vector<ReportLanguage> languages;

    SeededTable() {
        patterns.reserve(kFieldCount);
        for (std::size_t f = 0; f < kFieldCount; ++f) {
            const FieldSource& source = kFieldSources[f];
            std::string pattern;
            // Name and Server take their common text unchanged, the same in every language.
            if (!source.label) {
                pattern = source.common;
            } else {
                // Alternatives already added for this field, so a label shared by several
                // languages appears once, at the place of its first language. For Symbol, German
                // and Polish repeat the English "Symbol<" and Portuguese repeats the Spanish
                // "Símbolo<", giving
                // Symbol<|Символ<|Symbole<|Símbolo<|Sembol<|Simbolo<|交易品种<|通貨ペア<.
                std::vector<std::string> seen;
                for (const LanguageLabels& language : kLanguages) {
                    const std::string label = language.*source.label;
                    // An empty label adds no alternative, so no empty branch gets into the
                    // pattern.
                    if (label.empty() || std::find(seen.begin(), seen.end(), label) != seen.end()) continue;
                    seen.push_back(label);
                    if (!pattern.empty()) pattern += '|';
                    pattern += label;
                }
            }
            // patterns was reserved for kFieldCount entries, so these pushes do not reallocate.
            patterns.push_back(pattern);
            // Fills column f for every language; for Name and Server the slot gets an empty
            // literal rather than staying null.
            for (std::size_t l = 0; l < kLanguageCount; ++l)
                labels[l][f] = source.label ? kLanguages[l].*source.label : "";
        }
        // Pointers into patterns are taken only in this second pass, after the vector has stopped
        // growing, so no later push can move the strings they address.
        for (std::size_t f = 0; f < kFieldCount; ++f)
            rows.push_back({kFieldSources[f].field, patterns[f].c_str()});
        // labels[l].data() addresses row l of the member array, valid as long as this object is.
        for (std::size_t l = 0; l < kLanguageCount; ++l)
            languages.push_back({kLanguages[l].name, labels[l].data()});
    }
};

// Built on the first call. C++ initialises a function-local static exactly once, even when several
// threads call at the same time. Every span and pointer handed out below refers to this object for
// the rest of the program.
const SeededTable& seeded() {
    static const SeededTable table;
    return table;
}

} // namespace

// kFieldCount rows in kFieldSources order, Name first.
std::span<const ReportKeyword> seededReportFields() {
    return seeded().rows;
}

// One entry per language in kLanguages order, English first. Each entry's labels line up by index
// with seededReportFields().
std::span<const ReportLanguage> seededReportLanguages() {
    return seeded().languages;
}

// Keeps every alternative of `existing` in its order and appends the seeded ones it lacks,
// compared exactly. For example, existing "Symbol<|Foo<" and seeded "Symbol<|Символ<" give
// "Symbol<|Foo<|Символ<". An empty existing value takes the seeded one whole, while an empty
// seeded value leaves a non-empty existing one as it was.
QString mergeReportAlternatives(const QString& existing, const QString& seeded) {
    if (existing.isEmpty()) return seeded;
    // Empty alternatives already in `existing`, as from "a||b" or a trailing '|', are kept; only
    // seeded ones are filtered.
    QStringList alternatives = existing.split(QLatin1Char('|'));
    for (const QString& alternative : seeded.split(QLatin1Char('|')))
        if (!alternative.isEmpty() && !alternatives.contains(alternative)) alternatives.append(alternative);
    return alternatives.join(QLatin1Char('|'));
}

// For each seeded row, writes into `section` of the batch either the stored value merged with the
// seeded pattern, when the key exists, or the seeded pattern alone, when it does not. Only keys
// listed in `rows` are written here.
void writeSeededAlternatives(SettingsBatch& batch, const QString& file, const QString& section,
                             const QList<QPair<QString, QString>>& rows) {
    QHash<QString, QString> existing;
    // Read from the file itself, not from the batch; a key listed twice keeps the value read last,
    // because QHash::insert replaces.
    for (const auto& row : ReadSection(file, QStringLiteral("ini"), section))
        existing.insert(row.first, row.second);
    for (const auto& [key, value] : rows) {
        const auto it = existing.constFind(key);
        batch.write(section, key, it == existing.cend() ? value : mergeReportAlternatives(*it, value));
    }
}

// The keyword key is written unconditionally, replacing what it held, while field patterns are
// merged so alternatives already in the file survive. All writes go through one batch, committed
// at the end.
void SeedReportKeywords() {
    const QString file = app().SettingsFile;
    SettingsBatch batch(file, QStringLiteral("ini"));
    batch.write(QLatin1String(kReportKeywordSection), QLatin1String(kReportKeywordKey),
                QLatin1String(kReportKeywordDefault));
    QList<QPair<QString, QString>> rows;
    // The table's strings are UTF-8 byte strings, hence fromUtf8.
    for (const ReportKeyword& row : seededReportFields())
        rows.append({QString::fromUtf8(row.field), QString::fromUtf8(row.pattern)});
    writeSeededAlternatives(batch, file, QLatin1String(kReportFieldSection), rows);
    // Written in the same batch as the patterns it stands for.
    batch.write(QStringLiteral("Main"), kLanguagesMarkKey, QString::number(kSeededLanguagesMark));
    batch.commit();
}

// Reseeds when the stored mark is below kSeededLanguagesMark; a settings file with no mark reads
// as 0 and so is seeded. Raising kSeededLanguagesMark makes every existing file seed once more,
// which also rewrites the keyword key set by SeedReportKeywords.
void UpgradeReportKeywords() {
    if (ReadIniInteger(app().SettingsFile, QStringLiteral("Main"), kLanguagesMarkKey, 0) >=
        kSeededLanguagesMark)
        return;
    SeedReportKeywords();
}

} // namespace qvx
