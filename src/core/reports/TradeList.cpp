#include "core/reports/TradeList.h"

#include "core/reports/ReportPage.h"

#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace qvx {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kNamedRows = 5;  // rows named per problem in the summary
constexpr int kColumns = 10;   // #, time, type, order, size, price, S/L, T/P, profit, balance
constexpr int kRowBytes = 300; // less than a row of the list takes in a page (about 340 bytes)

// The time label (second header cell) of each terminal language whose page has been seen.
const struct {
    const char* label;
    const char* language;
} kTimeLabels[] = {
    {"Time", "english"},   {"Время", "russian"}, {"Heure", "french"},
    {"Tiempo", "spanish"}, {"Zaman", "turkish"},
};

bool isSpaceByte(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

using Text = std::string_view;

// The powers of ten up to the 15 digits of a plain decimal read directly, all exact in a double.
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

bool parseNumber(Text text, double& value) {
    const char* b = text.data();
    const char* e = b + text.size();
    if (b < e && *b == '+') ++b;
    if (b == e) return false;
    // The terminal writes plain decimals ("-397.48"). Such a number of at most 15 digits is the
    // integer of its digits over a power of ten, both exact in a double, so the one rounded division
    // gives what from_chars gives, at a fraction of its cost; anything else goes to from_chars.
    const char* p = b;
    const bool negative = *p == '-';
    p += negative;
    std::uint64_t digits = 0;
    int count = 0, decimals = 0;
    bool point = false;
    for (; p < e; ++p) {
        if (*p >= '0' && *p <= '9') {
            digits = digits * 10 + std::uint64_t(*p - '0');
            ++count;
            decimals += point;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (p == e && count > 0 && count <= 15) {
        value = double(digits) / kPowersOfTen[decimals]; // decimals <= count
        if (negative) value = -value;
        return true;
    }
    const auto [ptr, ec] = std::from_chars(b, e, value);
    return ec == std::errc() && ptr == e && std::isfinite(value);
}

bool parseInteger(Text text, qint64& value) {
    const char* b = text.data();
    const char* e = b + text.size();
    if (b == e) return false;
    const auto [ptr, ec] = std::from_chars(b, e, value);
    return ec == std::errc() && ptr == e;
}

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Eight bytes at a time, for the tags and texts of the list, which are mostly a few dozen bytes
// long: where a call to memchr costs more than the search.
constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;

// Whether a byte of `word` is zero.
bool hasZeroByte(std::uint64_t word) {
    return ((word - kEveryByte) & ~word & (kEveryByte << 7)) != 0;
}

std::uint64_t eightBytes(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The first `c` in [p, end), or nullptr.
const char* findByte(const char* p, const char* end, char c) {
    const std::uint64_t pattern = kEveryByte * uchar(c);
    while (end - p >= 8 && !hasZeroByte(eightBytes(p) ^ pattern))
        p += 8;
    for (; p < end; ++p)
        if (*p == c) return p;
    return nullptr;
}

// The first "c" or "C" in [p, end), or end.
const char* findC(const char* p, const char* end) {
    const std::uint64_t pattern = kEveryByte * uchar('c');
    while (end - p >= 8 && !hasZeroByte((eightBytes(p) | kEveryByte * 0x20) ^ pattern))
        p += 8;
    while (p < end && (*p | 0x20) != 'c')
        ++p;
    return p;
}

// The COLSPAN value of a cell tag, 1 without one.
int colspanOf(const char* tagBegin, const char* tagEnd) {
    static const char kName[] = "colspan";
    for (const char* p = findC(tagBegin, tagEnd); p + 7 <= tagEnd; p = findC(p + 1, tagEnd)) {
        int k = 1;
        while (k < 7 && lower(p[k]) == kName[k])
            ++k;
        if (k < 7) continue;
        p += 7;
        while (p < tagEnd && (isSpaceByte(*p) || *p == '=' || *p == '"' || *p == '\''))
            ++p;
        int n = 0;
        while (p < tagEnd && *p >= '0' && *p <= '9' && n < 100)
            n = n * 10 + (*p++ - '0');
        return qBound(1, n, kColumns);
    }
    return 1;
}

// Appends page text to a cell: the common entities decoded, white space collapsed (the leading and
// trailing space of the cell dropped when the row is read).
void appendText(std::string& out, const char* p, const char* end) {
    while (p < end) {
        // The run of plain characters up to the next space or entity goes in at once.
        const char* run = p;
        while (run < end && *run != '&' && !isSpaceByte(*run))
            ++run;
        out.append(p, size_t(run - p));
        p = run;
        if (p >= end) break;
        if (isSpaceByte(*p)) {
            if (!out.empty() && out.back() != ' ') out += ' ';
            ++p;
            continue;
        }
        const char* semi = p + 1;
        while (semi < end && semi - p < 10 && *semi != ';')
            ++semi;
        char decoded = '&';
        if (semi < end && *semi == ';') {
            const Text name(p + 1, size_t(semi - p - 1));
            if (name == "nbsp")
                decoded = ' ';
            else if (name == "amp")
                decoded = '&';
            else if (name == "lt")
                decoded = '<';
            else if (name == "gt")
                decoded = '>';
            else if (name == "quot")
                decoded = '"';
            else
                semi = p; // not one of ours: the "&" stays as it is
        } else {
            semi = p;
        }
        if (decoded == ' ') {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += decoded;
        }
        p = semi + 1;
    }
}

Text trimmed(const std::string& s) {
    Text t(s);
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    return t;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d) {
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + qint64(doe) - 719468;
}

} // namespace

bool TradeRow::changesBalance() const {
    return !std::isnan(balance);
}

bool parseTradeTime(const char* begin, const char* end, qint64& time) {
    // YYYY.MM.DD HH:MM with optional :SS; "-" or "/" between the date parts are taken too.
    auto digits = [](const char*& p, const char* e, int count, int& value) {
        value = 0;
        for (int i = 0; i < count; ++i, ++p) {
            if (p >= e || *p < '0' || *p > '9') return false;
            value = value * 10 + (*p - '0');
        }
        return true;
    };
    auto sep = [](const char*& p, const char* e, char one, char other, char third) {
        if (p >= e || (*p != one && *p != other && *p != third)) return false;
        ++p;
        return true;
    };
    const char* p = begin;
    int y, mo, d, h, mi, s = 0;
    if (!digits(p, end, 4, y) || !sep(p, end, '.', '-', '/') || !digits(p, end, 2, mo) ||
        !sep(p, end, '.', '-', '/') || !digits(p, end, 2, d) || !sep(p, end, ' ', 'T', 'T') ||
        !digits(p, end, 2, h) || !sep(p, end, ':', ':', ':') || !digits(p, end, 2, mi))
        return false;
    if (p < end && (!sep(p, end, ':', ':', ':') || !digits(p, end, 2, s))) return false;
    if (p != end || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return false;
    time = daysFromCivil(y, unsigned(mo), unsigned(d)) * 86400 + h * 3600 + mi * 60 + s;
    return true;
}

TradeClock tradeClockOf(qint64 time) {
    // The inverse of daysFromCivil.
    const qint64 days = (time >= 0 ? time : time - 86399) / 86400;
    const qint64 secs = time - days * 86400;
    const qint64 z = days + 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const qint64 y = qint64(yoe) + era * 400 + (m <= 2);
    return {y, m, d, int(secs / 3600), int(secs % 3600 / 60)};
}

int writeTradeTime(qint64 time, char* out) {
    const TradeClock c = tradeClockOf(time);
    if (c.year < 0 || c.year > 9999)
        return std::snprintf(out, kTradeTimeBufferSize, "%04lld-%02u-%02u %02d:%02d",
                             static_cast<long long>(c.year), c.month, c.day, c.hour, c.minute);
    // Written digit by digit: the import stores one such text per trade row.
    auto two = [](char* p, unsigned v) {
        p[0] = char('0' + v / 10);
        p[1] = char('0' + v % 10);
    };
    two(out, unsigned(c.year / 100));
    two(out + 2, unsigned(c.year % 100));
    out[4] = '-';
    two(out + 5, c.month);
    out[7] = '-';
    two(out + 8, c.day);
    out[10] = ' ';
    two(out + 11, unsigned(c.hour));
    out[13] = ':';
    two(out + 14, unsigned(c.minute));
    return 16;
}

QString tradeTimeText(qint64 time) {
    char text[kTradeTimeBufferSize];
    return QString::fromLatin1(text, writeTradeTime(time, text));
}

QStringList TradeList::problems() const {
    QStringList lines;
    auto numbers = [](const QList<int>& rows, int total) {
        QStringList parts;
        for (int n : rows)
            parts.append(QString::number(n));
        QString text = parts.join(QStringLiteral(", "));
        if (total > rows.size()) text += QStringLiteral(", ...");
        return text;
    };
    if (!found) return lines;
    if (language.isEmpty())
        lines.append(
            QStringLiteral("trade list: header labels of a language not known, columns read by position"));
    if (rowsMissingCells > 0)
        lines.append(
            QStringLiteral("trade list: %1 rows with missing cells stored with those cells empty (rows %2)")
                .arg(rowsMissingCells)
                .arg(numbers(missingCellRows, rowsMissingCells)));
    if (rowsUnreadable > 0)
        lines.append(
            QStringLiteral("trade list: %1 rows without a readable time not stored").arg(rowsUnreadable));
    if (!unknownTypes.isEmpty()) {
        QStringList words;
        int total = 0;
        for (auto it = unknownTypes.cbegin(); it != unknownTypes.cend(); ++it) {
            words.append(QStringLiteral("\"%1\" (%2)").arg(it.key()).arg(it.value()));
            total += it.value();
        }
        lines.append(QStringLiteral("trade list: %1 rows with type words not in the type-word table: %2")
                         .arg(total)
                         .arg(words.join(QStringLiteral(", "))));
    }
    if (balanceMismatches > 0)
        lines.append(QStringLiteral("trade list: %1 balances that do not add up (rows %2)")
                         .arg(balanceMismatches)
                         .arg(numbers(mismatchRows, balanceMismatches)));
    if (cutOff)
        lines.append(
            QStringLiteral("trade list: the page ends inside the list; %1 rows read").arg(rows.size()));
    return lines;
}

TradeList readTradeList(const QByteArray& page, const TradeTypeWords& words) {
    TradeList list;
    QByteArray encoding; // found when first needed: most lists are ASCII throughout
    auto decode = [&](Text bytes) {
        const QByteArray raw = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
        for (char c : bytes)
            if (uchar(c) >= 0x80) {
                if (encoding.isEmpty()) encoding = detectPageEncoding(page);
                return decodePage(raw, encoding);
            }
        return QString::fromLatin1(raw);
    };

    qsizetype from = indexOfAsciiCaseless(page, "<body");
    if (from < 0) from = 0;
    if (const qsizetype img = indexOfAsciiCaseless(page, "<img", from); img >= 0) from = img;

    // The cells of the current row: text buffers kept between rows, `count` of them in use; a cell
    // spanning columns is followed by empty ones.
    std::vector<std::string> cells(kColumns + 2);
    int count = 0, textCell = -1;
    bool inRow = false, inCell = false;
    std::vector<Text> texts;
    // Cell bytes -> kind and stored word, so each distinct word is decoded and looked up once; a
    // list holds a dozen.
    struct TypeWord {
        std::string cell;
        TradeKind kind;
        QString type;
    };
    std::vector<TypeWord> kinds;
    bool started = false, ended = false;
    double lastBalance = kNaN;

    const char* p = page.constData() + from;
    const char* const end = page.constData() + page.size();

    auto finishRow = [&] {
        inRow = inCell = false;
        texts.clear();
        for (int i = 0; i < count; ++i)
            texts.push_back(trimmed(cells[size_t(i)]));
        qint64 time = 0;
        const bool timed =
            texts.size() >= 2 && parseTradeTime(texts[1].data(), texts[1].data() + texts[1].size(), time);
        if (!timed) {
            if (!started) {
                // A header row of a known language marks a list even when no trade row follows (a
                // test without trades); in other languages the trade rows alone mark it.
                if (texts.size() >= 9) {
                    const QString second = decode(texts[1]);
                    for (const auto& l : kTimeLabels)
                        if (second.compare(QString::fromUtf8(l.label), Qt::CaseInsensitive) == 0) {
                            list.language = QString::fromUtf8(l.language);
                            list.found = true;
                        }
                }
                return;
            }
            // Inside the list: a row that starts like a trade row (a number) but has no time.
            qint64 n = 0;
            if (!texts.empty() && parseInteger(texts[0], n)) ++list.rowsUnreadable;
            return;
        }
        if (!started) list.rows.reserve(size_t(end - p) / kRowBytes); // one allocation for most lists
        started = true;
        list.found = true;

        TradeRow& row = list.rows.emplace_back();
        row.time = time;
        bool missing = texts.size() < 9;
        qint64 seq = 0;
        if (parseInteger(texts[0], seq) && seq > 0 && seq <= std::numeric_limits<int>::max()) {
            row.seq = int(seq);
        } else {
            row.seq = list.rows.size() == 1 ? 1 : list.rows[list.rows.size() - 2].seq + 1;
            missing = true;
        }
        if (texts.size() > 2 && !texts[2].empty()) {
            auto it = std::find_if(kinds.begin(), kinds.end(),
                                   [&](const TypeWord& k) { return k.cell == texts[2]; });
            if (it == kinds.end()) {
                const QString word = decode(texts[2]);
                const TradeKind kind = words.kindOf(word);
                kinds.push_back({std::string(texts[2]), kind,
                                 kind == TradeKind::Unknown ? word.simplified() : tradeKindWord(kind)});
                it = kinds.end() - 1;
            }
            row.kind = it->kind;
            row.type = it->type;
            if (row.kind == TradeKind::Unknown) ++list.unknownTypes[row.type];
        } else {
            missing = true;
        }
        if (texts.size() > 3 && !parseInteger(texts[3], row.order)) missing = true;
        double* numbers[] = {&row.size, &row.price, &row.sl, &row.tp};
        for (int i = 0; i < 4; ++i) {
            *numbers[i] = kNaN;
            const size_t c = size_t(4 + i);
            if (c < texts.size() && !parseNumber(texts[c], *numbers[i])) {
                *numbers[i] = kNaN;
                missing = true;
            }
        }
        row.profit = row.balance = kNaN;
        const bool noResult = texts.size() >= 10 && texts[8].empty() && texts[9].empty();
        if (!noResult) {
            // A balance without its profit still moves the curve; a profit alone cannot.
            const bool profit = texts.size() > 8 && parseNumber(texts[8], row.profit);
            const bool balance = texts.size() > 9 && parseNumber(texts[9], row.balance);
            if (!profit) row.profit = kNaN;
            if (!balance) row.balance = kNaN;
            missing = missing || !profit || !balance;
        }
        if (missing) {
            if (list.missingCellRows.size() < kNamedRows) list.missingCellRows.append(row.seq);
            ++list.rowsMissingCells;
        }
        if (!std::isnan(row.balance)) {
            if (!std::isnan(lastBalance) && !std::isnan(row.profit) &&
                std::abs(lastBalance + row.profit - row.balance) > 0.015 + std::abs(row.balance) * 1e-9) {
                ++list.balanceMismatches;
                if (list.mismatchRows.size() < kNamedRows) list.mismatchRows.append(row.seq);
            }
            lastBalance = row.balance;
        }
    };

    // One pass over the tags: text goes into the open cell, <tr> and </tr> bound rows, <td> opens
    // a cell, </table> after the first trade row ends the list; any other tag (<font>, <b>, <br>)
    // is passed over with its text kept.
    while (p < end && !ended) {
        const char* lt = findByte(p, end, '<');
        const char* textEnd = lt ? lt : end;
        if (inCell) appendText(cells[size_t(textCell)], p, textEnd);
        if (!lt) break;
        const char* name = lt + 1;
        const bool closing = name < end && *name == '/';
        if (closing) ++name;
        const char* nameEnd = name;
        while (nameEnd < end && ((*nameEnd | 0x20) >= 'a' && (*nameEnd | 0x20) <= 'z'))
            ++nameEnd;
        if (nameEnd == name) { // "<" followed by no tag name: text
            if (inCell) appendText(cells[size_t(textCell)], lt, lt + 1);
            p = lt + 1;
            continue;
        }
        const char* gt = findByte(nameEnd, end, '>');
        const char* tagEnd = gt ? gt : end;
        const size_t length = size_t(nameEnd - name);
        auto is = [&](const char* tag) {
            if (std::strlen(tag) != length) return false;
            for (size_t i = 0; i < length; ++i)
                if (lower(name[i]) != tag[i]) return false;
            return true;
        };
        if (lower(*name) != 't') { // every tag that matters starts with "t"
        } else if (is("tr")) {
            if (inRow) finishRow();
            if (!closing) {
                inRow = true;
                count = 0;
            }
        } else if (is("td") || is("th")) {
            if (closing) {
                inCell = false;
            } else {
                if (!inRow) {
                    inRow = true;
                    count = 0;
                }
                // The text goes to the first column of a span; the others stay empty.
                const int span = colspanOf(nameEnd, tagEnd);
                textCell = count < int(cells.size()) ? count : -1;
                for (int k = 0; k < span && count < int(cells.size()); ++k)
                    cells[size_t(count++)].clear();
                inCell = textCell >= 0;
            }
        } else if (is("table") && closing) {
            if (inRow) finishRow();
            if (started) ended = true;
        }
        p = gt ? gt + 1 : end;
    }
    if (inRow && !ended) finishRow(); // the page ends inside a row
    list.cutOff = started && !ended;
    return list;
}

} // namespace qvx
