/*
 * Keeps the optimization window's known symbols under Symbols in the current project file's ini
 * section, with each symbol stored as both key and value. Adding a symbol already there rewrites
 * the same key rather than making a second row. seedKnownSymbols writes its rows through one batch
 * committed at the end, and does nothing once the section holds any row.
 */
#include "ui/optimization/OptimizationWindowSettings.h"

#include "core/base/AppState.h"
#include "core/settings/SettingsStore.h"

namespace qvx {

namespace {

const QString kSymbols = QStringLiteral("Symbols");
const QString kIni = QStringLiteral("ini");

} // namespace

OptimizationWindowSettings::OptimizationWindowSettings()
    : SettingsGroup(app().ProjectFile) {}

QStringList OptimizationWindowSettings::knownSymbols() const {
    QStringList symbols;
    for (const auto& row : ReadSection(file(), kIni, kSymbols))
        symbols.append(row.second);
    return symbols;
}

void OptimizationWindowSettings::addKnownSymbol(const QString& symbol) const {
    setText(kSymbols, symbol, symbol);
}

void OptimizationWindowSettings::seedKnownSymbols() const {
    // Any row at all, even one left from an earlier seeding, stops the seeding here.
    if (!ReadSection(file(), kIni, kSymbols).isEmpty()) return;
    SettingsBatch batch(file(), kIni);
    for (const char* symbol : {"AUDUSD", "EURUSD", "GBPUSD", "USDCAD", "USDCHF", "USDJPY"})
        batch.write(kSymbols, QLatin1String(symbol), QLatin1String(symbol));
    // A run imported before the window first opened (a page from the command line) keeps its symbol.
    const QString run = QStringLiteral("Optimization"), symbol = QStringLiteral("Symbol");
    // Checked with a read outside the batch, so only a Symbol already in the file is kept.
    if (text(run, symbol).isEmpty()) batch.write(run, symbol, QStringLiteral("EURUSD"));
    batch.commit();
}

} // namespace qvx
