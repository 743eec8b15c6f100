#pragma once
// The optimization window's keys in the current project: the known symbols the import panel
// offers (Symbols/<symbol> = <symbol>, in the order they were added).

#include "core/settings/SettingsGroup.h"

#include <QStringList>

namespace qvx {

class OptimizationWindowSettings : public SettingsGroup {
public:
    OptimizationWindowSettings();

    QStringList knownSymbols() const;
    void addKnownSymbol(const QString& symbol) const;
    // A project without known symbols gets the six majors, and Optimization/Symbol "EURUSD" unless
    // a run stored one already; one transaction (a failure is reported and leaves the list empty).
    void seedKnownSymbols() const;
};

} // namespace qvx
