/*
 * Builds the file names the browser windows write: a timestamp stamp, a record stem joined from
 * seven texts, and a path with its extension replaced.
 */
#include "core/table/ExportNames.h"

#include "core/project/ProjectPaths.h"

#include <QFileInfo>

namespace qvx {

QString GetDataFileName(const QDateTime& when) {
    return when.toString(QStringLiteral("dd.MM.yyyy_hh-mm-ss"));
}

QString recordFileStem(const QString& id, const QString& name, const QString& symbol, const QString& period,
                       const QString& model, const QString& dateFrom, const QString& dateTo) {
    const QChar u = QLatin1Char('_');
    return safeFileName(id + u + name + u + symbol + u + period + u + model + u + dateFrom +
                        QLatin1Char('-') + dateTo);
}

QString withExtension(const QString& path, const QString& extension) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // The stem is cut from the full path, so the directory stays. dot > 0 treats a leading dot as
    // part of the name: "a.txt" becomes "a.set", but ".set" becomes ".set.set".
    const QString stem = dot > 0 ? path.left(path.size() - (name.size() - dot)) : path;
    return stem + extension;
}

} // namespace qvx
