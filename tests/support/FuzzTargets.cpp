/*
 * Fuzz entry points that each turn a raw byte buffer into bytes, UTF-8 text or a scratch file and
 * pass it through one parser of the core library. Every result is discarded and every target
 * returns 0, so only a crash or a sanitizer report marks an input as bad. The report parser is
 * built once from the seeded keyword fields and shared by later inputs.
 */
#include "FuzzTargets.h"

#include "core/optimization/OptimizationImport.h"
#include "core/reports/ReportKeywords.h"
#include "core/reports/ReportPage.h"
#include "core/reports/ReportParser.h"
#include "core/table/FilterExpression.h"
#include "core/table/GridLayout.h"
#include "core/table/SetFiles.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <cmath>

namespace qvx::fuzz {

namespace {

QByteArray bytesOf(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

QString textOf(const uint8_t* data, size_t size) {
    return QString::fromUtf8(bytesOf(data, size));
}

// Built on the first call and kept in a function-local static, so every later input reuses one
// parser; each keyword's pattern is split on '|' into its alternatives.
const ReportParser& seededParser() {
    static const ReportParser parser = [] {
        QList<TFieldMask> masks;
        for (const ReportKeyword& k : seededReportFields())
            masks.append({QString::fromUtf8(k.field), QString::fromUtf8(k.pattern).split(QLatin1Char('|'))});
        return ReportParser(masks, QLatin1String(kReportKeywordDefault));
    }();
    return parser;
}

} // namespace

int reportPage(const uint8_t* data, size_t size) {
    ReportPageText page;
    page.bytes = bytesOf(data, size);
    // The encoding is detected once and used both to decode the text and to pull the chart from
    // the raw bytes, so both paths see the same choice.
    page.encoding = detectPageEncoding(page.bytes);
    page.text = decodePage(page.bytes, page.encoding);
    const ParsedReport parsed = seededParser().parsePage(page);
    (void)parsed.mostLabelsMissing();
    (void)pointChartTo(page.bytes, page.encoding, QStringLiteral("chart.gif"));
    return 0;
}

int optimizationText(const uint8_t* data, size_t size) {
    OptimizationLine previous;
    // Only the first line is parsed without a predecessor; each later line gets the line parsed
    // just before it.
    bool first = true;
    for (const QString& line : pastedLines(textOf(data, size))) {
        previous = parseOptimizationLine(line, first ? nullptr : &previous);
        first = false;
    }
    return 0;
}

int filterExpression(const uint8_t* data, size_t size) {
    const FilterExpression e = FilterExpression::parse(textOf(data, size));
    for (const char* cell : {"", "0.1", "abc", "-5", "1e3", "Тест"}) {
        const QString text = QString::fromUtf8(cell);
        bool ok = false;
        const double n = text.toDouble(&ok);
        (void)e.matches(text, ok ? n : std::nan(""));
    }
    return 0;
}

int layoutFile(const uint8_t* data, size_t size) {
    // One static folder serves the whole run, so each input overwrites the same layout.ini; an
    // input whose file cannot be opened is skipped.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("layout.ini"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(bytesOf(data, size));
    f.close();
    GridLayoutData layout;
    (void)loadGridLayout(path, QStringLiteral("Grid"), layout);
    return 0;
}

int setCompare(const uint8_t* data, size_t size) {
    // NUL characters split one input into several texts, so comparison sees a list; input with no
    // NUL gives a one-item list.
    const QStringList texts = textOf(data, size).split(QChar(0));
    (void)comparisonText(texts);
    for (const QString& t : texts) {
        (void)setFileBytes(t);
        (void)settingsMatchFilter(t, {QStringLiteral("Var_a"), QStringLiteral("Var_Lots")});
    }
    return 0;
}

} // namespace qvx::fuzz
