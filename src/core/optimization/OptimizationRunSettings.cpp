/*
 * Maps each option of the remembered optimization run and of the stability score onto one key of
 * the project's settings, in the sections "Optimization" and "Stability", through the text,
 * integer and date-time accessors of SettingsGroup. Each getter reads its key with a fallback for
 * when nothing is stored: the caller's `def` for most, a fixed value for symbol and deposit, 0 for
 * the two indexes. Dates are written and read as date-times set to midnight, so only the day
 * passes through and callers see no time part.
 */
#include "core/optimization/OptimizationRunSettings.h"

namespace qvx {

namespace {

const QString kRun = QStringLiteral("Optimization");
const QString kStability = QStringLiteral("Stability");

// Used on both sides of the date keys: the default handed to dateTime() and the value written are
// both at 00:00, so reading back with .date() returns the day that was stored.
QDateTime midnight(const QDate& date) {
    return QDateTime(date, QTime(0, 0));
}

} // namespace

QString OptimizationRunSettings::symbol() const {
    return text(kRun, QStringLiteral("Symbol"), QStringLiteral("EURUSD"));
}

void OptimizationRunSettings::setSymbol(const QString& symbol) const {
    setText(kRun, QStringLiteral("Symbol"), symbol);
}

QString OptimizationRunSettings::name(const QString& def) const {
    return text(kRun, QStringLiteral("Name"), def);
}

void OptimizationRunSettings::setName(const QString& name) const {
    setText(kRun, QStringLiteral("Name"), name);
}

QString OptimizationRunSettings::comment(const QString& def) const {
    return text(kRun, QStringLiteral("Comment"), def);
}

void OptimizationRunSettings::setComment(const QString& comment) const {
    setText(kRun, QStringLiteral("Comment"), comment);
}

QString OptimizationRunSettings::deposit() const {
    return text(kRun, QStringLiteral("Deposit"), QStringLiteral("10000"));
}

void OptimizationRunSettings::setDeposit(const QString& deposit) const {
    setText(kRun, QStringLiteral("Deposit"), deposit);
}

// Period and model are kept as indexes, not text; 0 is both the default and the first entry.
int OptimizationRunSettings::periodIndex() const {
    return integer(kRun, QStringLiteral("Period"), 0);
}

void OptimizationRunSettings::setPeriodIndex(int index) const {
    setInteger(kRun, QStringLiteral("Period"), index);
}

int OptimizationRunSettings::modelIndex() const {
    return integer(kRun, QStringLiteral("Model"), 0);
}

void OptimizationRunSettings::setModelIndex(int index) const {
    setInteger(kRun, QStringLiteral("Model"), index);
}

// The caller's default day is turned into a midnight date-time only so it fits the date-time
// accessor; the result is cut back to its date.
QDate OptimizationRunSettings::dateFrom(const QDate& def) const {
    return dateTime(kRun, QStringLiteral("DateFrom"), midnight(def)).date();
}

void OptimizationRunSettings::setDateFrom(const QDate& date) const {
    setDateTime(kRun, QStringLiteral("DateFrom"), midnight(date));
}

QDate OptimizationRunSettings::dateTo(const QDate& def) const {
    return dateTime(kRun, QStringLiteral("DateTo"), midnight(def)).date();
}

void OptimizationRunSettings::setDateTo(const QDate& date) const {
    setDateTime(kRun, QStringLiteral("DateTo"), midnight(date));
}

// The stability keys take their defaults from the caller; loadStabilityOptions passes
// StabilityOptions' own.
QString StabilitySettings::column(const QString& def) const {
    return text(kStability, QStringLiteral("Column"), def);
}

void StabilitySettings::setColumn(const QString& column) const {
    setText(kStability, QStringLiteral("Column"), column);
}

int StabilitySettings::radius(int def) const {
    return integer(kStability, QStringLiteral("Radius"), def);
}

void StabilitySettings::setRadius(int radius) const {
    setInteger(kStability, QStringLiteral("Radius"), radius);
}

// The neighbour count is stored under the key "K"; setNeighbours writes the same key.
int StabilitySettings::neighbours(int def) const {
    return integer(kStability, QStringLiteral("K"), def);
}

void StabilitySettings::setNeighbours(int k) const {
    setInteger(kStability, QStringLiteral("K"), k);
}

} // namespace qvx
