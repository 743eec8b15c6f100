#pragma once
// `quorvex export`: writes the record set of a browser window as a table file, without a display.

namespace qvx {

struct CommandLine;

// export --project NAME --table reports|optimization --format csv|xls|html|rtf|txt
//        [--filter COLUMN=EXPRESSION]... [--sort COLUMN[:desc]]... [--home DIR] OUT
int runExportVerb(CommandLine& cl);
extern const char* const kExportVerbUsage;

} // namespace qvx
