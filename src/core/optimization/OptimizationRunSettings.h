#pragma once
// The run an optimization import stores its passes under, as the project remembers it between
// imports (section "Optimization"), and the options of the stability score (section "Stability").

#include "core/settings/SettingsGroup.h"

#include <QDate>

namespace qvx {

class OptimizationRunSettings : public SettingsGroup {
public:
    explicit OptimizationRunSettings(QString projectFile)
        : SettingsGroup(std::move(projectFile)) {}

    QString symbol() const; // "EURUSD" when none was stored
    void setSymbol(const QString& symbol) const;
    QString name(const QString& def) const;
    void setName(const QString& name) const;
    QString comment(const QString& def) const;
    void setComment(const QString& comment) const;
    QString deposit() const; // "10000" when none was stored
    void setDeposit(const QString& deposit) const;
    int periodIndex() const;
    void setPeriodIndex(int index) const;
    int modelIndex() const;
    void setModelIndex(int index) const;
    QDate dateFrom(const QDate& def) const;
    void setDateFrom(const QDate& date) const;
    QDate dateTo(const QDate& def) const;
    void setDateTo(const QDate& date) const;
};

class StabilitySettings : public SettingsGroup {
public:
    explicit StabilitySettings(QString projectFile)
        : SettingsGroup(std::move(projectFile)) {}

    QString column(const QString& def) const;
    void setColumn(const QString& column) const;
    int radius(int def) const;
    void setRadius(int radius) const;
    int neighbours(int def) const;
    void setNeighbours(int k) const;
};

} // namespace qvx
