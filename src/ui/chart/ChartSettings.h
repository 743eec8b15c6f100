#pragma once
// The current project's chart keys in a browser window's section: whether the chart panel shows,
// the chosen kind and each kind's choices (Chart<kind>X, ...Y, ...Value, ...Aggregate, ...Bins).

#include "core/chart/ChartData.h"
#include "core/settings/SettingsGroup.h"

namespace qvx {

class ChartSettings : public SettingsGroup {
public:
    explicit ChartSettings(const QString& section);

    // <section>/ChartWindow.
    bool shown() const;
    void setShown(bool on) const;
    // <section>/ChartKind; scatter when none or unknown.
    ChartKind kind() const;
    // Reads the stored choices of `request.kind` into `request`; an unknown aggregate keeps its own.
    void readRequest(ChartRequest& request) const;
    // Stores the request's kind as the chosen one, and its choices, in one write; a failure was
    // reported.
    void storeChoice(const ChartRequest& request) const;

private:
    QString m_section;
};

} // namespace qvx
