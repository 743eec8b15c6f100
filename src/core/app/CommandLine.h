#pragma once
// Command-line verbs: batch work that needs no display (`quorvex VERB [options]`).

#include <QStringList>
#include <QTextStream>

namespace qvx {

struct CommandLine {
    QStringList args; // the verb's own arguments, options included
    QTextStream& out;
    QTextStream& err;

    // Value of "--name VALUE" or "--name=VALUE"; removes it from args. Empty when absent.
    QString takeOption(const QString& name);
    bool takeFlag(const QString& name);
};

// What most verbs do first: run start-up in --home (else QUORVEX_HOME or the current directory),
// then open the project named by --project (created when `create` and it does not exist) and make
// it current for this process (the settings database keeps its own last project). Prints the
// reason and returns false when it cannot.
bool startVerbWithProject(CommandLine& cl, bool create);

// True when `name` is a known verb.
bool isVerb(const QString& name);
// Runs a verb; the result is the process exit status.
int runVerb(const QString& name, CommandLine& cl);
// The text of --help.
QString commandLineHelp();

} // namespace qvx
