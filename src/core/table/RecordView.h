#pragma once
// Which rows of a record set are in view and in which order: the column filters, then the search
// text, then a stable sort by several columns. Filters and sort keys are kept by column name, so
// they survive a reload of the record set.

#include "core/table/FilterExpression.h"
#include "core/table/RecordSet.h"

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

namespace qvx {

// Sort marker values as the filter state stores them.
enum SortMarker { SortNone = 0, SortAscending = 1, SortDescending = 2 };

struct SortKey {
    QString column;
    bool descending = false;
    bool operator==(const SortKey&) const = default;
};

// The filter state of one column (what filter files and the stored state hold).
struct ColumnFilterState {
    QString field;
    QString filter;
    int sortMarker = SortNone; // 0 none, 1 ascending, 2 descending
    int sortIndex = 0;         // place in the sort, from 1; 0 when not sorted
};

class RecordView {
public:
    explicit RecordView(const RecordSet* records = nullptr)
        : m_records(records) {}
    void setRecordSet(const RecordSet* records);

    // Sets one column's filter; returns false when the expression does not parse (the column
    // then filters nothing). Takes effect at the next refresh().
    bool setFilter(const QString& column, const QString& expression);
    QString filter(const QString& column) const;
    bool isFilterValid(const QString& column) const;
    void clearFilters();
    QHash<QString, QString> filters() const;

    void setSearchText(const QString& text);
    const QString& searchText() const { return m_search; }

    void setSortKeys(const QList<SortKey>& keys);
    const QList<SortKey>& sortKeys() const { return m_sort; }
    int sortMarker(const QString& column) const;
    int sortIndex(const QString& column) const;
    // Builds the sort from markers and indexes (index order; marked columns without index last).
    void setSortState(const QList<ColumnFilterState>& states);

    // The record set's data changed (load, edit, delete): every cached filter result is stale.
    void invalidate();
    // Recomputes the rows in view.
    void refresh();

    const std::vector<int>& rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }
    int recordAt(int viewRow) const { return m_rows[viewRow]; }
    int viewRowOf(int record) const;

private:
    struct ColumnFilter {
        FilterExpression expr;
        std::vector<char> mask; // per record: passes
        bool dirty = true;
    };
    void computeMask(int col, ColumnFilter& f) const;
    bool searchMatches(int record, const std::vector<int>& columns, QString& buffer) const;
    void sortRows();

    const RecordSet* m_records = nullptr;
    QHash<QString, ColumnFilter> m_filters;
    QString m_search;
    QList<SortKey> m_sort;
    std::vector<int> m_rows;
};

} // namespace qvx
