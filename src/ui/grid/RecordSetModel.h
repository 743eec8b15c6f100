#pragma once
// The item model of a data grid: the rows in view of a record set (filter, search and sort are
// done by RecordView, so the model maps view rows straight to records). Boolean columns answer
// with check states; edits are written back to the table at once.

#include "core/table/RecordSet.h"
#include "core/table/RecordView.h"

#include <QAbstractTableModel>
#include <QSet>

namespace qvx {

class RecordSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordSetModel(QObject* parent = nullptr);

    RecordSet& records() { return m_records; }
    const RecordSet& records() const { return m_records; }
    RecordView& view() { return m_view; }
    const RecordView& view() const { return m_view; }

    // Loads the record set; false when the statement failed (reported).
    bool open(const RecordSet::Source& source);
    void close();
    // Recomputes the rows in view after a change of filters, search or sort.
    void refreshView();
    int recordAt(int viewRow) const;

    void setEditableColumns(const QSet<QString>& columns, bool all);
    bool isColumnEditable(int column) const;

    // Writes one value through the record set and updates the shown cell.
    bool setRecordValue(int record, int column, const QVariant& value);
    bool setRecordValues(const std::vector<int>& records, int column, const QVariant& value);
    bool deleteRecords(const std::vector<int>& records);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    bool hasViewOrder() const;
    RecordSet m_records;
    RecordView m_view;
    QSet<QString> m_editable;
    bool m_allEditable = false;
};

} // namespace qvx
