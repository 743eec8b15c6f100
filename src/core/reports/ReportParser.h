#pragma once
// Turns one Strategy Tester page into the field values of a report record, guided by the keyword
// table of the settings database (which labels find which field).

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace qvx {

class NeedleAutomaton;
struct ReportPageText;

// One row of the keyword table: a field and the label alternatives that find it, in order.
struct TFieldMask {
    QString Field;
    QStringList Masks;
};

// One field value of a report record; an entry with an empty Field is ignored by its users.
struct TSqlData {
    QString Field;
    QString Value;
};

// The "STRField" rows of the settings database in id order; empty when they cannot be read.
QList<TFieldMask> GetFieldMask();
QList<TFieldMask> GetFieldMask(const QString& settingsFile);

enum class ReportPageKind {
    Report,             // a single-test report: the fields are valid
    NotReport,          // no report keyword in the head, no body, empty or binary file
    OptimizationReport, // the tester's optimization page: same title, no single test in it
    Unreadable,         // the file could not be opened or read
};

struct ParsedReport {
    ReportPageKind kind = ReportPageKind::NotReport;
    QList<TSqlData> fields; // one entry per mask in keyword order, then one per input
    QStringList inputs;     // "name=value" lines of the expert's inputs, cleaned
    int labelsTotal = 0;    // keyword rows looked for
    int labelsMissing = 0;  // of them, those whose label does not occur in the page
    bool chartLineFound = false;
    QByteArray encoding; // what the page was decoded with
    QString language;    // the terminal language whose labels the page holds most ("English", ...)
    QString problem;     // why the page is not a report or could not be read

    bool found() const { return kind == ReportPageKind::Report; }
    // Most labels missing: the page is probably in a terminal language the table lacks.
    bool mostLabelsMissing() const { return labelsTotal > 0 && labelsMissing * 2 > labelsTotal; }
};

// The parser with its keyword table read once, for parsing many pages in a row.
class ReportParser {
public:
    ReportParser(QList<TFieldMask> masks, QString keyword);
    // Reads the keyword table and the report keyword ("Reports"/"KeyWord") of a settings database.
    static ReportParser fromSettings(const QString& settingsFile);

    // With `optimizationHead`, an optimization report page is read as well: its kind stays
    // OptimizationReport and its fields are those of its head (name, server, symbol, period,
    // dates, model, deposit, spread), found by the same labels.
    ParsedReport parseFile(const QString& path, bool optimizationHead = false) const;
    ParsedReport parsePage(const ReportPageText& page, bool optimizationHead = false) const;
    // parsePage; a page whose encoding was guessed is tried in each fallback code page and left
    // decoded with the one whose parse finds the most labels.
    ParsedReport parseGuessingEncoding(ReportPageText& page, bool optimizationHead = false) const;

    const QList<TFieldMask>& masks() const { return m_masks; }
    const QString& keyword() const { return m_keyword; }

private:
    enum class Depth {
        Full,
        LabelsOnly, // finds the labels and the kind, reads no inputs: for weighing a code page
    };
    // Parses `bytes` decoded as `text`; a guessed code page is weighed against the others.
    ParsedReport parseTrying(const QByteArray& bytes, bool emptyFile, QString text,
                             const QByteArray& encoding, bool guessed, bool optimizationHead) const;
    // `text` is cut down to the page's body in place: a text of the caller's is copied once.
    ParsedReport parseText(QString text, const QByteArray& encoding, bool emptyFile, bool optimizationHead,
                           Depth depth) const;

    QList<TFieldMask> m_masks;
    QString m_keyword;
    // Every text a label search may look for, compiled once for all the pages this parser reads.
    std::shared_ptr<const NeedleAutomaton> m_labelNeedles;
};

// The parse of one file with the current keyword table: returns the found flag, fills `fields`
// and `inputs` (the caller clears `inputs`). When the flag is false the fields mean nothing.
bool ParsingReportFile(const QString& path, QStringList& inputs, QList<TSqlData>& fields);

} // namespace qvx
