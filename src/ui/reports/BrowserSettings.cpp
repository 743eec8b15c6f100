/*
 * Reads and writes one browser kind's keys in the current project file through SettingsGroup's
 * flag and integer accessors, all under the kind's section name. When a key is absent, the two
 * view flags and the filter-on-exit flag read as true, and the export format and details view read
 * as 0.
 */
#include "ui/reports/BrowserSettings.h"

#include "core/base/AppState.h"

namespace qvx {

namespace {

const QString kDataWindow = QStringLiteral("DataWindow");
const QString kScreenWindow = QStringLiteral("ScreenWindow");
const QString kComboSelected = QStringLiteral("ComboSelected");
const QString kDetailsView = QStringLiteral("DetailsView");

} // namespace

// The project file is taken from the application state when the object is built. BrowserWindow
// builds a fresh object for each access, so each access sees the project that is open at that
// moment.
BrowserSettings::BrowserSettings(const BrowserKind& kind)
    : SettingsGroup(app().ProjectFile)
    , m_section(kind.section) {}

bool BrowserSettings::dataWindow() const {
    return flag(m_section, kDataWindow, true);
}

void BrowserSettings::setDataWindow(bool on) const {
    setFlag(m_section, kDataWindow, on);
}

bool BrowserSettings::screenWindow() const {
    return flag(m_section, kScreenWindow, true);
}

void BrowserSettings::setScreenWindow(bool on) const {
    setFlag(m_section, kScreenWindow, on);
}

int BrowserSettings::exportFormat() const {
    return integer(m_section, kComboSelected, 0);
}

void BrowserSettings::setExportFormat(int index) const {
    setInteger(m_section, kComboSelected, index);
}

// This key has a getter only and no setter.
bool BrowserSettings::saveFilterBeforeExit() const {
    return flag(m_section, QStringLiteral("SaveFilterBeforeExit"), true);
}

int BrowserSettings::detailsView() const {
    return integer(m_section, kDetailsView, 0);
}

void BrowserSettings::setDetailsView(int view) const {
    setInteger(m_section, kDetailsView, view);
}

} // namespace qvx
