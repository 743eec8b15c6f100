#pragma once
// `import-optimization` given saved optimization report pages instead of pasted text.

#include "core/app/CommandLine.h"

namespace qvx {

// True when the verb's arguments name pages or folders of them (".htm", ".html", a folder) rather
// than a file of pasted passes.
bool namesOptimizationPages(const QStringList& args);
// Imports the pages: the run of each from the page, the options given overriding it.
int runImportOptimizationPagesVerb(CommandLine& cl);

} // namespace qvx
