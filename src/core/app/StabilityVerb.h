#pragma once
// `quorvex stability`: scores every pass of a browser table by its neighbours and stores the
// columns, without a display.

namespace qvx {

struct CommandLine;

int runStabilityVerb(CommandLine& cl);
extern const char* const kStabilityVerbUsage;

} // namespace qvx
