#include "core/reports/ReportParser.h"

#include "core/base/AppState.h"
#include "core/project/ProjectDb.h"
#include "core/reports/ReportKeywords.h"
#include "core/reports/ReportPage.h"
#include "core/reports/ReportValues.h"
#include "core/reports/TextOccurrences.h"
#include "core/settings/SettingsStore.h"

#include <QHash>
#include <QVarLengthArray>

#include <optional>

namespace qvx {

namespace {

const QString kSettingsField = QStringLiteral("Settings");
const QString kNameField = QStringLiteral("Name");
const QString kServerField = QStringLiteral("Server");
const QString kOptimizationHeading = QStringLiteral("Optimization Report");

// Every text that is the whole content of an element (right after a ">", right before a "<"), with
// the places it occurs, built in one pass so that a label lookup does not scan the page again.
class ElementTexts {
public:
    explicit ElementTexts(const QString& body) {
        const QChar* d = body.constData();
        const qsizetype n = body.size();
        m_starts.reserve(256);
        for (qsizetype i = 0; i < n;) {
            if (d[i] != u'>') {
                ++i;
                continue;
            }
            qsizetype j = i + 1;
            while (j < n && d[j] != u'<' && d[j] != u'>')
                ++j;
            if (j < n && d[j] == u'<' && j > i + 1) {
                const QStringView text(d + i + 1, j - i - 1);
                m_starts[text].append(i + 1);
                // Some terminals pad their labels ("Période "): the label is found without them.
                const QStringView trimmed = text.trimmed();
                if (!trimmed.isEmpty() && trimmed.size() != text.size())
                    m_starts[trimmed].append(i + 1 + (trimmed.data() - text.data()));
            }
            i = j;
        }
    }
    // The first place at or after `from` where `text` is a whole element text, or -1.
    qsizetype find(QStringView text, qsizetype from) const {
        const auto it = m_starts.constFind(text);
        if (it == m_starts.cend()) return -1;
        for (qsizetype at : *it)
            if (at >= from) return at;
        return -1;
    }

private:
    QHash<QStringView, QVarLengthArray<qsizetype, 2>> m_starts;
};

struct PageBody {
    QString text;
    ElementTexts elements;
    PageBody(QString body, std::shared_ptr<const NeedleAutomaton> needles)
        : text(std::move(body))
        , elements(text)
        , m_needles(std::move(needles)) {}
    // Where the texts a label search may look for occur; found on the first search, as most pages
    // have every label as a whole element and need none.
    const TextOccurrences& occurrences() const {
        if (!m_occurrences) m_occurrences.emplace(text, m_needles);
        return *m_occurrences;
    }

private:
    std::shared_ptr<const NeedleAutomaton> m_needles;
    mutable std::optional<TextOccurrences> m_occurrences;
};

// An anchored label that is a whole element on its own is looked up among the element texts (a null
// needle); any other is searched for in the text with the ">" before it (and the "<" after it when
// `closed`).
QString anchoredNeedle(const QString& label, bool closed) {
    const bool endsInTag = label.endsWith(QLatin1Char('<'));
    const QStringView core = endsInTag ? QStringView(label).chopped(1) : QStringView(label);
    if ((closed || endsInTag) && !core.contains(u'<') && !core.contains(u'>')) return QString();
    QString needle = QLatin1Char('>') + label;
    if (closed && !endsInTag) needle += QLatin1Char('<');
    return needle;
}

// Position of the first character of `label` at or after `from`, or -1. Anchored: only where the
// label is the whole text of an element, right after a ">" (and before a "<" when `closed`).
qsizetype findLabel(const PageBody& body, const QString& label, bool anchored, bool closed, qsizetype from) {
    if (label.isEmpty()) return -1;
    if (!anchored) return body.occurrences().indexOf(label, from);
    const QString needle = anchoredNeedle(label, closed);
    if (needle.isNull()) {
        const QStringView core =
            label.endsWith(QLatin1Char('<')) ? QStringView(label).chopped(1) : QStringView(label);
        return core.isEmpty() ? -1 : body.elements.find(core, from);
    }
    const qsizetype at = body.occurrences().indexOf(needle, qMax<qsizetype>(0, from - 1));
    return at < 0 ? -1 : at + 1;
}

// Every text findLabel may search the page for while the masks are read, so that one pass over the
// page finds them all.
QStringList labelNeedles(const QList<QStringList>& maskLists) {
    QStringList needles;
    const auto add = [&needles](const QString& label, bool closed) {
        if (label.isEmpty()) return;
        needles.append(label);
        const QString anchored = anchoredNeedle(label, closed);
        if (!anchored.isNull()) needles.append(anchored);
    };
    for (const QStringList& masks : maskLists) {
        for (const QString& mask : masks) {
            const qsizetype colon = mask.indexOf(QLatin1Char(':'));
            if (colon < 0) {
                add(mask, false);
            } else {
                add(mask.left(colon), true);
                add(mask.mid(colon + 1), false);
            }
        }
    }
    return needles;
}

// The label position decided by a field's masks: each found mask replaces the position found by
// an earlier one, so the last mask that occurs wins. A mask "A:B" finds A, then B from there on.
qsizetype findMasks(const PageBody& body, const QStringList& masks, bool anchored) {
    qsizetype p = -1;
    for (const QString& mask : masks) {
        const qsizetype colon = mask.indexOf(QLatin1Char(':'));
        if (colon < 0) {
            const qsizetype at = findLabel(body, mask, anchored, false, 0);
            if (at >= 0) p = at;
            continue;
        }
        // The first part names a row ("Average"), so it must be a whole element on its own. Group
        // words recur across languages ("Maximum"): a row found without its second part does not
        // replace what an earlier alternative found.
        const qsizetype a = findLabel(body, mask.left(colon), anchored, true, 0);
        const qsizetype from = a >= 0 ? a : p;
        const qsizetype b = from >= 0 ? findLabel(body, mask.mid(colon + 1), anchored, false, from) : -1;
        if (b >= 0)
            p = b;
        else if (p < 0)
            p = a;
    }
    return p;
}

// A label counts where it is the whole text of an element: an expert called "Moving Average" must
// not be read as the "Average" row. Only a page without any such place falls back to plain text.
qsizetype findField(const PageBody& body, const QStringList& masks) {
    const qsizetype p = findMasks(body, masks, true);
    return p >= 0 ? p : findMasks(body, masks, false);
}

// The server line follows the expert's name, looked for as the page writes it.
qsizetype findName(const PageBody& body, const QString& name) {
    const qsizetype p = findLabel(body, name, true, true, 0);
    return p >= 0 ? p : findLabel(body, name, false, false, 0);
}

// Position of `needle` (lower-case ASCII) in `text` ignoring ASCII letter case, or -1; far quicker
// than a full Unicode case-insensitive search for the few tag names looked for.
qsizetype indexOfTag(QStringView text, QLatin1StringView needle, qsizetype from = 0) {
    const qsizetype n = needle.size();
    const char16_t first = char16_t(needle[0].unicode());
    const char16_t firstUpper = (first >= u'a' && first <= u'z') ? char16_t(first - 32) : first;
    for (qsizetype i = qMax<qsizetype>(0, from); i + n <= text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c != first && c != firstUpper) continue;
        qsizetype k = 1;
        for (; k < n; ++k) {
            char16_t t = text[i + k].unicode();
            if (t >= u'A' && t <= u'Z') t = char16_t(t + 32);
            if (t != char16_t(needle[k].unicode())) break;
        }
        if (k == n) return i;
    }
    return -1;
}

bool isBlank(QStringView text) {
    for (QChar c : text)
        if (!c.isSpace()) return false;
    return true;
}

// The first text run after `p` that lies between a ">" and the next "<" and holds more than white
// space (white space between tags is layout, not a value).
QStringView textRunAfter(const QString& body, qsizetype p) {
    const qsizetype length = body.size();
    while (p >= 0 && p < length) {
        const qsizetype gt = body.indexOf(QLatin1Char('>'), p);
        if (gt < 0) return QStringView();
        p = gt + 1;
        qsizetype lt = body.indexOf(QLatin1Char('<'), p);
        if (lt < 0) lt = length;
        const QStringView run = QStringView(body).mid(p, lt - p);
        if (!run.isEmpty() && !isBlank(run)) return run;
        p = lt;
    }
    return QStringView();
}

QString textAfter(const QString& body, qsizetype p) {
    return textRunAfter(body, p).toString();
}

// The text of the cell that follows the label, up to its "</td>": string inputs may hold "<" and
// ">" inside their quotes, so the first "<" does not end the inputs. A view: the cell may be most
// of the page.
QStringView cellAfter(const QString& body, qsizetype p) {
    qsizetype td = indexOfTag(body, QLatin1String("<td"), p);
    while (td >= 0 && td + 3 < body.size() && body[td + 3] != u'>' && !body[td + 3].isSpace())
        td = indexOfTag(body, QLatin1String("<td"), td + 3);
    if (td < 0) return textRunAfter(body, p);
    const qsizetype gt = body.indexOf(QLatin1Char('>'), td);
    if (gt < 0) return QStringView();
    qsizetype end = indexOfTag(body, QLatin1String("</td"), gt + 1);
    if (end < 0) end = body.size();
    return QStringView(body).mid(gt + 1, end - gt - 1);
}

// "a=1; b=2; " -> "a=1", " b=2": every ";" ends an input, what follows the last one is dropped.
QStringList splitInputs(QStringView text) {
    QStringList inputs;
    qsizetype start = 0;
    for (qsizetype semi = text.indexOf(u';'); semi >= 0; start = semi + 1, semi = text.indexOf(u';', start)) {
        QString input = text.mid(start, semi - start).toString();
        input.remove(QLatin1Char('\r'));
        input.remove(QLatin1Char('\n'));
        if (!input.isEmpty()) inputs.append(std::move(input));
    }
    return inputs;
}

// Cleans the input lines in place and appends one Var_ field per input.
void addInputFields(QStringList& inputs, QList<TSqlData>& fields) {
    for (QString& line : inputs) {
        line = std::move(line).trimmed(); // in place: an input may be most of the page
        line.remove(QLatin1Char('"'));
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? QString() : line.left(eq);
        const QString value = eq < 0 ? line : line.mid(eq + 1);
        fields.append({SafeFieldName(QStringLiteral("Var_") + name), value});
    }
}

// The cells each seeded language labels its fields with ("A:B" counts by its B), once.
const QList<QPair<QString, QStringList>>& languageCells() {
    static const QList<QPair<QString, QStringList>> cells = [] {
        QList<QPair<QString, QStringList>> list;
        const qsizetype fields = qsizetype(seededReportFields().size());
        for (const ReportLanguage& language : seededReportLanguages()) {
            QStringList labels;
            for (qsizetype f = 0; f < fields; ++f) {
                QString label = QString::fromUtf8(language.labels[f]);
                label = label.mid(label.indexOf(QLatin1Char(':')) + 1);
                if (label.endsWith(QLatin1Char('<'))) label.chop(1);
                if (!label.isEmpty() && !labels.contains(label)) labels.append(label);
            }
            list.append({QString::fromUtf8(language.name), labels});
        }
        return list;
    }();
    return cells;
}

// The language with the most of its labels on the page (the first on a tie), or empty.
QString pageLanguage(const PageBody& body) {
    QString best;
    int bestCount = 0;
    for (const auto& [name, labels] : languageCells()) {
        int count = 0;
        for (const QString& label : labels)
            count += body.elements.find(label, 0) >= 0;
        if (count > bestCount) best = name, bestCount = count;
    }
    return best;
}

// The value of every field, found by its masks; the inputs only `withInputs` (their cell may be
// most of the page).
// An optimization page names its expert under its own heading.
const QStringList& optimizationNameMasks() {
    static const QStringList masks = {kOptimizationHeading + QLatin1Char('<')};
    return masks;
}

void readFields(const QList<TFieldMask>& masks, const PageBody& body, bool optimization, bool withInputs,
                ParsedReport& result) {
    // Every label but the expert's name on an optimization page is found as on a single-test page.
    result.fields.reserve(masks.size() + 64);
    QString rememberedName;
    for (const TFieldMask& mask : masks) {
        const bool isServer = mask.Field == kServerField;
        const QStringList& labels =
            optimization && mask.Field == kNameField ? optimizationNameMasks() : mask.Masks;
        const qsizetype p = isServer ? findName(body, rememberedName) : findField(body, labels);
        ++result.labelsTotal;
        if (p < 0) ++result.labelsMissing;

        if (mask.Field == kSettingsField) {
            if (p >= 0 && withInputs) result.inputs += splitInputs(cellAfter(body.text, p));
            result.fields.append({QString(), QString()});
            continue;
        }
        const QString raw = p >= 0 ? textAfter(body.text, p) : QString();
        if (mask.Field == kNameField) rememberedName = raw;
        result.fields.append({mask.Field, treatReportValue(mask.Field, raw)});
    }
}

} // namespace

QList<TFieldMask> GetFieldMask(const QString& settingsFile) {
    QList<TFieldMask> masks;
    const auto rows = ReadSection(settingsFile, QStringLiteral("ini"), QLatin1String(kReportFieldSection));
    masks.reserve(rows.size());
    for (const auto& row : rows)
        masks.append({row.first, row.second.split(QLatin1Char('|'))});
    return masks;
}

QList<TFieldMask> GetFieldMask() {
    return GetFieldMask(app().SettingsFile);
}

ReportParser::ReportParser(QList<TFieldMask> masks, QString keyword)
    : m_masks(std::move(masks))
    , m_keyword(std::move(keyword)) {
    QList<QStringList> maskLists{optimizationNameMasks()};
    for (const TFieldMask& mask : m_masks)
        maskLists.append(mask.Masks);
    m_labelNeedles = std::make_shared<const NeedleAutomaton>(labelNeedles(maskLists));
}

ReportParser ReportParser::fromSettings(const QString& settingsFile) {
    return ReportParser(GetFieldMask(settingsFile),
                        ReadIniString(settingsFile, QLatin1String(kReportKeywordSection),
                                      QLatin1String(kReportKeywordKey),
                                      QLatin1String(kReportKeywordDefault)));
}

ParsedReport ReportParser::parseFile(const QString& path, bool optimizationHead) const {
    ReportPageText page;
    QString error;
    if (!readReportPage(path, page, error)) {
        ParsedReport result;
        result.kind = ReportPageKind::Unreadable;
        result.problem = error;
        return result;
    }
    // The page is this parse's own: its text is cut down to the body in place, and its bytes go
    // as soon as no other code page will be tried.
    const bool emptyFile = page.bytes.isEmpty();
    if (!page.encodingGuessed) page.bytes.clear();
    return parseTrying(page.bytes, emptyFile, std::move(page.text), page.encoding, page.encodingGuessed,
                       optimizationHead);
}

ParsedReport ReportParser::parseGuessingEncoding(ReportPageText& page, bool optimizationHead) const {
    ParsedReport best = parseTrying(page.bytes, page.bytes.isEmpty(), page.text, page.encoding,
                                    page.encodingGuessed, optimizationHead);
    if (best.encoding != page.encoding) {
        page.encoding = best.encoding;
        page.text = decodePage(page.bytes, best.encoding);
    }
    return best;
}

ParsedReport ReportParser::parsePage(const ReportPageText& page, bool optimizationHead) const {
    return parseText(page.text, page.encoding, page.bytes.isEmpty(), optimizationHead, Depth::Full);
}

ParsedReport ReportParser::parseTrying(const QByteArray& bytes, bool emptyFile, QString text,
                                       const QByteArray& encoding, bool guessed,
                                       bool optimizationHead) const {
    ParsedReport best = parseText(std::move(text), encoding, emptyFile, optimizationHead, Depth::Full);
    const bool parsed =
        best.kind == ReportPageKind::Report || best.kind == ReportPageKind::OptimizationReport;
    if (!guessed || !parsed || best.labelsMissing == 0) return best;
    // A page that names no charset is in the code page of its terminal's language: the one under
    // which the most labels are found (windows-1251 on a tie, as before other languages were read).
    // The others only count their labels; the page is read whole again only when one finds more.
    QByteArray winner = encoding;
    int fewestMissing = best.labelsMissing;
    for (const QByteArray& other : fallbackPageEncodings()) {
        if (other == encoding) continue;
        const ParsedReport candidate =
            parseText(decodePage(bytes, other), other, false, optimizationHead, Depth::LabelsOnly);
        if (candidate.kind == best.kind && candidate.labelsMissing < fewestMissing) {
            winner = other;
            fewestMissing = candidate.labelsMissing;
            if (fewestMissing == 0) break;
        }
    }
    if (winner == encoding) return best;
    best = ParsedReport(); // its inputs may be most of the page: gone before the page is read again
    return parseText(decodePage(bytes, winner), winner, false, optimizationHead, Depth::Full);
}

ParsedReport ReportParser::parseText(QString text, const QByteArray& encoding, bool emptyFile,
                                     bool optimizationHead, Depth depth) const {
    ParsedReport result;
    result.encoding = encoding;
    if (emptyFile) {
        result.problem = QStringLiteral("empty file");
        return result;
    }

    // The head runs to the end of the line with "<body"; the report keyword must be in it.
    const qsizetype bodyTag = indexOfTag(text, QLatin1String("<body"));
    const qsizetype bodyLineStart = bodyTag < 0 ? -1 : text.lastIndexOf(QLatin1Char('\n'), bodyTag) + 1;
    qsizetype headEnd = bodyTag < 0 ? text.size() : text.indexOf(QLatin1Char('\n'), bodyTag);
    if (headEnd < 0) headEnd = text.size();
    if (m_keyword.isEmpty() || !QStringView(text).left(headEnd).contains(m_keyword)) {
        result.problem = QStringLiteral("not a Strategy Tester report");
        return result;
    }
    if (bodyTag < 0) {
        result.problem = QStringLiteral("the page has no body");
        return result;
    }

    // The body text runs from the "<body" line through the chart line, cut out of the text in
    // place. Line breaks are dropped here once, as they would be from every value: a label wrapped
    // over two lines still matches.
    qsizetype chart = indexOfTag(text, QLatin1String("img src="), bodyLineStart);
    const qsizetype imgTag = indexOfTag(text, QLatin1String("<img"), bodyLineStart);
    if (chart < 0 || (imgTag >= 0 && imgTag < chart)) chart = imgTag;
    result.chartLineFound = chart >= 0;
    qsizetype bodyEnd = chart < 0 ? text.size() : text.indexOf(QLatin1Char('\n'), chart);
    if (bodyEnd < 0) bodyEnd = text.size();
    text.truncate(bodyEnd);
    text.remove(0, bodyLineStart);
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    {
        const PageBody body(std::move(text), m_labelNeedles);
        const bool optimization = body.elements.find(kOptimizationHeading, 0) >= 0 &&
                                  body.elements.find(u"Strategy Tester Report", 0) < 0;
        if (optimization) {
            result.kind = ReportPageKind::OptimizationReport;
            result.problem = QStringLiteral("optimization report");
            if (!optimizationHead) return result;
        } else {
            result.kind = ReportPageKind::Report;
        }
        readFields(m_masks, body, optimization, depth == Depth::Full, result);
        if (depth == Depth::Full) result.language = pageLanguage(body);
    }
    // The body is gone by now: the inputs may be most of the page, and their fields copy them.
    addInputFields(result.inputs, result.fields);
    return result;
}

bool ParsingReportFile(const QString& path, QStringList& inputs, QList<TSqlData>& fields) {
    const ParsedReport parsed = ReportParser::fromSettings(app().SettingsFile).parseFile(path);
    fields = parsed.fields;
    inputs += parsed.inputs;
    return parsed.found();
}

} // namespace qvx
