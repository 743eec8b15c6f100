/*
 * Stores and restores a grid's column layout as one section of an ini-format file through
 * QSettings. Saving clears the section, then writes the row height and an indexed Columns array.
 * Loading resets the output, reads the same keys back with defaults for missing ones, and drops
 * entries without a field name. The two functions share only the key names, so renaming a key in
 * one needs the same change in the other.
 */
#include "core/table/GridLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace qvx {

bool saveGridLayout(const QString& file, const QString& section, const GridLayoutData& layout) {
    // The folder is created first so that QSettings can write a file whose path does not exist
    // yet.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(section);
    // Removing the empty key inside the group clears the whole section, so columns of a longer
    // earlier layout do not linger.
    ini.remove(QString());
    ini.setValue(QStringLiteral("RowHeight"), layout.rowHeight);
    ini.beginWriteArray(QStringLiteral("Columns"), int(layout.columns.size()));
    for (int i = 0; i < layout.columns.size(); ++i) {
        const GridColumnLayout& c = layout.columns[i];
        ini.setArrayIndex(i);
        ini.setValue(QStringLiteral("Field"), c.field);
        ini.setValue(QStringLiteral("Position"), c.position);
        ini.setValue(QStringLiteral("Width"), c.width);
        ini.setValue(QStringLiteral("Visible"), c.visible);
        ini.setValue(QStringLiteral("SortMarker"), c.sortMarker);
        ini.setValue(QStringLiteral("SortIndex"), c.sortIndex);
    }
    ini.endArray();
    ini.endGroup();
    // Flushing here lets status() report a failed write before the function returns.
    ini.sync();
    return ini.status() == QSettings::NoError;
}

bool loadGridLayout(const QString& file, const QString& section, GridLayoutData& layout) {
    if (!QFileInfo::exists(file)) return false;
    QSettings ini(file, QSettings::IniFormat);
    // A missing section returns false before the output is touched, so the caller's layout keeps
    // its old contents.
    if (!ini.childGroups().contains(section)) return false;
    ini.beginGroup(section);
    // Reset first, so that keys absent from the file fall back to the struct's defaults.
    layout = GridLayoutData{};
    layout.rowHeight = ini.value(QStringLiteral("RowHeight"), 0).toInt();
    const int n = ini.beginReadArray(QStringLiteral("Columns"));
    for (int i = 0; i < n; ++i) {
        ini.setArrayIndex(i);
        GridColumnLayout c;
        c.field = ini.value(QStringLiteral("Field")).toString();
        // Position defaults to the array index, so entries lacking it keep their order in the
        // file.
        c.position = ini.value(QStringLiteral("Position"), i).toInt();
        c.width = ini.value(QStringLiteral("Width"), 0).toInt();
        c.visible = ini.value(QStringLiteral("Visible"), true).toBool();
        c.sortMarker = ini.value(QStringLiteral("SortMarker"), 0).toInt();
        c.sortIndex = ini.value(QStringLiteral("SortIndex"), 0).toInt();
        // Entries without a Field are dropped, so the loaded list can be shorter than the stored
        // array.
        if (!c.field.isEmpty()) layout.columns.append(c);
    }
    ini.endArray();
    ini.endGroup();
    return true;
}

} // namespace qvx
