#pragma once
// The data grid of the browser windows and the tables editor: a table over an in-memory record
// set with whole-row multi-selection, column moving and resizing, sorting by one or several
// columns (Ctrl+click on a title adds a column), a filter cell under every title, a search box,
// incremental search and a find dialog, check boxes for boolean columns, a row detail panel under
// the current row, column auto-fit, layout save/restore in an ini file and table exports.
// Every change made through the grid is written to the table at once.

#include "core/table/RecordSet.h"
#include "core/table/RecordView.h"
#include "core/table/TableExport.h"
#include "ui/grid/EditCommands.h"

#include <QSet>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>

class QLineEdit;
class QTableView;

namespace qvx {

class DetailPanel;
class GridHeader;
class RecordSetModel;
class DataGridView;

class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // --- Data ---------------------------------------------------------------------------------
    // Loads the record set; filters, search and sort (kept by column name) apply to the new rows.
    // False when the statement failed (reported through reportDbError; the grid is then empty).
    bool open(const RecordSet::Source& source);
    void close();
    const RecordSet& records() const;
    const RecordView& view() const;
    bool isEmpty() const;
    int rowCountInView() const;
    bool fieldExists(const QString& field) const; // exact, case counts

    // --- Current record and selection (record = row index of the record set) -----------------
    int currentRecord() const; // -1 when none
    void setCurrentRecord(int record);
    void goFirst();
    QVariant currentValue(const QString& field) const;
    QString currentText(const QString& field) const; // as the grid shows it
    QByteArray currentBlob(const QString& field) const;
    std::vector<int> selectedRecords() const; // in view order
    std::vector<int> recordsInView() const;
    void selectAllRows();

    // --- Clipboard (the main window's Edit commands, when the focus is in the grid) -------------
    // Copy puts the selected cells (the current one when none) on the clipboard as tab-separated
    // text with CR LF rows, in view order and shown column order; Select All fetches every row
    // and selects it. Cut and Paste change data, so they run only where a window installed its
    // handler. False when the command has nothing to run.
    bool editCommand(EditCommand command);
    void setEditHandler(EditCommand command, std::function<void()> handler);
    void copySelection() const;
    void selectAll();

    // --- Changes (written to the table at once) ----------------------------------------------
    bool setValue(int record, const QString& field, const QVariant& value);
    // Sets a boolean column (default `Selected`) of every row in view; one transaction.
    bool setMarks(bool on, const QString& field = QStringLiteral("Selected"));
    bool deleteRecords(const std::vector<int>& records);

    // --- Filters, search and sort --------------------------------------------------------------
    QString filterText(const QString& field) const;
    // Sets a filter cell's text; applyFilter() makes it take effect.
    void setFilterText(const QString& field, const QString& text);
    void clearFilterTexts();
    void applyFilter();
    bool isFilterValid(const QString& field) const;
    void setSearchText(const QString& text);
    QString searchText() const;
    QList<SortKey> sortKeys() const;
    void setSortKeys(const QList<SortKey>& keys); // applies at once
    int sortMarker(const QString& field) const;
    int sortIndex(const QString& field) const;
    // Filter text, sort marker and index of every column, in the grid's column order.
    QList<ColumnFilterState> filterState() const;
    // Sets every column's filter text and the sort from the states (columns not named get an
    // empty filter; markers without index sort last), then applies filter and sort.
    void setFilterState(const QList<ColumnFilterState>& states);

    // --- Columns and layout --------------------------------------------------------------------
    // Logical column indexes of the visible columns in their shown order.
    std::vector<int> visibleColumnsInOrder() const;
    void setColumnVisible(const QString& field, bool visible);
    // Hides the visible columns whose cells are empty in every row in view; false when none was.
    bool hideEmptyColumns();
    // The column chooser at `globalPos` (the titles' context menu opens it).
    void openColumnChooser(const QPoint& globalPos);
    void moveColumn(const QString& field, int visualPosition);
    void setColumnWidth(const QString& field, int width);
    int columnWidth(const QString& field) const;
    // Fits every column to its title and to the first and last `rows` rows in view (trimmed texts).
    void autoFitColumns(int rows = 20);
    int autoFitWidth(const QString& text, bool title) const;
    bool saveLayout(const QString& file, const QString& section) const;
    // False when the file or section is missing (nothing changed then).
    bool restoreLayout(const QString& file, const QString& section);

    // --- Exports -------------------------------------------------------------------------------
    // The rows in view and the visible columns in shown order, with titles (blob columns left out).
    bool exportTo(ExportFormat format, const QString& path, QString* error = nullptr) const;

    // The grid's own texts (search placeholder, filter cell hints) in the current language.
    void applyTexts();

    // --- Modes ---------------------------------------------------------------------------------
    // Row mode: whole rows selected, several at once, no editing. Off: cells selected and edited
    // in the editable columns.
    void setRowSelectMode(bool rows);
    bool isRowSelectMode() const { return m_rowMode; }
    void setEditableColumns(const QSet<QString>& fields);
    void setAllColumnsEditable(bool all);
    void setFilterRowVisible(bool visible);
    void setSearchBoxVisible(bool visible);

    // --- Row detail panel ----------------------------------------------------------------------
    DetailPanel* detailPanel() const;
    void setDetailPanelOpen(bool open);
    bool isDetailPanelOpen() const { return m_detailOpen; }

    // Finds the next row after the current one with a visible cell containing `text`.
    bool findNext(const QString& text);

    QTableView* tableView() const;
    GridHeader* header() const;
    QLineEdit* searchBox() const { return m_search; }

signals:
    void currentRecordChanged(int record);
    void recordDoubleClicked(int record);
    void cellClicked(int record, const QString& field);
    void detailPanelOpened(int record);
    void filterApplied();
    void deleteKeyPressed();
    void keyReleased();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void titleClicked(int logical);
    void fitColumn(int logical, int rows);
    void fitPendingColumns();
    void refreshKeepingCurrent();
    void onCurrentChanged();
    void findDialog();
    int logicalOf(const QString& field) const;

    RecordSetModel* m_model;
    DataGridView* m_table;
    GridHeader* m_header;
    QLineEdit* m_search;
    QTimer m_filterTimer;
    QTimer m_searchTimer;
    bool m_rowMode = true;
    bool m_detailOpen = false;
    QString m_lastFind;
    std::map<EditCommand, std::function<void()>> m_editHandlers;
    static constexpr int kFitRows = 20;
    // Columns with no width of their own yet (fitted while there were no rows, or not in the
    // restored layout): fitted to the rows in view when rows come.
    QSet<QString> m_fitPending;
    bool m_sizing = false; // the grid itself resizes a column
};

} // namespace qvx
