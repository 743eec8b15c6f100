// The quorvex executable: the GUI, or a command-line verb that needs no display.

#include "core/app/CommandLine.h"
#include "core/app/Version.h"
#include "ui/app/GuiApp.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
    // A write past the file-size limit (ulimit -f) must fail like a full disk, with a message and the
    // file left as it was, instead of killing the program by the default action of SIGXFSZ.
    std::signal(SIGXFSZ, SIG_IGN);

    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));

    QTextStream out(stdout), err(stderr);
    if (args.contains(QStringLiteral("--version"))) {
        out << "Quorvex " << qvx::GetVersionString() << Qt::endl;
        return 0;
    }
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out << qvx::commandLineHelp();
        return 0;
    }
    if (!args.isEmpty() && qvx::isVerb(args.first())) {
        QCoreApplication application(argc, argv);
        const QString verb = args.takeFirst();
        qvx::CommandLine cl{args, out, err};
        return qvx::runVerb(verb, cl);
    }

    qvx::CommandLine cl{args, out, err};
    const QString home = cl.takeOption(QStringLiteral("home"));
    return qvx::runGui(argc, argv, home);
}
