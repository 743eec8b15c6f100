// Build-time tool: writes the program's logo as the PNG icons of the hicolor theme,
// DIR/hicolor/NxN/apps/NAME.png for each size given.

#include "ui/app/AppIcons.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3) {
        QTextStream(stderr) << "usage: quorvex_make_icons DIR NAME SIZE...\n";
        return 2;
    }
    for (const QString& size : args.mid(2)) {
        const int pixels = size.toInt();
        const QString folder = QStringLiteral("%1/hicolor/%2x%2/apps").arg(args[0]).arg(pixels);
        const QString file = folder + QLatin1Char('/') + args[1] + QStringLiteral(".png");
        if (pixels <= 0 || !QDir().mkpath(folder) || !qvx::logoPixmap(pixels).save(file, "PNG")) {
            QTextStream(stderr) << "cannot write " << file << '\n';
            return 1;
        }
    }
    return 0;
}
