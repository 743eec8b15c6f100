#pragma once
// Grouping of a browser window: the Group button filters the grid to the records whose numeric
// inputs match the current record's (Ungroup restores the stored filter state), and a double click
// groups this window and its partner kind's windows (reports with optimization passes) by the same
// inputs, opening a partner window when none is open.

class QPushButton;
class QString;
class QWidget;

namespace qvx {

class BrowserWindow;

class BrowserGrouping {
public:
    // `groupButton`: null where the kind has no Group button; `mainArea` is hidden while regrouping.
    BrowserGrouping(BrowserWindow& window, QWidget* mainArea, QPushButton* groupButton);

    bool isGrouped() const { return m_grouped; }
    // Back to ungrouped (the window's activation).
    void reset();
    // The Group button's caption: Group or Ungroup, in the current language.
    void updateCaption();
    // The Group button: groups by the current record's inputs, or ungroups.
    void toggle();
    // Empties every filter cell, filters by the numeric inputs of `settingsText` and applies.
    void applySettingsMatch(const QString& settingsText);
    // What a double click in the partner window does here: group by its record's inputs (the
    // Group button then offers Ungroup), arrange and show the details.
    void fromPartner(const QString& settingsText);
    // The double click: groups this window (storing its filter state first when the kind has a
    // Group button) and every open partner window, opening one when none is open.
    void withPartners();

private:
    void markGrouped();

    BrowserWindow& m_window;
    QWidget* m_mainArea;
    QPushButton* m_groupButton;
    bool m_grouped = false;
};

} // namespace qvx
