/*
 * Fuzz entry points that feed raw bytes, UTF-8 text or scratch files to the report, optimization,
 * filter, layout and set-file parsers of the core library. The report parser is built once and
 * shared, also by the optimization page reader. Most targets only look for crashes; setRanges also
 * aborts when a set file it wrote does not read back the same, so the fuzzer reports that as a
 * crash. filterFile merges into one scratch project database kept for the whole run and clears its
 * stored state after each input.
 */
#include "FuzzTargets.h"

#include "core/db/Sqlite.h"
#include "core/optimization/OptimizationImport.h"
#include "core/optimization/OptimizationPage.h"
#include "core/project/ProjectDb.h"
#include "core/reports/ReportKeywords.h"
#include "core/reports/ReportPage.h"
#include "core/reports/ReportParser.h"
#include "core/table/FilterExpression.h"
#include "core/table/FilterState.h"
#include "core/table/GridLayout.h"
#include "core/table/RangeSet.h"
#include "core/table/SetFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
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
    // Detection also records whether the encoding had to be guessed, stored in the page beside the
    // encoding itself.
    page.encoding = detectPageEncoding(page.bytes, &page.encodingGuessed);
    page.text = decodePage(page.bytes, page.encoding);
    const ParsedReport parsed = seededParser().parseGuessingEncoding(page);
    (void)parsed.mostLabelsMissing();
    (void)pointChartTo(page.bytes, page.encoding, QStringLiteral("chart.gif"));
    return 0;
}

int optimizationPage(const uint8_t* data, size_t size) {
    OptimizationPageReader reader;
    // Input the reader refuses ends the run early; otherwise every pass is read, with the progress
    // figure asked after each.
    if (!reader.openBytes(bytesOf(data, size), seededParser())) return 0;
    OptimizationLine pass;
    while (reader.next(pass))
        (void)reader.percent();
    (void)reader.complete();
    return 0;
}

int optimizationText(const uint8_t* data, size_t size) {
    OptimizationLine previous;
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
    const QStringList texts = textOf(data, size).split(QChar(0));
    (void)comparisonText(texts);
    for (const QString& t : texts) {
        (void)setFileBytes(t);
        (void)settingsMatchFilter(t, {QStringLiteral("Var_a"), QStringLiteral("Var_Lots")});
    }
    return 0;
}

int setRanges(const uint8_t* data, size_t size) {
    const QList<SetFileInput> read = readSetFile(bytesOf(data, size));
    // The file's values and, as a second record, its range starts and stops.
    QString values, starts, stops;
    bool plain = true; // names and values the writer and the reader must agree on
    QSet<QString> names;
    for (const SetFileInput& in : read) {
        // Three records share the same names in the same order, one "name=value" line per input,
        // so a value, start and stop line up by position.
        values += in.name + QLatin1Char('=') + in.value + QLatin1Char('\n');
        starts += in.name + QLatin1Char('=') + in.start + QLatin1Char('\n');
        stops += in.name + QLatin1Char('=') + in.stop + QLatin1Char('\n');
        plain = plain && !in.name.isEmpty() && !names.contains(in.name) &&
                !in.name.contains(QLatin1Char(',')) && !in.name.contains(QLatin1Char('='));
        for (const QString& t : {in.name, in.value, in.start, in.stop})
            for (QChar c : t)
                plain = plain && c.unicode() >= 0x20 && c.unicode() < 0x7f;
        names.insert(in.name);
    }
    // The value record goes in both alone and as the first of the three records beside the starts
    // and stops.
    const RangeSet set = buildRangeSet(values, {values, starts, stops}, {5});
    (void)set.passes();
    (void)rangeSummary(set);
    // The bytes the set writes are read back whether or not the check below runs, so the reader is
    // fuzzed on writer output too.
    const QList<SetFileInput> back = readSetFile(set.bytes());
    if (!plain) return 0;
    // What was written reads back unchanged.
    if (back.size() != set.inputs.size()) abort();
    // Each input must match by position in name, value, start, step and stop, and hasRange must be
    // true exactly when the kind is not Text; any mismatch aborts.
    for (int i = 0; i < back.size(); ++i) {
        const InputRange& r = set.inputs[i];
        if (back[i].name != r.name || back[i].value != r.value || back[i].start != r.start ||
            back[i].step != r.step || back[i].stop != r.stop ||
            back[i].hasRange != (r.kind != InputKind::Text))
            abort();
    }
    return 0;
}

int filterFile(const uint8_t* data, size_t size) {
    // A project with its settings table, on tmpfs where there is one: each input is one transaction.
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isDir()
                                 ? QStringLiteral("/dev/shm/quorvex-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/quorvex-fuzz-XXXXXX"));
    // The database is created once, with its ini table, in a static folder on /dev/shm when that
    // folder exists and otherwise in the system temporary folder; later inputs reuse the same
    // file.
    static const QString project = [] {
        const QString file = dir.filePath(QStringLiteral("fuzz.prj"));
        SqliteDb db(file, SqliteDb::Mode::ReadWriteCreate);
        db.exec(createTableStatement(QStringLiteral("ini")));
        return file;
    }();
    const QString path = dir.filePath(QStringLiteral("grid.ftr"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(bytesOf(data, size));
    f.close();
    const QString prefix = QStringLiteral("STR");
    // Input the merge rejects ends the run before any state is loaded.
    if (!mergeFilterFile(path, project, prefix)) return 0;
    QStringList fields;
    // Field names are taken again from the raw input, decoded as Latin-1 and split on '\n', one
    // per line including blank lines, to ask for the state of each.
    for (const QString& line : QString::fromLatin1(bytesOf(data, size)).split(QLatin1Char('\n')))
        fields.append(parseFilterFileLine(line).field);
    const QList<ColumnFilterState> states = loadFilterState(project, prefix, fields);
    (void)filterFileLines(states);
    // Saving an empty list clears what the merge stored under the prefix.
    saveFilterState(project, prefix, {}); // the next input starts from no stored state
    return 0;
}

} // namespace qvx::fuzz
