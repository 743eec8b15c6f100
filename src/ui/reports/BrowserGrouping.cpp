/*
 * Keeps the window's grouped state and drives the grid filter for it. Grouping stores the current
 * filter with SaveFilter and then replaces every filter cell with the matches that
 * settingsMatchFilter derives from a Settings text; ungrouping restores the stored filter with
 * SetFilter. m_grouped chooses the caption key and the direction of the next toggle, so the code
 * that groups also sets it and calls updateCaption. withPartners passes one record's Settings to
 * the partner kind's windows, each of which regroups through fromPartner.
 */
#include "ui/reports/BrowserGrouping.h"

#include "core/base/AppState.h"
#include "core/table/SetFiles.h"
#include "ui/app/BusyCursor.h"
#include "ui/app/MainWindowAccess.h"
#include "ui/grid/DataGrid.h"
#include "ui/reports/BrowserWindow.h"

#include <QPushButton>

namespace qvx {

BrowserGrouping::BrowserGrouping(BrowserWindow& window, QWidget* mainArea, QPushButton* groupButton)
    : m_window(window)
    , m_mainArea(mainArea)
    , m_groupButton(groupButton) {}

void BrowserGrouping::reset() {
    m_grouped = false;
    updateCaption();
}

void BrowserGrouping::updateCaption() {
    if (!m_groupButton) return;
    // Two language keys, "<section>.Button26_1" (Group) and "..._2" (Ungroup), match no control.
    const BrowserKind& kind = m_window.kind();
    // For example, section "Reports" and group control "Button26" give "Reports.Button26_2" while
    // grouped and "Reports.Button26_1" otherwise.
    const QByteArray key =
        (kind.section +
         (m_grouped ? QStringLiteral(".%1_2") : QStringLiteral(".%1_1")).arg(kind.controls.group))
            .toLatin1();
    m_groupButton->setText(m_window.text(key.constData()));
}

void BrowserGrouping::markGrouped() {
    m_grouped = true;
    updateCaption();
}

void BrowserGrouping::applySettingsMatch(const QString& settingsText) {
    DataGrid* grid = m_window.grid();
    // Every filter cell is cleared first, so only the settings match remains in effect.
    grid->clearFilterTexts();
    for (const auto& [field, filter] : settingsMatchFilter(settingsText, grid->records().columnNames()))
        grid->setFilterText(field, filter);
    grid->applyFilter();
}

void BrowserGrouping::toggle() {
    DataGrid* grid = m_window.grid();
    if (m_grouped) {
        m_window.SetFilter();
        m_grouped = false;
    } else {
        m_window.SaveFilter();
        // On an empty grid the filter is still saved and the state still becomes grouped, so the
        // next press restores the saved filter.
        if (!grid->isEmpty()) applySettingsMatch(grid->currentValue(QStringLiteral("Settings")).toString());
        m_grouped = true;
    }
    updateCaption();
    m_window.ShowDetails();
}

void BrowserGrouping::fromPartner(const QString& settingsText) {
    // The main area stays hidden across the refilter and the rearranging, and is shown again at
    // the end.
    m_mainArea->hide();
    applySettingsMatch(settingsText);
    if (m_groupButton) markGrouped();
    m_window.ShowWindows();
    m_window.ShowDetails();
    m_mainArea->show();
}

void BrowserGrouping::withPartners() {
    MainWindowAccess* form = MainWindowAccess::instance();
    // With a main window, its requireProject check decides; without one, only app().hasProject()
    // does.
    if (form ? !form->requireProject() : !app().hasProject()) return;
    DataGrid* grid = m_window.grid();
    if (grid->isEmpty() || grid->currentRecord() < 0) return;
    const QString settings = grid->currentValue(QStringLiteral("Settings")).toString();
    const QString& partnerClass = m_window.kind().partnerClassName;
    BusyCursorScope busy;
    m_mainArea->hide();
    // The filter is saved only where a Group button can later restore it.
    if (m_groupButton) {
        m_window.SaveFilter();
        markGrouped();
    }
    applySettingsMatch(settings);
    bool partnerOpen = false;
    if (form && !partnerClass.isEmpty()) {
        for (MdiChild* child : form->childWindows()) {
            auto* partner = qobject_cast<BrowserWindow*>(child);
            if (!partner || partner->className() != partnerClass) continue;
            // Every open partner window of that class is regrouped, not only the first one.
            partner->grouping().fromPartner(settings);
            partnerOpen = true;
        }
        if (!partnerOpen) {
            // A kind that is not built opens nothing.
            if (auto* partner = qobject_cast<BrowserWindow*>(form->openWindow(partnerClass)))
                partner->grouping().fromPartner(settings);
        }
    }
    m_mainArea->show();
    m_window.ShowWindows();
    m_window.ShowDetails();
}

} // namespace qvx
