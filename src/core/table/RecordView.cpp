/*
 * Decides which records of a RecordSet are in view and in what order. refresh() first applies each
 * active column filter through a per-record pass mask. computeMask caches that mask until
 * invalidate() or a changed expression marks it dirty. refresh() then applies the search text,
 * gathers the passing record indexes into m_rows, and has sortRows() order them with a stable
 * multi-key sort. Filters and sort keys are resolved from column name to column index only at
 * refresh time, so entries naming an absent column are skipped. setRecordSet only marks masks
 * stale, and m_rows reflects the new set after the next refresh().
 */
#include "core/table/RecordView.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace qvx {

// All cached masks become stale, but m_rows still holds the old record indexes until refresh()
// runs.
void RecordView::setRecordSet(const RecordSet* records) {
    m_records = records;
    invalidate();
}

bool RecordView::setFilter(const QString& column, const QString& expression) {
    // A blank or whitespace-only expression removes the column's filter and counts as valid.
    if (expression.trimmed().isEmpty()) {
        m_filters.remove(column);
        return true;
    }
    // operator[] creates the entry for a new column. The text is parsed only when it differs, so
    // setting the same expression again keeps the cached mask. An expression that fails to parse
    // is still stored.
    ColumnFilter& f = m_filters[column];
    if (f.expr.text() != expression) {
        f.expr = FilterExpression::parse(expression);
        f.dirty = true;
    }
    return f.expr.isValid();
}

QString RecordView::filter(const QString& column) const {
    const auto it = m_filters.constFind(column);
    return it == m_filters.constEnd() ? QString() : it->expr.text();
}

bool RecordView::isFilterValid(const QString& column) const {
    const auto it = m_filters.constFind(column);
    return it == m_filters.constEnd() || it->expr.isValid();
}

void RecordView::clearFilters() {
    m_filters.clear();
}

QHash<QString, QString> RecordView::filters() const {
    QHash<QString, QString> out;
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it)
        out.insert(it.key(), it->expr.text());
    return out;
}

void RecordView::setSearchText(const QString& text) {
    m_search = text;
}

// Keeps the first key seen for each column and drops keys with an empty column, so [A asc, B desc,
// A desc] becomes [A asc, B desc].
void RecordView::setSortKeys(const QList<SortKey>& keys) {
    m_sort.clear();
    for (const SortKey& k : keys) {
        bool seen = false;
        for (const SortKey& s : m_sort)
            seen = seen || s.column == k.column;
        if (!seen && !k.column.isEmpty()) m_sort.append(k);
    }
}

int RecordView::sortMarker(const QString& column) const {
    for (const SortKey& k : m_sort)
        if (k.column == column) return k.descending ? SortDescending : SortAscending;
    return SortNone;
}

int RecordView::sortIndex(const QString& column) const {
    for (int i = 0; i < m_sort.size(); ++i)
        if (m_sort[i].column == column) return i + 1;
    return 0;
}

// Unmarked states are dropped, and a sortIndex of 0 or less sorts as INT_MAX. Because the sort is
// stable, unindexed columns follow the indexed ones in input order: {X idx 2, Y idx 0, Z idx 1}
// gives Z, X, Y.
void RecordView::setSortState(const QList<ColumnFilterState>& states) {
    QList<ColumnFilterState> marked;
    for (const ColumnFilterState& s : states)
        if (s.sortMarker == SortAscending || s.sortMarker == SortDescending) marked.append(s);
    std::stable_sort(marked.begin(), marked.end(),
                     [](const ColumnFilterState& a, const ColumnFilterState& b) {
                         const int ia = a.sortIndex > 0 ? a.sortIndex : INT_MAX;
                         const int ib = b.sortIndex > 0 ? b.sortIndex : INT_MAX;
                         return ia < ib;
                     });
    QList<SortKey> keys;
    for (const ColumnFilterState& s : marked)
        keys.append({s.field, s.sortMarker == SortDescending});
    setSortKeys(keys);
}

void RecordView::invalidate() {
    for (ColumnFilter& f : m_filters)
        f.dirty = true;
}

void RecordView::computeMask(int col, ColumnFilter& f) const {
    const RecordSet& rs = *m_records;
    const int n = rs.rowCount();
    // The mask has one entry per record (1 passes) and starts as all-pass, so an inactive
    // expression lets every record through.
    f.mask.assign(n, 1);
    f.dirty = false;
    if (!f.expr.isActive()) return;
    // A text cell's result depends only on its text: remember it per distinct text.
    std::vector<qint8> memo;
    QString buffer;
    for (int r = 0; r < n; ++r) {
        const CellClass cls = rs.cellClass(r, col);
        bool pass;
        if (cls == CellClass::Text) {
            const qint64 idx = rs.textIndex(r, col);
            // The memo grows to the needed index plus half its current size and fills with -1, so
            // rising indexes cause few resizes; with size 10 and idx 10 the new size is 16.
            if (size_t(idx) >= memo.size()) memo.resize(size_t(idx) + 1 + memo.size() / 2, -1);
            if (memo[idx] < 0)
                memo[idx] = f.expr.matches(rs.textView(r, col).toString(), rs.number(r, col)) ? 1 : 0;
            pass = memo[idx] == 1;
        } else if (cls == CellClass::Integer || cls == CellClass::Real) {
            // A number's display text is built only when the expression needs text; otherwise
            // matches() gets an empty string and the number.
            buffer.clear();
            if (f.expr.needsText()) rs.appendDisplayText(r, col, buffer);
            pass = f.expr.matches(buffer, rs.number(r, col));
        } else {
            // Null and blob cells are tested as no text with a NaN number.
            pass = f.expr.matches(QStringView(), std::nan(""));
        }
        f.mask[r] = pass ? 1 : 0;
    }
}

// Returns true at the first hit. Text cells are searched as stored and numeric cells through their
// display text, both ignoring case. Null and blob cells never match.
bool RecordView::searchMatches(int record, const std::vector<int>& columns, QString& buffer) const {
    const RecordSet& rs = *m_records;
    for (int c : columns) {
        const CellClass cls = rs.cellClass(record, c);
        if (cls == CellClass::Text) {
            if (textContains(rs.textView(record, c), m_search, Qt::CaseInsensitive)) return true;
        } else if (cls == CellClass::Integer || cls == CellClass::Real) {
            buffer.clear();
            rs.appendDisplayText(record, c, buffer);
            if (buffer.contains(m_search, Qt::CaseInsensitive)) return true;
        }
    }
    return false;
}

void RecordView::refresh() {
    m_rows.clear();
    if (!m_records) return;
    const RecordSet& rs = *m_records;
    const int n = rs.rowCount();

    std::vector<const ColumnFilter*> active;
    for (auto it = m_filters.begin(); it != m_filters.end(); ++it) {
        const int col = rs.columnIndex(it.key());
        // A filter is skipped rather than failing when its column is missing from the current set
        // or its expression is inactive.
        if (col < 0 || !it->expr.isActive()) continue;
        // The mask is also rebuilt when the row count changed since it was computed, for example
        // after fetchMore() added rows.
        if (it->dirty || int(it->mask.size()) != n) computeMask(col, *it);
        active.push_back(&*it);
    }

    // Numeric cells can only contain a search text made of number characters.
    const QString search = m_search;
    std::vector<int> searchColumns;
    // Checks whether the search could appear in a number's display text, which holds only digits,
    // '.', '-', '+' and 'e'/'E'.
    bool digitsOnly = true;
    for (QChar c : search)
        digitsOnly = digitsOnly && (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') ||
                                    c == QLatin1Char('e') || c == QLatin1Char('E') || c == QLatin1Char('+'));
    if (!search.isEmpty()) {
        // Blob columns are never searched.
        for (int c = 0; c < rs.columnCount(); ++c)
            if (!rs.column(c).isBlob) searchColumns.push_back(c);
    }
    QString buffer;
    m_rows.reserve(n);
    for (int r = 0; r < n; ++r) {
        bool pass = true;
        for (const ColumnFilter* f : active)
            if (!f->mask[r]) {
                pass = false;
                break;
            }
        if (pass && !search.isEmpty()) {
            // A search with any other character, such as "abc", cannot occur in a number, so only
            // text cells are tested and no number is formatted. A search like "1.5" also tests
            // numeric cells.
            if (digitsOnly)
                pass = searchMatches(r, searchColumns, buffer);
            else {
                pass = false;
                for (int c : searchColumns)
                    if (rs.cellClass(r, c) == CellClass::Text &&
                        textContains(rs.textView(r, c), search, Qt::CaseInsensitive)) {
                        pass = true;
                        break;
                    }
            }
        }
        if (pass) m_rows.push_back(r);
    }
    // With no sort keys, m_rows stays in ascending record order.
    sortRows();
}

void RecordView::sortRows() {
    const RecordSet& rs = *m_records;
    struct Key {
        int col;
        bool desc;
        std::vector<double> rank;  // per record; text cells ranked among the column's texts
        // Groups compare before ranks: ascending puts null/blob first, then numbers, then texts.
        std::vector<quint8> group; // 0 null/blob, 1 number, 2 text
    };
    std::vector<Key> keys;
    for (const SortKey& k : m_sort) {
        const int col = rs.columnIndex(k.column);
        if (col < 0) continue;
        Key key{col, k.descending, {}, {}};
        const int n = rs.rowCount();
        key.rank.resize(n);
        key.group.resize(n);
        // Rank the distinct texts once, so that rows compare by number.
        std::vector<qint64> textIds;
        for (int r = 0; r < n; ++r) {
            const CellClass cls = rs.cellClass(r, col);
            // A text cell that reads as a number joins the number group and sorts by value, so
            // "10" sorts after 9 instead of as text.
            if (cls == CellClass::Text && std::isnan(rs.number(r, col))) {
                key.group[r] = 2;
                textIds.push_back(rs.textIndex(r, col));
            } else if (cls == CellClass::Null || cls == CellClass::Blob) {
                key.group[r] = 0;
                key.rank[r] = 0;
            } else {
                key.group[r] = 1;
                key.rank[r] = rs.number(r, col);
            }
        }
        if (!textIds.empty()) {
            std::sort(textIds.begin(), textIds.end());
            textIds.erase(std::unique(textIds.begin(), textIds.end()), textIds.end());
            // One representative row per text id to read it back.
            std::vector<int> rowOf(size_t(textIds.back()) + 1, -1);
            for (int r = 0; r < n; ++r)
                if (key.group[r] == 2) rowOf[rs.textIndex(r, col)] = r;
            std::vector<qint64> order = textIds;
            // Texts are compared ignoring case first, and an exact comparison breaks ties, so "A"
            // and "a" get a fixed order.
            std::sort(order.begin(), order.end(), [&](qint64 a, qint64 b) {
                const int c = QAnyStringView::compare(rs.textView(rowOf[a], col), rs.textView(rowOf[b], col),
                                                      Qt::CaseInsensitive);
                if (c != 0) return c < 0;
                return rs.textView(rowOf[a], col) < rs.textView(rowOf[b], col);
            });
            // Equal texts under different ids (a column that no longer shares them) rank as one.
            std::vector<double> rankOf(rowOf.size(), 0);
            double rank = 0;
            for (size_t i = 0; i < order.size(); ++i) {
                // The rank rises only where the exact text changes. Texts "b", "a" and "A" are
                // ordered A, a, b and ranked 0, 1, 2.
                if (i > 0 && rs.textView(rowOf[order[i]], col) != rs.textView(rowOf[order[i - 1]], col))
                    ++rank;
                rankOf[order[i]] = rank;
            }
            for (int r = 0; r < n; ++r)
                if (key.group[r] == 2) key.rank[r] = rankOf[rs.textIndex(r, col)];
        }
        keys.push_back(std::move(key));
    }
    if (keys.empty()) return;
    // Stable sort, so records tied on every key keep their previous relative order.
    std::stable_sort(m_rows.begin(), m_rows.end(), [&keys](int a, int b) {
        for (const Key& k : keys) {
            int c;
            if (k.group[a] != k.group[b])
                c = k.group[a] < k.group[b] ? -1 : 1;
            else if (k.rank[a] != k.rank[b])
                c = k.rank[a] < k.rank[b] ? -1 : 1;
            else
                continue;
            // Descending flips the whole comparison, groups included, which puts texts before
            // numbers and null/blob last.
            return k.desc ? c > 0 : c < 0;
        }
        return false;
    });
}

// Linear scan; -1 means the record is filtered out or not loaded.
int RecordView::viewRowOf(int record) const {
    for (int i = 0; i < count(); ++i)
        if (m_rows[i] == record) return i;
    return -1;
}

} // namespace qvx
