#pragma once

#include <QStringList>

namespace qvx {

// Runs start-up and the main window; returns the exit status.
int runGui(int argc, char** argv, const QString& homeDir);

} // namespace qvx
