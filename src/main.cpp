// The quorvex executable: the GUI, or a command-line verb that needs no display. The first argument
// decides; a wrong command line ends at once with status 2 and never starts a window.

#include "core/app/CommandLine.h"
#include "core/app/StartArguments.h"
#include "core/settings/Version.h"
#include "ui/shell/ChartPngWriter.h"
#include "ui/shell/GuiApp.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <csignal>
#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    // A write past the file-size limit (ulimit -f) must fail like a full disk, with a message and the
    // file left as it was, instead of killing the program by the default action of SIGXFSZ.
    std::signal(SIGXFSZ, SIG_IGN);

    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));

    QTextStream out(stdout), err(stderr);
    const QString first = args.value(0);
    if (first == QLatin1String("--version")) {
        out << "Quorvex " << qvx::GetVersionString() << Qt::endl;
        return qvx::kExitDone;
    }
    // --help anywhere before a verb: the program's help; `--help VERB`: that verb's usage alone.
    const bool helpFirst = first == QLatin1String("--help") || first == QLatin1String("-h");
    if (helpFirst || (!qvx::isVerb(first) &&
                      (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))))) {
        if (!helpFirst || args.size() < 2) {
            out << qvx::commandLineHelp();
            return qvx::kExitDone;
        }
        if (const auto usage = qvx::verbHelp(args[1])) {
            out << *usage;
            return qvx::kExitDone;
        }
        err << qvx::unknownCommandText(args[1]);
        return qvx::kExitUsage;
    }
    if (first == QLatin1String("--bash-completion")) {
        out << qvx::bashCompletionScript();
        return qvx::kExitDone;
    }
    if (qvx::isVerb(first)) {
        // The chart verb paints text, which needs a GUI application: on the offscreen platform it
        // needs no display either.
        std::unique_ptr<QCoreApplication> application;
        if (first == QLatin1String("chart")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            application = std::make_unique<QGuiApplication>(argc, argv);
            qvx::installChartPngWriter();
        } else {
            application = std::make_unique<QCoreApplication>(argc, argv);
        }
        args.removeFirst();
        qvx::CommandLine cl{args, out, err};
        return qvx::runVerb(first, cl);
    }

    const qvx::StartArguments start = qvx::parseStartArguments(args);
    if (!start.error.isEmpty()) {
        err << start.error << Qt::flush;
        return qvx::kExitUsage;
    }
    return qvx::runGui(argc, argv, start);
}
