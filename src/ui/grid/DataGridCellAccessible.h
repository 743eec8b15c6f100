#pragma once
// One cell of a data grid as assistive technology sees it: a data cell (row, logical column), a
// column title (row -1) or a row number (column -1). It holds only its address and asks the view
// and the model on every call, so it stays cheap and never shows a stale text. DataGridAccessible
// builds and owns these.

#include <QAccessibleInterface>
#include <QPointer>

class QTableView;

namespace qvx {

class DataGridAccessible;

class DataGridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    DataGridCellAccessible(QTableView* view, int row, int logicalColumn);

    int row() const { return m_row; }
    int logicalColumn() const { return m_column; }

    // QAccessibleInterface
    bool isValid() const override;
    QObject* object() const override { return nullptr; } // events find it by its id
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableCellInterface
    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override;
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    bool isTitle() const { return m_row < 0; }
    bool isRowNumber() const { return m_column < 0; }
    DataGridAccessible* grid() const;
    QModelIndex index() const;

    QPointer<QTableView> m_view;
    int m_row;
    int m_column;
};

} // namespace qvx
