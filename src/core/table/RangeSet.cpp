/*
 * Builds an optimization preset from the settings texts of chosen records, and reads such presets
 * back. buildRangeSet takes input names and their order from a reference text and collects every
 * chosen record's value per input. It classifies each input as boolean, integer, double or text
 * from all of those values. For each non-text input with two or more distinct values, fillRange
 * computes start, step, stop and count. RangeSet serializes as name=value lines plus F/1/2/3 range
 * lines in windows-1251. rangeRecords picks which rows feed the build, and readSetFile splits keys
 * at their last comma to rebuild per-input fields.
 */
#include "core/table/RangeSet.h"

#include "core/table/RecordSet.h"
#include "core/table/SetFiles.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace qvx {

namespace {

bool isBoolText(const QString& v) {
    return v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
           v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
}

bool isIntegerText(const QString& v) {
    // An optional leading sign is skipped; a lone sign or an empty text fails at the next check.
    int i = (v.startsWith(QLatin1Char('-')) || v.startsWith(QLatin1Char('+'))) ? 1 : 0;
    if (i >= v.size()) return false;
    for (; i < v.size(); ++i)
        if (!v[i].isDigit()) return false;
    return true;
}

// Decimals a value needs on the terminal's 8-decimal grid.
int decimalsOf(double v) {
    // Trailing zeros of the 8-decimal form are dropped one by one: 0.25 gives "0.25000000", six
    // zeros go, and the result is 2; 3.0 gives 0.
    QString s = QString::number(v, 'f', 8);
    int d = 8;
    while (d > 0 && s.endsWith(QLatin1Char('0'))) {
        s.chop(1);
        --d;
    }
    return d;
}

QString formatValue(InputKind kind, double v) {
    switch (kind) {
    case InputKind::Double:
        return QString::number(v, 'f', 8);
    case InputKind::Integer:
    case InputKind::Boolean:
        // Below 9e15 a double still holds whole numbers exactly, so rounding to qint64 prints
        // plainly; larger values fall back to fixed notation with no decimals.
        return std::fabs(v) < 9.0e15 ? QString::number(qint64(std::llround(v))) : QString::number(v, 'f', 0);
    case InputKind::Text:
        break;
    }
    return QString();
}

double numberOf(InputKind kind, const QString& text) {
    if (kind == InputKind::Boolean)
        return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ? 1 : 0;
    return parseNumber(QStringView(text).trimmed());
}

// Start, step and stop over distinct sorted values (at least two). Values are placed on the
// decimal grid they were written on, so 0.1 and 0.3 give the step 0.1 and not a binary remainder.
void fillRange(InputRange& r, const std::vector<double>& values, int maxSteps) {
    int decimals = 0;
    for (double v : values)
        decimals = std::max(decimals, decimalsOf(v));
    const double scale = std::pow(10.0, decimals);
    const double lo = values.front(), hi = values.back();
    double step = 0;
    // Exact mode needs every scaled value below 9e15, so llround gives exact whole numbers;
    // otherwise the step is the raw smallest gap in doubles.
    const bool exact = std::max(std::fabs(lo), std::fabs(hi)) * scale < 9.0e15;
    double smallestGap = hi - lo;
    for (size_t i = 1; i < values.size(); ++i)
        smallestGap = std::min(smallestGap, values[i] - values[i - 1]);
    if (exact) {
        const qint64 base = std::llround(lo * scale);
        qint64 g = 0, smallest = 0;
        qint64 previous = base;
        for (size_t i = 1; i < values.size(); ++i) {
            const qint64 s = std::llround(values[i] * scale);
            // Trace for {0.1, 0.3, 0.5}: one decimal, scale 10, scaled values 1, 3, 5, base 1,
            // differences 2 and 4, gcd 2, smallest gap 2.
            g = std::gcd(g, s - base);
            smallest = i == 1 ? s - previous : std::min(smallest, s - previous);
            previous = s;
        }
        const qint64 span = std::llround(hi * scale) - base;
        // The gcd wins when span/gcd fits maxSteps. Example {0, 3, 5, 100}: gcd 1 needs 100 steps,
        // more than 50, so the smallest gap 2 is used.
        const qint64 chosen = (g > 0 && span / g <= maxSteps) ? g : smallest;
        step = double(chosen) / scale;
        // The count is span/step + 1: 4/2+1 = 3 for the first trace and 100/2+1 = 51 for the
        // second; a zero step gives 1.
        r.count = chosen > 0 ? span / chosen + 1 : 1;
    } else {
        step = smallestGap;
        // The 1e-9 term keeps a quotient that lands just below a whole number from losing a step.
        // The cap keeps the qint64 conversion in range.
        const double count = step > 0 ? std::floor((hi - lo) / step + 1e-9) + 1 : 1;
        r.count = count < 9.0e15 ? qint64(count) : qint64(9.0e15);
    }
    // optimize is set only here, so varying() counts exactly the inputs that had at least two
    // distinct values.
    r.optimize = true;
    r.start = formatValue(r.kind, lo);
    r.step = formatValue(r.kind, step);
    r.stop = formatValue(r.kind, hi);
}

} // namespace

int RangeSet::varying() const {
    return int(std::count_if(inputs.cbegin(), inputs.cend(), [](const InputRange& r) { return r.optimize; }));
}

double RangeSet::passes() const {
    double n = 1;
    for (const InputRange& r : inputs)
        if (r.optimize) n *= double(r.count);
    return n;
}

QString RangeSet::text() const {
    QString t;
    for (const InputRange& r : inputs) {
        t += r.name + QLatin1Char('=') + r.value + QStringLiteral("\r\n");
        // Text inputs get only their value line, with no range lines.
        if (r.kind == InputKind::Text) continue;
        t += r.name + QStringLiteral(",F=") + (r.optimize ? QLatin1Char('1') : QLatin1Char('0')) +
             QStringLiteral("\r\n");
        t += r.name + QStringLiteral(",1=") + r.start + QStringLiteral("\r\n");
        t += r.name + QStringLiteral(",2=") + r.step + QStringLiteral("\r\n");
        t += r.name + QStringLiteral(",3=") + r.stop + QStringLiteral("\r\n");
    }
    return t;
}

QByteArray RangeSet::bytes() const {
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text());
}

RangeSet buildRangeSet(const QString& reference, const QStringList& chosen, const RangeSetOptions& options) {
    RangeSet set;
    QHash<QString, int> at;
    for (const QString& line : settingsLines(reference)) {
        const auto [name, value] = splitSettingLine(line);
        // at maps each name to its slot in inputs, so the order follows the reference text.
        if (at.contains(name)) continue; // a repeated name keeps its first value
        at.insert(name, int(set.inputs.size()));
        InputRange r;
        r.name = name;
        r.value = value;
        set.inputs.append(r);
    }
    // Each input's value list starts with the reference's own value, so the range always covers it
    // even when the reference is not among chosen.
    std::vector<QStringList> values(set.inputs.size());
    for (int i = 0; i < set.inputs.size(); ++i)
        values[i].append(set.inputs[i].value);
    for (const QString& settings : chosen) {
        for (const QString& line : settingsLines(settings)) {
            const auto [name, value] = splitSettingLine(line);
            const auto it = at.constFind(name);
            if (it != at.cend())
                values[*it].append(value);
            else if (!set.otherInputs.contains(name))
                set.otherInputs.append(name);
        }
    }
    for (int i = 0; i < set.inputs.size(); ++i) {
        InputRange& r = set.inputs[i];
        const QStringList& vs = values[i];
        bool allBool = true, allNumber = true, allInteger = true;
        for (const QString& v : vs) {
            allBool = allBool && isBoolText(v.trimmed());
            allNumber = allNumber && !std::isnan(parseNumber(QStringView(v).trimmed()));
            allInteger = allInteger && isIntegerText(v.trimmed());
        }
        // Boolean is tested first because "true"/"false" do not parse as numbers. A mix such as
        // "true" and "1" fails both tests and becomes Text; "1" and "2.5" give Double.
        r.kind = allBool      ? InputKind::Boolean
                 : !allNumber ? InputKind::Text
                 : allInteger ? InputKind::Integer
                              : InputKind::Double;
        if (r.kind == InputKind::Text) continue;
        std::vector<double> numbers;
        for (const QString& v : vs)
            numbers.push_back(numberOf(r.kind, v));
        std::sort(numbers.begin(), numbers.end());
        // Sorting and removing duplicates gives fillRange distinct ascending values, so a value
        // shared by many records counts once.
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        const double own = numberOf(r.kind, r.value);
        // The value is rewritten in the terminal's form; for a double, "0.5" becomes "0.50000000".
        r.value = formatValue(r.kind, own);
        if (numbers.size() > 1) {
            fillRange(r, numbers, std::max(1, options.maxSteps));
        } else {
            // One value: not optimized; the terminal keeps a boolean's step at 1 and a number's at 0.
            r.start = r.stop = r.value;
            // optimize stays false and count stays 1, so this input adds nothing to passes().
            r.step = formatValue(r.kind, r.kind == InputKind::Boolean ? 1 : 0);
        }
    }
    return set;
}

QString passesText(double passes) {
    return QString::number(passes, 'f', 0);
}

QString rangeSummary(const RangeSet& set) {
    QString text = QStringLiteral("Inputs that vary: %1\nPasses of the new ranges: %2")
                       .arg(set.varying())
                       .arg(passesText(set.passes()));
    if (!set.otherInputs.isEmpty())
        text += QStringLiteral("\nInputs of other records not written: ") +
                set.otherInputs.join(QStringLiteral(", "));
    return text;
}

RangeRecords rangeRecords(const RecordSet& records, const std::vector<int>& viewRows, int current) {
    RangeRecords out;
    const int selected = records.columnIndex(QStringLiteral("Selected"));
    // When a Selected column exists, rows whose cell reads as true are taken in row order.
    if (selected >= 0)
        for (int row = 0; row < records.rowCount(); ++row)
            if (records.boolValue(row, selected)) out.records.push_back(row);
    if (out.records.empty()) out.records = viewRows;
    // With no selection and no rows in view, reference stays -1 and records stays empty.
    if (out.records.empty()) return out;
    out.reference = std::find(out.records.cbegin(), out.records.cend(), current) != out.records.cend()
                        ? current
                        : out.records.front();
    return out;
}

RangeSet buildRangeSet(const RecordSet& records, const RangeRecords& chosen, const RangeSetOptions& options) {
    const int settings = records.columnIndex(QStringLiteral("Settings"));
    // Without a Settings column every row yields an empty settings text.
    auto textOf = [&](int row) { return settings < 0 ? QString() : records.value(row, settings).toString(); };
    QStringList texts;
    for (int row : chosen.records)
        texts.append(textOf(row));
    // A reference of -1 passes an empty reference text.
    return buildRangeSet(chosen.reference < 0 ? QString() : textOf(chosen.reference), texts, options);
}

QList<SetFileInput> readSetFile(const QByteArray& bytes) {
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(bytes.mid(3));
    } else {
        QStringDecoder decoder("windows-1251");
        text = decoder.decode(bytes);
    }
    QList<SetFileInput> inputs;
    QHash<QString, int> at;
    // The lambda finds an input by name or appends a new one, keeping first-appearance order. Each
    // returned reference is used at once, before a later append can move the list's storage.
    auto input = [&](const QString& name) -> SetFileInput& {
        auto it = at.constFind(name);
        if (it == at.cend()) {
            it = at.insert(name, int(inputs.size()));
            inputs.append(SetFileInput{name, {}, false, {}, {}, {}, {}});
        }
        return inputs[*it];
    };
    for (const QString& line : settingsLines(text)) {
        const int eq = int(line.indexOf(QLatin1Char('=')));
        // Lines without '=' and lines whose key is empty are skipped.
        if (eq <= 0) continue;
        const QString key = line.left(eq), value = line.mid(eq + 1);
        // The last comma splits off the suffix, so "Lots,F" sets the F field of input "Lots". A
        // key such as "a,b" with any other suffix is taken whole as an input name.
        const int comma = int(key.lastIndexOf(QLatin1Char(',')));
        const QString suffix = comma > 0 ? key.mid(comma + 1) : QString();
        // The member pointer selects which string field receives the value.
        QString SetFileInput::*field = nullptr;
        if (suffix == QLatin1String("F"))
            field = &SetFileInput::optimize;
        else if (suffix == QLatin1String("1"))
            field = &SetFileInput::start;
        else if (suffix == QLatin1String("2"))
            field = &SetFileInput::step;
        else if (suffix == QLatin1String("3"))
            field = &SetFileInput::stop;
        if (field) {
            SetFileInput& in = input(key.left(comma));
            in.*field = value;
            in.hasRange = true;
        } else {
            input(key).value = value;
        }
    }
    return inputs;
}

} // namespace qvx
