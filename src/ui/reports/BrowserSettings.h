#pragma once
// The current project's keys of one browser window's section ("Reports", "Optimization"): the view
// flags, the export format, the filter state on leaving and the reports window's details view.

#include "core/settings/SettingsGroup.h"
#include "core/table/BrowserKind.h"

namespace qvx {

class BrowserSettings : public SettingsGroup {
public:
    explicit BrowserSettings(const BrowserKind& kind);

    // <section>/DataWindow and ScreenWindow: the grid and the screen window show.
    bool dataWindow() const;
    void setDataWindow(bool on) const;
    bool screenWindow() const;
    void setScreenWindow(bool on) const;
    // <section>/ComboSelected: the table export format (index of the formats box).
    int exportFormat() const;
    void setExportFormat(int index) const;
    // <section>/SaveFilterBeforeExit: the filter state is stored before the grid is left.
    bool saveFilterBeforeExit() const;
    // <section>/DetailsView: what the reports window's screen shows (a DetailsView).
    int detailsView() const;
    void setDetailsView(int view) const;

private:
    QString m_section;
};

} // namespace qvx
