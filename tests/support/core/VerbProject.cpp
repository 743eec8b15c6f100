/*
 * Builds a test project by running the real program's verbs against a scratch home, and holds the
 * helpers those tests share. The helpers run a program with a timeout, tell a clean end from a
 * crash or sanitizer report, generate pasted passes and report pages, fingerprint a project's rows
 * and files, and list temporary leftovers. buildProject sets m_bin and the project paths, and
 * run() needs m_bin, so buildProject comes first.
 */
#include "VerbProject.h"

#include "CoreTestSupport.h"

#include "core/db/Sqlite.h"
#include "core/platform/Platform.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace qvx::test {

// A line is tab-separated: the pass number, i*1.5, i%50, four fixed numbers, then the inputs a=i,
// b=i%7 and c=0.(i%9), ending in CRLF. For example, i=12 gives
// "12\t18\t12\t1.2\t3.4\t5\t6\ta=12\tb=5\tc=0.3".
QByteArray pastedPasses(int from, int to) {
    QByteArray text;
    for (int i = from; i < to; ++i)
        text += QStringLiteral("%1\t%2\t%3\t1.2\t3.4\t5\t6\ta=%4\tb=%5\tc=0.%6\r\n")
                    .arg(i)
                    .arg(i * 1.5)
                    .arg(i % 50)
                    .arg(i)
                    .arg(i % 7)
                    .arg(i % 9)
                    .toUtf8();
    return text;
}

// The name replaces the bold "Super Model" text. A positive padding adds an HTML comment of that
// many 'x' just before </body>, which makes the file larger.
QByteArray page(const QString& name, int padding) {
    QByteArray bytes = readFile(localFixture(QStringLiteral("reports/en_super_model.htm")));
    bytes.replace("<b>Super Model</b>", "<b>" + name.toUtf8() + "</b>");
    if (padding > 0) bytes.replace("</body>", "<!--" + QByteArray(padding, 'x') + "-->\r\n</body>");
    return bytes;
}

Run runProgram(const QString& program, const QStringList& args, int timeoutMs) {
    QProcess p;
    p.start(program, args);
    Run r;
    // A run past the timeout is killed and reaped. The Run keeps its defaults, crashed true and
    // exit code -1, so a caller never takes a timeout for a clean end.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.output = QStringLiteral("<timed out>");
        return r;
    }
    r.crashed = p.exitStatus() != QProcess::NormalExit;
    r.exitCode = p.exitCode();
    // Standard output comes first, then standard error, so the interleaving of the two streams is
    // lost.
    r.output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return r;
}

// A sanitizer can report and the process can still exit normally, so the output text is checked as
// well as the exit status.
bool endedCleanly(const Run& r) {
    return !r.crashed && !r.output.contains(QLatin1String("Sanitizer")) &&
           !r.output.contains(QLatin1String("runtime error:"));
}

// What a project holds: its rows and its files, to compare before and after a failure.
QStringList projectState(const QString& projectFile, const QString& projectFolder) {
    QStringList state;
    SqliteDb db(projectFile); // as the program opens it: rolls back a write cut short
    for (const QString& table :
         {QStringLiteral("datarep"), QStringLiteral("dataopt"), QStringLiteral("files")}) {
        // Ordering by id keeps the hash independent of storage order. Each table yields its row
        // count and a SHA-256 over every column's bytes, with a null column hashed as a marker.
        auto st = db.prepare(QStringLiteral("select * from ") + table + QStringLiteral(" order by id"));
        QCryptographicHash hash(QCryptographicHash::Sha256);
        int rows = 0;
        while (st.step()) {
            ++rows;
            for (int c = 0; c < st.columnCount(); ++c)
                hash.addData(st.isNull(c) ? QByteArray("<null>") : st.blob(c));
        }
        state.append(
            table + QStringLiteral(": %1 rows %2").arg(rows).arg(QString::fromLatin1(hash.result().toHex())));
    }
    // SQLite's integrity check yields "ok" in its first row for a sound file, otherwise the first
    // problem found.
    auto check = db.prepare(QStringLiteral("PRAGMA integrity_check"));
    check.step();
    state.append(QStringLiteral("integrity: ") + check.text(0));
    QDir folder(projectFolder);
    // Hidden files are included, and each file is listed by name with its size, so a file that
    // appears, vanishes or changes length changes the state. Contents are not compared.
    for (const QFileInfo& f : folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        state.append(f.fileName() + QStringLiteral(" %1").arg(f.size()));
    // The Reports subfolder is listed the same way, with its entries prefixed by the folder name.
    for (const QString& sub : {QStringLiteral("Reports")})
        for (const QFileInfo& f : QDir(projectFolder + QLatin1Char('/') + sub)
                                      .entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
            state.append(sub + QLatin1Char('/') + f.fileName() + QStringLiteral(" %1").arg(f.size()));
    return state;
}

// Temporary files a write through a temporary copy would leave behind when it is cut short.
QStringList leftovers(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    // A name is kept when it contains ".tmp" or '~', or ends in a dot followed by six letters or
    // digits (such as "Store.prj.a1B2c3"); every other name is dropped.
    names.removeIf([](const QString& n) {
        return !n.contains(QLatin1String(".tmp")) && !n.contains(QLatin1Char('~')) &&
               !n.contains(QRegularExpression(QStringLiteral("\\.[A-Za-z0-9]{6}$")));
    });
    return names;
}

Run VerbProjectTest::run(const QStringList& args, const QString& limitBytes, const QString& asUser) {
    QString program = m_bin;
    QStringList arguments = args;
    // With a limit, the run becomes "prlimit --fsize=N -- bin args...", so the program writes
    // under a file-size limit of N bytes.
    if (!limitBytes.isEmpty()) {
        arguments.prepend(program);
        arguments.prepend(QStringLiteral("--"));
        arguments.prepend(QStringLiteral("--fsize=") + limitBytes);
        program = QStringLiteral("prlimit");
    }
    // This wrapping comes after the limit, so with both set the command is "setpriv ... -- prlimit
    // --fsize=N -- bin args...".
    if (!asUser.isEmpty()) {
        arguments = QStringList{QStringLiteral("--reuid=") + asUser, QStringLiteral("--regid=") + asUser,
                                QStringLiteral("--clear-groups"), QStringLiteral("--"), program} +
                    arguments;
        program = QStringLiteral("setpriv");
    }
    return runProgram(program, arguments);
}

QStringList VerbProjectTest::verb(const QString& name, const QString& home) const {
    // The home is passed in, so a test can point a verb at a home other than m_home.
    return {name, QStringLiteral("--project"), kProject, QStringLiteral("--home"), home};
}
QString VerbProjectTest::input(const QString& name, const QByteArray& bytes) {
    const QString path = m_input.filePath(name);
    writeFile(path, bytes);
    return path;
}

void VerbProjectTest::buildProject(int passes) {
    // The user folder is <home>/<login name>/; it holds Store.prj and, beside it, the project
    // folder Store.
    m_bin = qEnvironmentVariable("QUORVEX_BIN");
    m_userDir = m_home.path() + QLatin1Char('/') + GetUserLoginName() + QLatin1Char('/');
    m_projectFile = m_userDir + kProject + QStringLiteral(".prj");
    m_projectFolder = m_userDir + kProject;
    // The passes go in first, then the two pages; only one.htm gets a chart image.
    const Run a = run(verb(QStringLiteral("import-optimization"), m_home.path()) +
                      QStringList{input(QStringLiteral("passes.txt"), pastedPasses(0, passes))});
    // A failed QVERIFY returns from buildProject at once, so the later steps are skipped and the
    // caller must check for failure.
    QVERIFY2(a.exitCode == 0, qPrintable(a.output));
    QDir().mkpath(m_input.filePath(QStringLiteral("pages")));
    input(QStringLiteral("pages/one.htm"), page(QStringLiteral("One")));
    input(QStringLiteral("pages/two.htm"), page(QStringLiteral("Two")));
    QVERIFY(QFile::copy(test::localFixture(QStringLiteral("reports/en_super_model.gif")),
                        m_input.filePath(QStringLiteral("pages/one.gif"))));
    const Run b =
        run(verb(QStringLiteral("import-reports"), m_home.path()) + QStringList{m_input.filePath("pages")});
    QVERIFY2(b.exitCode == 0, qPrintable(b.output));
    // Opening the project once writes the stored pages back to its folder (an empty chart file
    // for the page without one): the state the tests below compare against.
    const Run c =
        run(verb(QStringLiteral("export"), m_home.path()) +
            QStringList{QStringLiteral("--table"), QStringLiteral("reports"), QStringLiteral("--format"),
                        QStringLiteral("csv"), m_input.filePath(QStringLiteral("first.csv"))});
    QVERIFY2(c.exitCode == 0, qPrintable(c.output));
}

} // namespace qvx::test
