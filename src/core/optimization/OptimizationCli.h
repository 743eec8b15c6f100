/*
 * Declares the import-optimization command-line verb: its usage text, printed as one block, and
 * runImportOptimizationVerb, which runs the verb on a parsed CommandLine and returns an int.
 */
#pragma once

#include "core/app/CommandLine.h"

namespace qvx {

inline constexpr const char* kImportOptimizationUsage =
    "import-optimization --project NAME [--home DIR] [--json] [--symbol S] [--period "
    "M1|M5|M15|M30|H1|H4|Daily|Weekly|Monthly]\n"
    "      [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--model 0|1|2] [--deposit N] [--name EXPERT] [--comment C] "
    "FILE | PAGE.htm...\n"
    "      imports optimization passes copied from the terminal (tab-separated text; FILE - reads stdin),\n"
    "      or the terminal's saved optimization report pages (files or folders; the run comes from each\n"
    "      page, options given override it); options are remembered in the project like the import panel's";

int runImportOptimizationVerb(CommandLine& cl);

} // namespace qvx
