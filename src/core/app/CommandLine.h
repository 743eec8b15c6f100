#pragma once
// Command-line verbs: batch work that needs no display (`quorvex VERB [options]`).

#include <QJsonObject>
#include <QStringList>
#include <QTextStream>

#include <optional>

namespace qvx {

// Exit statuses of every verb.
enum ExitStatus : int {
    kExitDone = 0,     // all done
    kExitFailures = 1, // done, but some pages or passes not stored, or a file not written
    kExitUsage = 2,    // the command line was wrong
    kExitDatabase = 3, // the project or settings database could not be opened or written
};

struct CommandLine {
    QStringList args; // the verb's own arguments, options included
    QTextStream& out; // the human summary (standard error under --json)
    QTextStream& err;
    // Under --json: what the verb reports, printed as one JSON object on standard output at the end
    // (the verb's name and exit status are added then).
    bool json = false;
    QJsonObject result{};
    // The exit status for a false return of startVerbWithProject().
    int startStatus = kExitUsage;

    // Value of "--name VALUE" or "--name=VALUE"; removes it from args. Empty when absent.
    QString takeOption(const QString& name);
    // Every value of a repeatable option, in order; removes them from args.
    QStringList takeAll(const QString& name);
    bool takeFlag(const QString& name);
};

// What most verbs do first: run start-up in --home (else QUORVEX_HOME or the current directory),
// then open the project named by --project (created when `create` and it does not exist) and make
// it current for this process (the settings database keeps its own last project). Prints the
// reason, sets cl.startStatus and returns false when it cannot.
bool startVerbWithProject(CommandLine& cl, bool create);

// True when `name` is a known verb.
bool isVerb(const QString& name);
// Checks the verb's options, then runs it; the result is the process exit status. `--help` among
// the arguments prints the verb's usage instead.
int runVerb(const QString& name, CommandLine& cl);
// The text of --help; with a verb, that verb's usage alone (nullopt for an unknown verb).
QString commandLineHelp();
std::optional<QString> verbHelp(const QString& verb);
// "Unknown command 'X'. Did you mean 'Y'?" and the list of verbs.
QString unknownCommandText(const QString& word);
// A bash completion script for the verbs, their options and the values of options that take a
// fixed set of them.
QString bashCompletionScript();

// The closest of `candidates` to `word` when it is close enough to be a typo of it, else empty.
QString closestMatch(const QString& word, const QStringList& candidates);

} // namespace qvx
