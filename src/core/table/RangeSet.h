#pragma once
// The terminal's optimization preset for the next round: a .set file whose numeric and boolean
// inputs carry start, step and stop lines covering the values a chosen group of records used.
// Also the reader of such files, so a written preset can be checked by reading it back.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace qvx {

class RecordSet;

enum class InputKind { Text, Integer, Double, Boolean };

struct InputRange {
    QString name;
    InputKind kind = InputKind::Text;
    QString value; // the reference record's value, written as the terminal writes it
    bool optimize = false;
    QString start, step, stop; // empty for text inputs
    qint64 count = 1;          // values the range walks through
};

struct RangeSetOptions {
    // Where the common divisor of the differences would need more steps than this, the step is
    // the smallest difference between neighbouring values instead.
    int maxSteps = 50;
};

struct RangeSet {
    QList<InputRange> inputs;
    QStringList otherInputs; // inputs of other chosen records that the reference record lacks
    int varying() const;
    // Passes of an optimization over the ranges: the product of the counts of optimized inputs.
    double passes() const;
    // The .set text: name=value and, for numbers and booleans, the four range lines.
    QString text() const;
    // The file's bytes: CR LF, the 8-bit code page.
    QByteArray bytes() const;
};

// `reference` supplies the inputs and their order; `chosen` the settings texts whose values the
// ranges cover (the reference itself should be among them).
RangeSet buildRangeSet(const QString& reference, const QStringList& chosen,
                       const RangeSetOptions& options = {});

// Which records a ranges preset covers: the marked records (Selected) or, when none is marked, the
// rows in view; the reference is the current record when it is among them, else the first of them.
struct RangeRecords {
    int reference = -1;
    std::vector<int> records;
};
RangeRecords rangeRecords(const RecordSet& records, const std::vector<int>& viewRows, int current);
RangeSet buildRangeSet(const RecordSet& records, const RangeRecords& chosen,
                       const RangeSetOptions& options = {});

// Above this many passes the windows ask before writing.
inline constexpr double kManyRangePasses = 10'000'000;
// The passes as a whole number, for the summaries.
QString passesText(double passes);
// The english summary the command line prints: inputs that vary, passes, inputs left out.
QString rangeSummary(const RangeSet& set);

// One input as a .set file holds it.
struct SetFileInput {
    QString name;
    QString value;
    bool hasRange = false; // any of the F/1/2/3 lines was present
    QString optimize, start, step, stop;
};
// Reads a .set file (windows-1251, or UTF-8 with a byte-order mark; CR LF or LF). Lines without
// "=" are skipped; range lines of an input without a value line still make an input.
QList<SetFileInput> readSetFile(const QByteArray& bytes);

} // namespace qvx
