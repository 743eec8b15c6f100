/*
 * Keeps each browser grid's per-column filter text, sort marker and sort index in three sections
 * of the project's ini table, and converts that state to and from tagged filter-file lines.
 * saveFilterState deletes the prefix's sections and then writes only non-default values through a
 * SettingsBatch. loadFilterState reads the three sections back per field and fills in defaults.
 * Filter files are written through filterFileLines and writeFilterFile. mergeFilterFile reads them
 * back with parseFilterFileLine and writes every value, exactly as given, into the same sections.
 */
#include "core/table/FilterState.h"

#include "core/base/DbErrors.h"
#include "core/db/SqlQuote.h"
#include "core/db/Sqlite.h"
#include "core/settings/SettingsStore.h"
#include "core/table/SetFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

namespace qvx {

namespace {

const QString kFieldTag = QStringLiteral("Field:");
const QString kFilterTag = QStringLiteral(";Filter:");
const QString kMarkerTag = QStringLiteral(";SortMarker:");
const QString kIndexTag = QStringLiteral(";SortIndex:");

// The text between two tags (each at its first place); empty when either is missing.
QString between(const QString& line, const QString& from, const QString& to) {
    const qsizetype a = line.indexOf(from);
    if (a < 0) return QString();
    const qsizetype start = a + from.size();
    if (to.isEmpty()) return line.mid(start);
    // `to` is searched from the start of the line, not after `from`. A line lacking ";SortMarker:"
    // therefore yields an empty filter even when ";Filter:" is present.
    const qsizetype b = line.indexOf(to);
    if (b < start) return QString();
    return line.mid(start, b - start);
}

int wholeNumber(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // Blank text, non-numbers and values beyond int range all make toInt fail and read as 0.
    return ok ? n : 0;
}

} // namespace

FilterSections FilterSections::forPrefix(const QString& prefix) {
    // The prefix "STR" gives the sections FilterSTR, SortMarkerSTR and SortIndexSTR.
    return {QStringLiteral("Filter") + prefix, QStringLiteral("SortMarker") + prefix,
            QStringLiteral("SortIndex") + prefix};
}

QStringList filterFileLines(const QList<ColumnFilterState>& states) {
    QStringList lines;
    for (const ColumnFilterState& s : states)
        lines.append(kFieldTag + s.field + kFilterTag + s.filter + kMarkerTag +
                     QString::number(s.sortMarker) + kIndexTag + QString::number(s.sortIndex));
    return lines;
}

FilterFileLine parseFilterFileLine(const QString& line) {
    return {between(line, kFieldTag, kFilterTag), between(line, kFilterTag, kMarkerTag),
            between(line, kMarkerTag, kIndexTag), between(line, kIndexTag, QString())};
}

void saveFilterState(const QString& projectFile, const QString& prefix,
                     const QList<ColumnFilterState>& states) {
    // Nothing is deleted or written when the project file does not exist.
    if (!QFileInfo(projectFile).isFile()) return;
    const FilterSections s = FilterSections::forPrefix(prefix);
    try {
        // The delete runs on its own connection before the batch. A failure is only reported, and
        // the new rows are then written on top of whatever remains.
        SqliteDb db(projectFile);
        db.exec(QStringLiteral("Delete from ini WHERE Section=") + quoteLiteral(s.filter) +
                QStringLiteral(" or Section=") + quoteLiteral(s.marker) + QStringLiteral(" or Section=") +
                quoteLiteral(s.index));
    } catch (const SqlError& e) {
        reportDbError(QStringLiteral("%1: %2").arg(projectFile, e.message()));
    }
    SettingsBatch batch(projectFile, QStringLiteral("ini"));
    for (const ColumnFilterState& c : states) {
        if (!c.filter.isEmpty()) batch.write(s.filter, c.field, c.filter);
        // Markers other than 1 and 2, and index 0, are defaults and are not stored;
        // loadFilterState gives them back as defaults.
        if (c.sortMarker == SortAscending || c.sortMarker == SortDescending)
            batch.write(s.marker, c.field, QString::number(c.sortMarker));
        if (c.sortIndex != 0) batch.write(s.index, c.field, QString::number(c.sortIndex));
    }
    batch.commit();
}

QList<ColumnFilterState> loadFilterState(const QString& projectFile, const QString& prefix,
                                         const QStringList& fields) {
    const FilterSections s = FilterSections::forPrefix(prefix);
    auto read = [&](const QString& section) {
        QHash<QString, QString> rows;
        // Rows with a repeated key overwrite the earlier ones, so the last value read wins.
        for (const auto& [sub, value] : ReadSection(projectFile, QStringLiteral("ini"), section))
            rows.insert(sub, value);
        return rows;
    };
    const QHash<QString, QString> filters = read(s.filter);
    const QHash<QString, QString> markers = read(s.marker);
    const QHash<QString, QString> indexes = read(s.index);
    QList<ColumnFilterState> states;
    for (const QString& f : fields) {
        ColumnFilterState c;
        c.field = f;
        c.filter = filters.value(f);
        const int marker = wholeNumber(markers.value(f));
        // Any stored marker other than ascending or descending loads as SortNone.
        c.sortMarker = marker == SortAscending || marker == SortDescending ? marker : SortNone;
        c.sortIndex = wholeNumber(indexes.value(f));
        states.append(c);
    }
    return states;
}

bool writeFilterFile(const QString& path, const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return writeFileWhole(path, textFileBytes(text));
}

bool mergeFilterFile(const QString& path, const QString& projectFile, const QString& prefix) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    QStringDecoder decoder("windows-1251");
    // The bytes are decoded as windows-1251, and CRs are removed so that CR LF and LF files split
    // into the same lines.
    QString text = decoder.decode(file.readAll());
    text.remove(QLatin1Char('\r'));
    const FilterSections s = FilterSections::forPrefix(prefix);
    SettingsBatch batch(projectFile, QStringLiteral("ini"));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // Blank lines are skipped. Any other line writes all three rows, so missing tags store
        // empty texts, and fields the grid does not show are stored too.
        if (line.isEmpty()) continue;
        const FilterFileLine l = parseFilterFileLine(line);
        // Fields the file does not mention keep their stored rows, which is why this merges rather
        // than replaces.
        batch.write(s.filter, l.field, l.filter);
        batch.write(s.marker, l.field, l.marker);
        batch.write(s.index, l.field, l.index);
    }
    // The result is whatever the batch commit reports.
    return batch.commit();
}

} // namespace qvx
