#pragma once
// One entry per parser of outside input. The fuzzers call them with random bytes; the regression
// test replays every input that once crashed one of them (tests/fixtures/fuzz/<target>/).

#include <cstddef>
#include <cstdint>

namespace qvx::fuzz {

int reportPage(const uint8_t* data, size_t size);       // a report page, any encoding
int optimizationText(const uint8_t* data, size_t size); // pasted optimization passes
int filterExpression(const uint8_t* data, size_t size); // a filter cell's expression
int layoutFile(const uint8_t* data, size_t size);       // a grid layout ini file
int setCompare(const uint8_t* data, size_t size);       // settings texts into .set / comparison / grouping
int filterFile(const uint8_t* data, size_t size);       // a filter file (.ftr) merged into a project
int setRanges(const uint8_t* data, size_t size);        // a .set file read back, its ranges written again
int optimizationPage(const uint8_t* data, size_t size); // a saved optimization report page

struct Target {
    const char* name;
    int (*run)(const uint8_t*, size_t);
};
inline constexpr Target kTargets[] = {
    {"report_page", reportPage},
    {"optimization_text", optimizationText},
    {"filter_expression", filterExpression},
    {"layout_file", layoutFile},
    {"set_compare", setCompare},
    {"filter_file", filterFile},
    {"set_ranges", setRanges},
    {"optimization_page", optimizationPage},
};

} // namespace qvx::fuzz
