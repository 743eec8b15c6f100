#include "core/app/CommandLine.h"

#include "core/app/AppState.h"
#include "core/app/Startup.h"
#include "core/optimization/OptimizationCli.h"
#include "core/optimization/StabilityVerb.h"
#include "core/project/ProjectDb.h"
#include "core/reports/ImportReportsCommand.h"
#include "core/table/ExportVerb.h"
#include "core/table/SaveSetVerb.h"

#include <QFileInfo>

#include <functional>

namespace qvx {

namespace {

struct Verb {
    const char* name;
    const char* usage;
    std::function<int(CommandLine&)> run;
};

// Every verb of the program, in the order --help lists them.
const std::vector<Verb>& allVerbs() {
    static const std::vector<Verb> verbs = {
        {"import-optimization", kImportOptimizationUsage, runImportOptimizationVerb},
        {"import-reports", kImportReportsUsage, runImportReportsVerb},
        {"export", kExportVerbUsage, runExportVerb},
        {"save-set", kSaveSetVerbUsage, runSaveSetVerb},
        {"stability", kStabilityVerbUsage, runStabilityVerb},
    };
    return verbs;
}

} // namespace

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

bool CommandLine::takeFlag(const QString& name) {
    return args.removeAll(QStringLiteral("--") + name) > 0;
}

bool startVerbWithProject(CommandLine& cl, bool create) {
    const QString home = cl.takeOption(QStringLiteral("home"));
    const QString name = cl.takeOption(QStringLiteral("project"));
    if (name.isEmpty()) {
        cl.err << "--project NAME is required." << Qt::endl;
        return false;
    }
    const StartupResult started = RunStartup({home});
    if (!started.ok) {
        cl.err << started.error << Qt::endl;
        return false;
    }
    const ProjectPaths project = ProjectPaths::forName(app().UserDir, name);
    if (!create && !QFileInfo(project.file).isFile()) {
        cl.err << "No project " << name << " in " << app().UserDir << Qt::endl;
        return false;
    }
    app().setProject(project.name, project.file);
    OpenProject();
    if (!app().hasProject() || !QFileInfo(project.file).isFile()) {
        cl.err << "The project " << name << " cannot be opened." << Qt::endl;
        return false;
    }
    return true;
}

bool isVerb(const QString& name) {
    for (const Verb& v : allVerbs())
        if (name == QLatin1String(v.name)) return true;
    return false;
}

int runVerb(const QString& name, CommandLine& cl) {
    for (const Verb& v : allVerbs())
        if (name == QLatin1String(v.name)) return v.run(cl);
    cl.err << "Unknown command: " << name << Qt::endl;
    return 2;
}

QString commandLineHelp() {
    QString text = QStringLiteral(
        "Usage: quorvex [--home DIR]            start the program\n"
        "       quorvex --version               print the version\n"
        "       quorvex VERB [options]          batch work without a display\n"
        "\n"
        "--home DIR (or QUORVEX_HOME) names the folder that holds the user folder; the default is the\n"
        "current directory.\n");
    if (!allVerbs().empty()) text += QStringLiteral("\nVerbs:\n");
    for (const Verb& v : allVerbs())
        text += QStringLiteral("  ") + QString::fromUtf8(v.usage) + QLatin1Char('\n');
    return text;
}

} // namespace qvx
