#pragma once
// The command-line import of Strategy Tester pages.

#include "core/app/CommandLine.h"

namespace qvx {

inline constexpr const char* kImportReportsUsage =
    "import-reports --project NAME [--home DIR] [--json] PATH...\n"
    "      imports Strategy Tester report pages into the project (created when missing): a file imports\n"
    "      that page, a folder every page of it whose name contains .htm; prints what was imported,\n"
    "      skipped as duplicate, passed over or failed; exit status 0 when nothing failed, 1 when a page\n"
    "      was not stored";

// Exit status 0 when no file failed, 1 when some did, 2 for a wrong command line, 3 when the
// project or settings database could not be opened or written.
int runImportReportsVerb(CommandLine& cl);

} // namespace qvx
