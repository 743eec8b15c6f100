#pragma once
// The report keyword table: which label patterns find each field of a Strategy Tester page.
// Stored as `ini` rows of the settings database so the user can edit and extend it.

#include <QString>

#include <span>

namespace qvx {

struct ReportKeyword {
    const char* field;   // Subsection: the field name, also the column of datarep
    const char* pattern; // Value: alternatives separated by "|", two-part labels "A:B"
};

// The seeded rows in their order (the page keyword row is not among them).
std::span<const ReportKeyword> seededReportFields();

inline constexpr const char* kReportKeywordSection = "Reports";
inline constexpr const char* kReportKeywordKey = "KeyWord";
inline constexpr const char* kReportKeywordDefault = "Strategy Tester";
inline constexpr const char* kReportFieldSection = "STRField";

// Writes the keyword row, then the 43 field rows in order (insert or update, so existing rows keep
// their id and with it the parse order; rows the user added stay untouched).
void SeedReportKeywords();

} // namespace qvx
