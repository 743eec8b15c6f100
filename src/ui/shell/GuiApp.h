#pragma once

namespace qvx {

struct StartArguments;

// Runs start-up and the main window, then opens what the command line named (a project file, or
// pages and folders the reports window imports); returns the exit status.
int runGui(int argc, char** argv, const StartArguments& start);

} // namespace qvx
