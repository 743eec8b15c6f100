/*
 * Makes checkable list lines whose text puts a path's last name first, while the full path stays
 * in a private item role so that pathOf can return it unchanged.
 */
#include "ui/terminal/PathLines.h"

#include <QListWidget>

namespace qvx {

namespace {

constexpr int kPathRole = Qt::UserRole + 1;

} // namespace

QString nameFirst(const QString& path) {
    QString trimmed = path;
    // Trailing separators are dropped first so that a folder path names its own folder. For
    // example, "C:/a/Files/" trims to "C:/a/Files"; the last "/" is at index 4, which gives
    // "Files" and "C:/a/". The size > 1 test keeps a lone "/" whole.
    while (trimmed.size() > 1 && (trimmed.endsWith(QLatin1Char('/')) || trimmed.endsWith(QLatin1Char('\\'))))
        trimmed.chop(1);
    const int cut =
        int(std::max(trimmed.lastIndexOf(QLatin1Char('/')), trimmed.lastIndexOf(QLatin1Char('\\'))));
    if (cut < 0 || cut == trimmed.size() - 1) return path;
    const QString name = trimmed.mid(cut + 1);
    const QString rest = trimmed.left(cut + 1);
    return name + QStringLiteral("   \u2014   ") + rest;
}

QListWidgetItem* addPathLine(QListWidget* list, const QString& path, bool checked) {
    auto* item = new QListWidgetItem(nameFirst(path), list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    item->setData(kPathRole, path);
    item->setToolTip(path);
    return item;
}

QString pathOf(const QListWidgetItem* item) {
    // Lines built without the role, such as plain check lines, fall back to their text.
    const QVariant path = item->data(kPathRole);
    return path.isValid() ? path.toString() : item->text();
}

} // namespace qvx
