#pragma once
// `quorvex save-set`: the .set file of the first record in view, or with --ranges the optimization
// preset over the marked records (else the records in view), as the browser windows write them.

namespace qvx {

struct CommandLine;

int runSaveSetVerb(CommandLine& cl);
extern const char* const kSaveSetVerbUsage;

} // namespace qvx
