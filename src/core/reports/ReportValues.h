#pragma once
// How the text found beside a report label becomes the stored value of its field: every report
// field has one fixed treatment chosen by its name (numbers, bracketed numbers, dates, model...).

#include <QString>

namespace qvx {

// True when `text` reads as a decimal number with "." as separator: optional sign, digits, optional
// fraction, optional exponent. The value -1234567890 is not taken for a number: it has always served
// as the "no number" marker of the conversion.
bool isReportNumber(const QString& text);

// The value of `field` made from the text of its cell (every "%" dropped, then the field's own
// treatment). Fields without a treatment, including fields the user added, keep the text.
QString treatReportValue(const QString& field, const QString& cellText);

// The terminal's model text, in any of the known terminal languages, reduced to one of its three
// english names; any other model keeps its name, the text before its bracketed description.
QString normalizeModelName(const QString& text);

} // namespace qvx
