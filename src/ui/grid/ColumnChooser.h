#pragma once
// The column chooser of a data grid, opened from the titles' context menu: every column in shown
// order with a check box, a filter box that narrows the list, "Show all" for the listed columns
// and "Hide columns empty in every row in view". A change applies to the grid at once; the
// window keeps it with the grid's layout.

#include <QFrame>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace qvx {

class DataGrid;

class ColumnChooser : public QFrame {
    Q_OBJECT
public:
    explicit ColumnChooser(DataGrid* grid);

    // Shows the chooser as a popup at `globalPos`, kept on the screen.
    void popup(const QPoint& globalPos);

private:
    void fill();
    void applyFilter(const QString& text);
    void showListed();
    void hideEmpty();

    DataGrid* m_grid;
    QLineEdit* m_filter;
    QListWidget* m_list;
    QPushButton* m_showAll;
    QPushButton* m_hideEmpty;
    bool m_filling = false;
};

} // namespace qvx
