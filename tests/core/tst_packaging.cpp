// The desktop installation: `cmake --install` into a scratch prefix, its files checked by the
// desktop's own validators and tools (each part skips where its tool is not installed).

#include "CoreTestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The application id shared by the names of the desktop entry, metainfo, MIME package and icon
// files.
const QString kAppId = QStringLiteral("io.quorvex.Quorvex");

// Result of one tool run: the exit status, which is -1 when the tool did not finish or did not
// exit normally, and its merged output, trimmed.
struct Ran {
    int status = -1;
    QString out;
};

// Channels are merged so that error text lands in out and can be shown when a check fails. An
// empty env keeps the inherited environment.
Ran runTool(const QString& tool, const QStringList& args, const QProcessEnvironment& env = {}) {
    QProcess p;
    if (!env.isEmpty()) p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(tool, args);
    // A run that takes longer than two minutes returns the default Ran, with status -1.
    if (!p.waitForFinished(120000)) return {};
    // A crash reports -1 instead of an exit code.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()).trimmed()};
}

// Returns an empty string when the tool is not on PATH; the tests skip on that.
QString tool(const char* name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

} // namespace

class PackagingTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_prefix;
    QString m_share;

private slots:
    void initTestCase() {
        // Installs the build tree, whose path is compiled in as QUORVEX_BUILD_DIR, into the
        // scratch prefix. Every later test reads from that prefix, and a failed initTestCase stops
        // the test functions from running.
        const Ran installed =
            runTool(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(QUORVEX_BUILD_DIR),
                                              QStringLiteral("--prefix"), m_prefix.path()});
        QVERIFY2(installed.status == 0, qPrintable(installed.out));
        // Kept for the tests that work on the installed share folder.
        m_share = m_prefix.filePath(QStringLiteral("share"));
    }

    void installsEveryFile_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("program") << "bin/quorvex";
        QTest::newRow("menu entry") << "share/applications/" + kAppId + ".desktop";
        QTest::newRow("metainfo") << "share/metainfo/" + kAppId + ".metainfo.xml";
        QTest::newRow("MIME type") << "share/mime/packages/" + kAppId + ".xml";
        QTest::newRow("completion") << "share/bash-completion/completions/quorvex";
        // One row per hicolor size; the size appears twice in the folder name, so 48 gives
        // share/icons/hicolor/48x48/apps/.
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512})
            QTest::newRow(qPrintable(QStringLiteral("icon %1").arg(size)))
                << QStringLiteral("share/icons/hicolor/%1x%1/apps/").arg(size) + kAppId + ".png";
    }
    void installsEveryFile() {
        QFETCH(QString, path);
        const QFileInfo file(m_prefix.filePath(path));
        // An empty file fails as well as a missing one.
        QVERIFY2(file.isFile() && file.size() > 0, qPrintable(path));
        if (path.endsWith(QLatin1String(".png"))) {
            // Takes the fourth path section, such as 48x48, and the part before "x": 48.
            const int size = path.section(QLatin1Char('/'), 3, 3).section(QLatin1Char('x'), 0, 0).toInt();
            const QImage icon(file.filePath());
            QCOMPARE(icon.size(), QSize(size, size));
            // The logo, not a blank square: an opaque middle and transparent corners.
            QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);
            // size / 2 is the centre pixel, 8 for the 16-pixel icon.
            QCOMPARE(icon.pixelColor(size / 2, size / 2).alpha(), 255);
        }
        // The completion script only has to be present, not empty and readable.
        if (path.endsWith(QLatin1String("completions/quorvex")))
            QVERIFY(QFile(file.filePath()).open(QIODevice::ReadOnly));
    }

    void desktopEntryAndMetainfoAreValid() {
        if (tool("desktop-file-validate").isEmpty() || tool("appstreamcli").isEmpty())
            QSKIP("desktop-file-validate or appstreamcli is missing (bash scripts/test-deps.sh)");
        const QString desktop = m_share + "/applications/" + kAppId + ".desktop";
        const Ran entry = runTool(tool("desktop-file-validate"), {desktop});
        // desktop-file-validate must also print nothing, so its warnings fail the test as well as
        // its errors.
        QVERIFY2(entry.status == 0 && entry.out.isEmpty(), qPrintable(entry.out));
        const Ran meta = runTool(tool("appstreamcli"),
                                 {"validate", "--no-net", m_share + "/metainfo/" + kAppId + ".metainfo.xml"});
        QVERIFY2(meta.status == 0, qPrintable(meta.out));
        QFile f(desktop);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        // From the menu the program keeps its data where desktop programs do.
        QVERIFY(text.contains("\nExec=quorvex --desktop %F\n"));
        // This ties the entry to the type that projectFilesOpenWithTheProgram looks up through
        // xdg-mime.
        QVERIFY(text.contains("\nMimeType=application/x-quorvex-project;\n"));
    }

    // A project file is of the program's own type and the menu entry opens it.
    void projectFilesOpenWithTheProgram() {
        if (tool("update-mime-database").isEmpty() || tool("update-desktop-database").isEmpty() ||
            tool("xdg-mime").isEmpty() || tool("gio").isEmpty())
            QSKIP("shared-mime-info, desktop-file-utils, xdg-utils or gio is missing");
        // Builds the MIME and desktop caches inside the prefix, so that the lookups below can find
        // the installed type and entry.
        QVERIFY(runTool(tool("update-mime-database"), {m_share + "/mime"}).status == 0);
        QVERIFY(runTool(tool("update-desktop-database"), {m_share + "/applications"}).status == 0);
        QTemporaryDir user;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Data is searched only in the prefix, and a scratch user folder replaces the user's own
        // data and config folders.
        env.insert("XDG_DATA_DIRS", m_share);
        env.insert("XDG_DATA_HOME", user.filePath("data"));
        env.insert("XDG_CONFIG_HOME", user.filePath("config"));
        // With no desktop name and no display, xdg-mime has no desktop to tailor its lookup to.
        env.remove("XDG_CURRENT_DESKTOP");
        env.remove("DISPLAY");
        const Ran handler =
            runTool(tool("xdg-mime"), {"query", "default", "application/x-quorvex-project"}, env);
        QCOMPARE(handler.out, kAppId + ".desktop");

        const QString project = user.filePath("Mine.prj");
        QFile f(project);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A 4096-byte file that begins with SQLite's 16-byte header, so both content sniffing and
        // the .prj name can match the project type.
        f.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\0'));
        f.close();
        const Ran type = runTool(tool("gio"), {"info", "-a", "standard::content-type", project}, env);
        QVERIFY2(type.out.contains("standard::content-type: application/x-quorvex-project"),
                 qPrintable(type.out));
    }
};

QTEST_GUILESS_MAIN(PackagingTest)
#include "tst_packaging.moc"
