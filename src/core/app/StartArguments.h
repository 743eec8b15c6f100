#pragma once
// The arguments of `quorvex` when the first one is no verb: what the program starts on.

#include <QString>
#include <QStringList>

namespace qvx {

struct StartArguments {
    QString home;        // --home DIR; under --desktop (and no --home) the desktop data folder
    QString projectFile; // a project (.prj) to open as File/Open does
    QStringList imports; // report pages and folders to import into the current project
    QString error;       // set when the arguments are wrong: nothing may start
};

// Reads `--home DIR`, `--desktop` and existing files or folders; anything else is an error that
// names what was meant when it looks like a mistyped verb.
StartArguments parseStartArguments(const QStringList& args);

// Where the program keeps its home when started from the desktop menu: $XDG_DATA_HOME/quorvex,
// by default ~/.local/share/quorvex.
QString desktopHomeDir();

} // namespace qvx
