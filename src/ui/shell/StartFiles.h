#pragma once
// What the command line (or a double-click in a file manager) gives the program to start on.

namespace qvx {

class MainForm;
struct StartArguments;

// Opens the project file as File/Open does, then has the reports window of the current project
// import the pages and folders, as when they are dropped on it.
void openStartFiles(MainForm* mainForm, const StartArguments& start);

} // namespace qvx
