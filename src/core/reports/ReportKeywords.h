#pragma once
// The report keyword table: which label patterns find each field of a Strategy Tester page.
// Stored as `ini` rows of the settings database so the user can edit and extend it.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <span>

namespace qvx {

class SettingsBatch;

struct ReportKeyword {
    const char* field;   // Subsection: the field name, also the column of datarep
    const char* pattern; // Value: alternatives separated by "|", two-part labels "A:B"
};

// The seeded rows in their order (the page keyword row is not among them): english and russian
// alternatives first, then those of the further terminal languages.
std::span<const ReportKeyword> seededReportFields();

// One terminal language of the seeded table: its english name and its labels, one per seeded
// field in order (empty where the language has none of its own).
struct ReportLanguage {
    const char* name;
    const char* const* labels;
};
std::span<const ReportLanguage> seededReportLanguages();

inline constexpr const char* kReportKeywordSection = "Reports";
inline constexpr const char* kReportKeywordKey = "KeyWord";
inline constexpr const char* kReportKeywordDefault = "Strategy Tester";
inline constexpr const char* kReportFieldSection = "STRField";

// `existing` with each alternative of `seeded` it lacks appended in the seeded order; what is
// already there keeps its text and its order.
QString mergeReportAlternatives(const QString& existing, const QString& seeded);

// Queues the seeded (key, value) rows of `section` in `batch`: a missing row gets its value, a
// stored one only the alternatives it lacks (shared by the keyword and trade-type tables).
void writeSeededAlternatives(SettingsBatch& batch, const QString& file, const QString& section,
                             const QList<QPair<QString, QString>>& rows);

// Writes the keyword row, then the 43 field rows in order: a missing row gets the seeded value, an
// existing one only the seeded alternatives it lacks (rows keep their id and with it the parse
// order; rows and alternatives the user added stay untouched). Marks the table as current.
void SeedReportKeywords();
// Once per settings database: appends the alternatives of languages seeded since it was last
// seeded (the mark is a number in "Main"/"ReportLanguages").
void UpgradeReportKeywords();

} // namespace qvx
