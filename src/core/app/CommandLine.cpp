/*
 * Holds the verb table and the machinery around it: option helpers on CommandLine, the shared
 * project start-up, the check of each verb's options against its declared spec, JSON output, help
 * texts, typo suggestions and the bash completion script. runVerb is the entry point. It finds the
 * verb, answers --help and rejects unknown or malformed options. It then strips --json and runs
 * the verb; under --json the human output goes to standard error and one JSON object is printed
 * afterwards. The options string of each Verb drives both the check and the completion script, so
 * an option not declared there is refused.
 */
#include "core/app/CommandLine.h"

#include "core/app/AppState.h"
#include "core/app/Startup.h"
#include "core/chart/ChartVerb.h"
#include "core/optimization/OptimizationCli.h"
#include "core/optimization/StabilityVerb.h"
#include "core/project/ProjectDb.h"
#include "core/reports/ImportReportsCommand.h"
#include "core/table/ExportVerb.h"
#include "core/table/SaveSetVerb.h"

#include <QFileInfo>
#include <QJsonDocument>

#include <algorithm>
#include <functional>
#include <vector>

namespace qvx {

namespace {

// One entry of the verb table; name and usage point to static strings, and run receives the
// CommandLine with --json already taken.
struct Verb {
    const char* name;
    const char* usage;
    // The verb's options, separated by spaces: "name" is a flag, "name=" takes a value, "name=a|b"
    // takes one of a fixed set (what completion offers). --home and --help go with every verb.
    // Anything else starting with "--" is refused before the verb runs.
    const char* options;
    std::function<int(CommandLine&)> run;
};

// Every verb of the program, in the order --help lists them.
const std::vector<Verb>& allVerbs() {
    // Built once on first call; this order is the order of --help, of the verb list in suggestions
    // and of the completion cases.
    static const std::vector<Verb> verbs = {
        {"import-optimization", kImportOptimizationUsage,
         "project= json symbol= period=M1|M5|M15|M30|H1|H4|Daily|Weekly|Monthly from= to= model=0|1|2 deposit= name= "
         "comment=",
         runImportOptimizationVerb},
        {"import-reports", kImportReportsUsage, "project= json", runImportReportsVerb},
        {"export", kExportVerbUsage,
         "project= json table=reports|optimization format=csv|xls|xlsx|html|rtf|txt filter= sort=",
         runExportVerb},
        {"save-set", kSaveSetVerbUsage, "project= json table=reports|optimization filter= ranges",
         runSaveSetVerb},
        {"stability", kStabilityVerbUsage,
         "project= json table=optimization|reports by= radius=1|2 k=", runStabilityVerb},
        {"chart", kChartVerbUsage,
         "project= json table=reports|optimization kind=scatter|map|histogram x= y= value= "
         "agg=max|mean|count "
         "bins= size= filter=",
         runChartVerb},
    };
    return verbs;
}

// One option parsed from a Verb's options string.
struct OptionSpec {
    QString name;
    bool takesValue = false;
    QStringList values; // the fixed set, when there is one
};

// home (with a value) and help (a flag) come first for every verb, then the verb's words in their
// order. Example: "agg=max|mean|count" gives agg taking a value from max, mean and count; "bins="
// gives bins taking any value; "json" gives a flag.
QList<OptionSpec> optionsOf(const Verb& verb) {
    QList<OptionSpec> specs{{QStringLiteral("home"), true, {}}, {QStringLiteral("help"), false, {}}};
    const QStringList words = QString::fromUtf8(verb.options).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& word : words) {
        const qsizetype eq = word.indexOf(QLatin1Char('='));
        if (eq < 0) {
            specs.append({word, false, {}});
        } else {
            const QString values = word.mid(eq + 1);
            specs.append({word.left(eq), true, values.split(QLatin1Char('|'), Qt::SkipEmptyParts)});
        }
    }
    return specs;
}

// Exact, case-sensitive match; the pointer stays valid because the table is a static that is never
// changed.
const Verb* findVerb(const QString& name) {
    for (const Verb& v : allVerbs())
        if (name == QLatin1String(v.name)) return &v;
    return nullptr;
}

QStringList verbNames() {
    QStringList names;
    for (const Verb& v : allVerbs())
        names.append(QString::fromUtf8(v.name));
    return names;
}

// Edit distance counting a swap of two neighbouring characters as one edit, the commonest typo.
int editDistance(const QString& a, const QString& b) {
    const qsizetype n = a.size(), m = b.size();
    // d[i][j] is the distance between the first i characters of a and the first j of b; row 0 and
    // column 0 are the costs of deleting or inserting all of them.
    std::vector<std::vector<int>> d(size_t(n + 1), std::vector<int>(size_t(m + 1)));
    for (qsizetype i = 0; i <= n; ++i)
        d[size_t(i)][0] = int(i);
    for (qsizetype j = 0; j <= m; ++j)
        d[0][size_t(j)] = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int best = std::min({d[size_t(i - 1)][size_t(j)] + 1, d[size_t(i)][size_t(j - 1)] + 1,
                                 d[size_t(i - 1)][size_t(j - 1)] + cost});
            // When the last two characters are swapped, the state two back is reached with one
            // edit. Example: "cahrt" against "chart" gives 1, where plain edit distance would give
            // 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                best = std::min(best, d[size_t(i - 2)][size_t(j - 2)] + 1);
            d[size_t(i)][size_t(j)] = best;
        }
    }
    return d[size_t(n)][size_t(m)];
}

// The verb's options checked before it runs: each one known, each value-taking one with its value.
// Returns the message for the first fault, empty when there is none.
QString checkOptions(const Verb& verb, const QStringList& args) {
    const QList<OptionSpec> specs = optionsOf(verb);
    const QString verbName = QString::fromUtf8(verb.name);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Positional arguments are skipped here, and so is a value consumed by ++i below; a value
        // that itself starts with -- is treated as the next option, so such a value is refused as
        // missing.
        if (!arg.startsWith(QLatin1String("--"))) continue;
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        // The name runs from after -- up to the = if there is one. Example: "--bins=30" gives
        // bins, "--json" gives json.
        const QString name = arg.mid(2, eq < 0 ? -1 : eq - 2);
        const auto spec = std::find_if(specs.cbegin(), specs.cend(),
                                       [&name](const OptionSpec& s) { return s.name == name; });
        // The first unknown option ends the check, with a suggestion when one of this verb's
        // options is close enough.
        if (spec == specs.cend()) {
            QStringList names;
            for (const OptionSpec& s : specs)
                names.append(s.name);
            const QString near = closestMatch(name, names);
            const QString text = QStringLiteral("Unknown option --%1 for %2").arg(name, verbName);
            return near.isEmpty() ? text + QLatin1Char('.')
                                  : text + QStringLiteral("; did you mean --%1?").arg(near);
        }
        if (!spec->takesValue && eq >= 0)
            return QStringLiteral("--%1 of %2 takes no value.").arg(name, verbName);
        // A value given as the next argument is stepped over so the loop does not read it as an
        // option.
        if (spec->takesValue && eq < 0) {
            if (i + 1 >= args.size() || args[i + 1].startsWith(QLatin1String("--")))
                return QStringLiteral("--%1 of %2 needs a value.").arg(name, verbName);
            ++i;
        }
    }
    return QString();
}

// result is taken by value, so verb and status are added to a copy; the object is printed on one
// line.
void printJson(QTextStream& out, QJsonObject result, const QString& verb, int status) {
    result.insert(QStringLiteral("verb"), verb);
    result.insert(QStringLiteral("status"), status);
    out << QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Compact)) << Qt::endl;
}

QString wordList(const QStringList& words) {
    return words.join(QLatin1Char(' '));
}

} // namespace

// Only the first occurrence is taken, with its value. A bare --name as the last argument is not
// taken and stays in args, and the result is then empty.
QString CommandLine::takeOption(const QString& name) {
    const QString flag = QStringLiteral("--") + name;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == flag && i + 1 < args.size()) {
            const QString value = args[i + 1];
            args.remove(i, 2);
            return value;
        }
        if (args[i].startsWith(flag + QLatin1Char('='))) {
            const QString value = args[i].mid(flag.size() + 1);
            args.removeAt(i);
            return value;
        }
    }
    return QString();
}

// Takes values until a call removes nothing; comparing sizes rather than testing the value keeps
// empty values such as --filter= in the list.
QStringList CommandLine::takeAll(const QString& name) {
    QStringList values;
    for (;;) {
        const qsizetype before = args.size();
        const QString v = takeOption(name);
        if (args.size() == before) break;
        values.append(v);
    }
    return values;
}

// Removes every occurrence; only the bare --name form matches, not --name=VALUE.
bool CommandLine::takeFlag(const QString& name) {
    return args.removeAll(QStringLiteral("--") + name) > 0;
}

// startStatus is set before each step that can fail, so the caller can return it as it is: usage
// error for a missing --project, database error for every later failure.
bool startVerbWithProject(CommandLine& cl, bool create) {
    const QString home = cl.takeOption(QStringLiteral("home"));
    const QString name = cl.takeOption(QStringLiteral("project"));
    cl.startStatus = kExitUsage;
    if (name.isEmpty()) {
        cl.err << "--project NAME is required." << Qt::endl;
        return false;
    }
    cl.startStatus = kExitDatabase;
    // RunStartup is given the --home value, empty when none was given.
    const StartupResult started = RunStartup({home});
    if (!started.ok) {
        cl.err << started.error << Qt::endl;
        return false;
    }
    const ProjectPaths project = ProjectPaths::forName(app().UserDir, name);
    cl.result.insert(QStringLiteral("project"), project.name);
    cl.result.insert(QStringLiteral("projectFile"), project.file);
    // Without create a missing project file stops here; with create this check is skipped, and the
    // file must exist after OpenProject instead.
    if (!create && !QFileInfo(project.file).isFile()) {
        cl.err << "No project " << name << " in " << app().UserDir << Qt::endl;
        return false;
    }
    app().setProject(project.name, project.file);
    OpenProject();
    // Checked again after opening: the project must be current and its file must exist.
    if (!app().hasProject() || !QFileInfo(project.file).isFile()) {
        cl.err << "The project " << name << " cannot be opened." << Qt::endl;
        return false;
    }
    return true;
}

bool isVerb(const QString& name) {
    return findVerb(name) != nullptr;
}

int runVerb(const QString& name, CommandLine& cl) {
    const Verb* verb = findVerb(name);
    if (!verb) {
        cl.err << unknownCommandText(name) << Qt::flush;
        return kExitUsage;
    }
    // --help anywhere among the arguments wins over every other check.
    if (cl.args.contains(QStringLiteral("--help"))) {
        cl.out << *verbHelp(name) << Qt::flush;
        return kExitDone;
    }
    // Options are checked on the full argument list before anything runs; under --json the fault
    // is also printed as the JSON object.
    if (const QString fault = checkOptions(*verb, cl.args); !fault.isEmpty()) {
        cl.err << fault << "\nUsage: quorvex " << verb->usage << Qt::endl;
        if (cl.args.contains(QStringLiteral("--json")))
            printJson(cl.out, {{QStringLiteral("error"), fault}}, name, kExitUsage);
        return kExitUsage;
    }
    // The verb gets a copy of the arguments without --json, so the caller's cl is left unchanged.
    CommandLine run{cl.args, cl.out, cl.err};
    run.json = run.takeFlag(QStringLiteral("json"));
    if (!run.json) return verb->run(run);

    // The human summary goes to standard error, the one JSON object alone to standard output.
    CommandLine quiet{run.args, cl.err, cl.err};
    quiet.json = true;
    const int status = verb->run(quiet);
    // On this path the object is printed whatever the verb returned, with its status, so a --json
    // caller gets one object even on failure.
    printJson(cl.out, quiet.result, name, status);
    return status;
}

QString commandLineHelp() {
    QString text = QStringLiteral(
        "Usage: quorvex [--home DIR]            start the program\n"
        "       quorvex [--home DIR] FILE...    start it on a project file (.prj), or importing report\n"
        "                                       pages and folders into the current project\n"
        "       quorvex --version               print the version\n"
        "       quorvex VERB [options]          batch work without a display\n"
        "       quorvex --help VERB             the usage of one verb (also: quorvex VERB --help)\n"
        "\n"
        "--home DIR (or QUORVEX_HOME) names the folder that holds the user folder; the default is the\n"
        "current directory. --desktop (as the menu entry starts it) puts it in $XDG_DATA_HOME/quorvex.\n"
        "\n"
        "Verbs that import or export take --json: one JSON object on standard output at the end (the\n"
        "counts, the files that failed and why, the project file, the output file); the summary then\n"
        "goes to standard error.\n"
        "\n"
        "Exit status: 0 all done; 1 done with failures (some pages or passes not stored, a file not\n"
        "written); 2 usage error; 3 the project or settings database could not be opened or written.\n");
    // The heading is added only when there are verbs to list; each verb's usage follows in table
    // order.
    if (!allVerbs().empty()) text += QStringLiteral("\nVerbs:\n");
    for (const Verb& v : allVerbs())
        text += QStringLiteral("  ") + QString::fromUtf8(v.usage) + QLatin1Char('\n');
    return text;
}

std::optional<QString> verbHelp(const QString& verb) {
    const Verb* v = findVerb(verb);
    if (!v) return std::nullopt;
    return QStringLiteral("Usage: quorvex ") + QString::fromUtf8(v->usage) +
           QStringLiteral(
               "\n\nExit status: 0 all done, 1 done with failures, 2 usage error, 3 the project or "
               "settings database could not be opened or written.\n");
}

QString unknownCommandText(const QString& word) {
    QString text = QStringLiteral("Unknown command '%1'.").arg(word);
    if (const QString near = closestMatch(word, verbNames()); !near.isEmpty())
        text += QStringLiteral(" Did you mean '%1'?").arg(near);
    text += QStringLiteral("\nVerbs: ") + verbNames().join(QStringLiteral(", ")) +
            QStringLiteral("\nquorvex --help says more.\n");
    return text;
}

// Only the word is lowered, so candidates are compared as given; the first candidate wins ties,
// and no candidates give an empty result. Example: "chrat" has 5 characters, so the allowance is
// 1, and "chart" at distance 1 is returned.
QString closestMatch(const QString& word, const QStringList& candidates) {
    QString best;
    int bestDistance = 0;
    for (const QString& c : candidates) {
        const int d = editDistance(word.toLower(), c);
        if (best.isEmpty() || d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    // A third of the word may be wrong, at least one character and at most three.
    const int allowed = std::clamp(int(word.size()) / 3, 1, 3);
    return bestDistance <= allowed ? best : QString();
}

// %1 is the verb list. The first word completes to a verb or a global option, the word after
// --help to a verb, and each later word follows the case for the verb in the first word.
QString bashCompletionScript() {
    QString script =
        QStringLiteral(
            "# bash completion for quorvex: the verbs, their options and the values of options that take a\n"
            "# fixed set of them. Made by `quorvex --bash-completion`.\n"
            "_quorvex() {\n"
            "    local cur prev\n"
            "    cur=\"${COMP_WORDS[COMP_CWORD]}\"\n"
            "    prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
            "    if [ \"$prev\" = --home ]; then COMPREPLY=($(compgen -d -- \"$cur\")); return; fi\n"
            "    if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
            "        COMPREPLY=($(compgen -W \"%1 --help --version --home\" -- \"$cur\"))\n"
            "        return\n"
            "    fi\n"
            "    if [ \"$prev\" = --help ] && [ \"$COMP_CWORD\" -eq 2 ]; then\n"
            "        COMPREPLY=($(compgen -W \"%1\" -- \"$cur\")); return\n"
            "    fi\n"
            "    case \"${COMP_WORDS[1]}\" in\n")
            .arg(wordList(verbNames()));
    // For each verb: an option with a fixed set completes to that set, any other value-taking
    // option except --home (handled at the top) completes to nothing, and a word starting with -
    // completes to the verb's options.
    for (const Verb& v : allVerbs()) {
        QStringList flags;
        QString valueCases;
        QStringList freeValues;
        for (const OptionSpec& s : optionsOf(v)) {
            flags.append(QStringLiteral("--") + s.name);
            if (!s.values.isEmpty())
                valueCases +=
                    QStringLiteral(
                        "            --%1) COMPREPLY=($(compgen -W \"%2\" -- \"$cur\")); return;;\n")
                        .arg(s.name, wordList(s.values));
            else if (s.takesValue && s.name != QLatin1String("home"))
                freeValues.append(QStringLiteral("--") + s.name);
        }
        script += QStringLiteral("    %1)\n        case \"$prev\" in\n").arg(QString::fromUtf8(v.name)) +
                  valueCases;
        if (!freeValues.isEmpty())
            script += QStringLiteral("            %1) return;;\n").arg(freeValues.join(QLatin1Char('|')));
        script +=
            QStringLiteral(
                "        esac\n"
                "        if [[ \"$cur\" == -* ]]; then COMPREPLY=($(compgen -W \"%1\" -- \"$cur\")); fi\n"
                "        ;;\n")
                .arg(wordList(flags));
    }
    // -o default lets bash fall back to file names when the function offers nothing, as for an
    // output file.
    script += QStringLiteral("    esac\n}\ncomplete -o default -F _quorvex quorvex\n");
    return script;
}

} // namespace qvx
