#pragma once
// What assistive technology (a screen reader, the AT-SPI bridge) sees of a data grid's table.
// Qt's own table interface makes every cell of the model a child of the table; AT-SPI clients
// enumerate children, so a grid of thousands of records and hundreds of columns kept the program
// building hundreds of thousands of cell objects for minutes. Here the children are only what is
// on screen (the titles of the shown columns, then the rows in sight, each with its row number),
// the table interface still reaches every cell by row and column, and cell objects are built when
// asked for and kept in a bounded cache that a model reset empties.
//
// Table columns are the shown columns in shown order (hidden ones left out), so that "next column"
// is the one to the right on screen.

#include <QAccessibleWidget>
#include <QHash>
#include <QItemSelection>
#include <QPointer>

#include <deque>
#include <vector>

class QAbstractItemModel;
class QHeaderView;
class QTableView;

namespace qvx {

class DataGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit DataGridAccessible(QTableView* view);
    ~DataGridAccessible() override;

    // Installs the factory that gives a DataGrid's table this interface (once per process).
    static void install();
    // The grid's own focus and selection events: QTableView names the cell by its place among
    // all cells of the model, which is not a child index here. False when the view does not have
    // this interface (QTableView's events are right for it then).
    static bool announceCurrent(QTableView* view, const QModelIndex& current);
    static bool announceSelection(QTableView* view, const QItemSelection& selected,
                                  const QItemSelection& deselected);

    // Cell objects alive in the cache (data cells and titles). It keeps kCacheLimit of them, or
    // twice the children on screen when a very large screen shows more.
    int cachedCellCount() const { return int(m_ids.size()); }
    static constexpr int kCacheLimit = 2048;

    // The interface of a data cell (row, logical column), of a column title (row -1) or of a row
    // number (column -1); null outside the model.
    QAccessibleInterface* cellInterface(int row, int logicalColumn) const;
    // The table column of a logical column (its place among the shown columns), -1 when hidden.
    int tableColumnOf(int logicalColumn) const;
    bool hasRowNumbers() const;
    QTableView* view() const;

    // QAccessibleInterface
    void* interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessible::State state() const override;

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    // What is on screen: view rows and logical columns (shown order).
    struct OnScreen {
        std::vector<int> rows;
        std::vector<int> columns;
    };
    OnScreen onScreen() const;
    int titleCount(const OnScreen& shown) const;
    int rowStride(const OnScreen& shown) const;
    std::vector<int> shownColumns() const;
    int logicalOfTableColumn(int column) const;
    QAbstractItemModel* model() const;
    QHeaderView* titles() const;
    QHeaderView* rowNumbers() const;
    void clearCache() const;
    void watchModel() const;
    static quint64 keyOf(int row, int logicalColumn);

    mutable QHash<quint64, QAccessible::Id> m_ids;
    mutable std::deque<quint64> m_order; // oldest first, for eviction
    // Empties the cache when rows or columns of the model move, whether or not a bridge is on to
    // pass modelChange() on; its connections end with it.
    mutable QObject m_modelWatch;
    mutable QPointer<QAbstractItemModel> m_watchedModel;
};

} // namespace qvx
