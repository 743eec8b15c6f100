/*
 * Reads and writes the chart panel's keys in one section of the project settings, through the
 * SettingsGroup built on app().ProjectFile and its flag, text and integer readers. The panel reads
 * shown() and kind(), then readRequest() once for each kind. storeChoice() writes the chosen kind
 * and that kind's five keys together in one SettingsBatch. Each kind keeps its own choices under
 * its own key prefix, so storing one kind leaves the others' keys untouched.
 */
#include "ui/chart/ChartSettings.h"

#include "core/base/AppState.h"
#include "core/settings/SettingsStore.h"

namespace qvx {

namespace {

const QString kChartWindow = QStringLiteral("ChartWindow");
const QString kChartKind = QStringLiteral("ChartKind");

// "Chartmap": the first part of the keys of one kind's choices.
QString requestPrefix(ChartKind kind) {
    // The kind's name is appended to "Chart"; callers then add X, Y, Value, Aggregate or Bins to
    // build each key.
    return QStringLiteral("Chart") + chartKindName(kind);
}

} // namespace

ChartSettings::ChartSettings(const QString& section)
    : SettingsGroup(app().ProjectFile)
    , m_section(section) {}

bool ChartSettings::shown() const {
    return flag(m_section, kChartWindow, false);
}

void ChartSettings::setShown(bool on) const {
    setFlag(m_section, kChartWindow, on);
}

ChartKind ChartSettings::kind() const {
    // The result starts as Scatter, and the bool that chartKindFromName returns is not checked.
    ChartKind kind = ChartKind::Scatter;
    chartKindFromName(text(m_section, kChartKind), &kind);
    return kind;
}

void ChartSettings::readRequest(ChartRequest& r) const {
    const QString prefix = requestPrefix(r.kind);
    r.x = text(m_section, prefix + QStringLiteral("X"));
    r.y = text(m_section, prefix + QStringLiteral("Y"));
    r.value = text(m_section, prefix + QStringLiteral("Value"));
    aggregateFromName(text(m_section, prefix + QStringLiteral("Aggregate")), &r.aggregate);
    // A kind with no stored bin count gets 20.
    r.bins = integer(m_section, prefix + QStringLiteral("Bins"), 20);
}

void ChartSettings::storeChoice(const ChartRequest& r) const {
    // With no project file nothing is written, so the choices last only as long as the panel holds
    // them.
    if (file().isEmpty()) return;
    SettingsBatch batch(file(), QStringLiteral("ini"));
    batch.write(m_section, kChartKind, chartKindName(r.kind));
    const QString prefix = requestPrefix(r.kind);
    batch.write(m_section, prefix + QStringLiteral("X"), r.x);
    batch.write(m_section, prefix + QStringLiteral("Y"), r.y);
    batch.write(m_section, prefix + QStringLiteral("Value"), r.value);
    batch.write(m_section, prefix + QStringLiteral("Aggregate"), aggregateName(r.aggregate));
    batch.write(m_section, prefix + QStringLiteral("Bins"), QString::number(r.bins));
    batch.commit(); // a failure was reported; the choices then last for this session
}

} // namespace qvx
