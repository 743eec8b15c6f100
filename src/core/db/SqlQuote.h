#pragma once
// The one place where values and names are turned into SQL text.

#include <QString>

namespace qvx {

// 'text' with every inner single quote doubled.
inline QString quoteLiteral(const QString& value) {
    QString out;
    out.reserve(value.size() + 2);
    out += QLatin1Char('\'');
    for (QChar c : value) {
        if (c == QLatin1Char('\'')) out += QLatin1Char('\'');
        out += c;
    }
    out += QLatin1Char('\'');
    return out;
}

// "name" with every inner double quote doubled: an identifier, whatever it holds.
inline QString quoteIdent(const QString& name) {
    QString out = name;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

} // namespace qvx
