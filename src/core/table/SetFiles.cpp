/*
 * Helpers for settings text made of "name=value" lines. settingsLines splits that text after
 * dropping CR characters and trailing empty lines. Every file writer encodes to windows-1251 with
 * CR LF line ends and writes through writeFileWhole, which either replaces the file whole or
 * leaves it as it was. comparisonText and settingsMatchFilter build on the same line splitting.
 */
#include "core/table/SetFiles.h"

#include "core/project/ProjectDb.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>

namespace qvx {

QPair<QString, QString> splitSettingLine(const QString& line) {
    const int eq = line.indexOf(QLatin1Char('='));
    // A line without "=" is all name with an empty value, and later "=" signs stay in the value:
    // "a=b=c" gives ("a", "b=c").
    if (eq < 0) return {line, QString()};
    return {line.left(eq), line.mid(eq + 1)};
}

QStringList settingsLines(const QString& settingsText) {
    QString text = settingsText;
    // CRs are dropped so CR LF and LF both split. Trailing empty lines are removed and inner ones
    // kept, so "x=1\r\n\r\n" gives ["x=1"].
    text.remove(QLatin1Char('\r'));
    QStringList lines = text.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray textFileBytes(const QString& text) {
    QString crlf = text;
    // CR LF is folded to LF first so existing CR LF pairs are not doubled.
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QStringEncoder encoder("windows-1251");
    return encoder.encode(crlf);
}

QByteArray setFileBytes(const QString& settingsText) {
    QString text;
    for (const QString& line : settingsLines(settingsText))
        text += line + QStringLiteral("\r\n");
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

bool writeFileWhole(const QString& path, const QByteArray& bytes) {
    // The parent folder is created first; if that fails, open() fails and false is returned.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // A short write cancels the save file, so an existing file is left as it was.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString comparisonText(const QStringList& settingsTexts) {
    QStringList names;
    QList<QStringList> values;
    for (const QString& settings : settingsTexts) {
        for (const QString& line : settingsLines(settings)) {
            const auto [name, value] = splitSettingLine(line);
            // Lookups are linear, and a value already listed for a name is skipped. Inputs "a=1"
            // and "a=2\na=1" give "a=1;2".
            const qsizetype at = names.indexOf(name);
            if (at < 0) {
                names.append(name);
                values.append({value});
            } else if (!values[at].contains(value)) {
                values[at].append(value);
            }
        }
    }
    QString text;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i) text += QLatin1Char('\n');
        text += names[i] + QLatin1Char('=') + values[i].join(QLatin1Char(';'));
    }
    return text;
}

bool groupingNumber(const QString& value, double* number) {
    bool ok = false;
    const double n = value.trimmed().toDouble(&ok);
    // Surrounding spaces are trimmed. The sentinel value is rejected even though it parses as a
    // number.
    if (!ok || n == -1234567890.0) return false;
    if (number) *number = n;
    return true;
}

QList<QPair<QString, QString>> settingsMatchFilter(const QString& settingsText, const QStringList& fields) {
    QList<QPair<QString, QString>> filters;
    for (const QString& line : settingsLines(settingsText)) {
        const auto [name, value] = splitSettingLine(line);
        // Only numeric values group records, so text inputs never become filters.
        if (!groupingNumber(value)) continue;
        const QString column = SafeFieldName(QStringLiteral("Var_") + name);
        if (!fields.contains(column)) continue;
        QString quoted = value;
        // Single quotes are doubled inside the quoted value; value 1.5 gives the filter "='1.5'".
        quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
        filters.append({column, QStringLiteral("='") + quoted + QLatin1Char('\'')});
    }
    return filters;
}

} // namespace qvx
