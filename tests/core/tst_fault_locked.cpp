// A project database held by another program (the sqlite3 shell inside BEGIN EXCLUSIVE): the
// report import and the export wait a moment, then say the database is locked and change nothing;
// once it is free, the same import works. (Each statement waits out SQLite's busy timeout, so one
// writer and one reader are tried, not every verb.)

#include "TestSupport.h"

#include "core/db/Sqlite.h"
#include "core/platform/Platform.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace qvx;

namespace {

const QString kProject = QStringLiteral("Store");

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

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

QByteArray page(const QString& name, int padding = 0) {
    QByteArray bytes = readBytes(test::localFixture(QStringLiteral("reports/en_super_model.htm")));
    bytes.replace("<b>Super Model</b>", "<b>" + name.toUtf8() + "</b>");
    if (padding > 0) bytes.replace("</body>", "<!--" + QByteArray(padding, 'x') + "-->\r\n</body>");
    return bytes;
}

struct Run {
    int exitCode = -1;
    bool crashed = true;
    QString output;
};

bool endedCleanly(const Run& r) {
    return !r.crashed && !r.output.contains(QLatin1String("Sanitizer")) &&
           !r.output.contains(QLatin1String("runtime error:"));
}

// What a project holds: its rows and its files, to compare before and after a failure.
QStringList projectState(const QString& projectFile, const QString& projectFolder) {
    QStringList state;
    SqliteDb db(projectFile); // as the program opens it: rolls back a write cut short
    for (const QString table :
         {QStringLiteral("datarep"), QStringLiteral("dataopt"), QStringLiteral("files")}) {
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
    auto check = db.prepare(QStringLiteral("PRAGMA integrity_check"));
    check.step();
    state.append(QStringLiteral("integrity: ") + check.text(0));
    QDir folder(projectFolder);
    for (const QFileInfo& f : folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        state.append(f.fileName() + QStringLiteral(" %1").arg(f.size()));
    for (const QString sub : {QStringLiteral("Reports")})
        for (const QFileInfo& f : QDir(projectFolder + QLatin1Char('/') + sub)
                                      .entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
            state.append(sub + QLatin1Char('/') + f.fileName() + QStringLiteral(" %1").arg(f.size()));
    return state;
}

// Temporary files a write through a temporary copy would leave behind when it is cut short.
QStringList leftovers(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.removeIf([](const QString& n) {
        return !n.contains(QLatin1String(".tmp")) && !n.contains(QLatin1Char('~')) &&
               !n.contains(QRegularExpression(QStringLiteral("\\.[A-Za-z0-9]{6}$")));
    });
    return names;
}

} // namespace

class FaultLockedTest : public QObject {
    Q_OBJECT

    QString m_bin;
    QTemporaryDir m_home;
    QTemporaryDir m_input;
    QString m_userDir, m_projectFile, m_projectFolder;

    Run run(const QStringList& args, const QString& limitBytes = QString(),
            const QString& asUser = QString()) {
        QString program = m_bin;
        QStringList arguments = args;
        if (!limitBytes.isEmpty()) {
            arguments.prepend(program);
            arguments.prepend(QStringLiteral("--"));
            arguments.prepend(QStringLiteral("--fsize=") + limitBytes);
            program = QStringLiteral("prlimit");
        }
        if (!asUser.isEmpty()) {
            arguments = QStringList{QStringLiteral("--reuid=") + asUser, QStringLiteral("--regid=") + asUser,
                                    QStringLiteral("--clear-groups"), QStringLiteral("--"), program} +
                        arguments;
            program = QStringLiteral("setpriv");
        }
        QProcess p;
        p.start(program, arguments);
        Run r;
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            r.output = QStringLiteral("<timed out>");
            return r;
        }
        r.crashed = p.exitStatus() != QProcess::NormalExit;
        r.exitCode = p.exitCode();
        r.output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return r;
    }
    QStringList verb(const QString& name, const QString& home) const {
        return {name, QStringLiteral("--project"), kProject, QStringLiteral("--home"), home};
    }
    QString input(const QString& name, const QByteArray& bytes) {
        const QString path = m_input.filePath(name);
        writeBytes(path, bytes);
        return path;
    }

private slots:
    void initTestCase() {
        m_bin = qEnvironmentVariable("QUORVEX_BIN");
        if (m_bin.isEmpty()) QSKIP("QUORVEX_BIN does not name the program (run through ctest)");
        m_userDir = m_home.path() + QLatin1Char('/') + GetUserLoginName() + QLatin1Char('/');
        m_projectFile = m_userDir + kProject + QStringLiteral(".prj");
        m_projectFolder = m_userDir + kProject;
        // A project of 200 passes and two reports.
        const Run a = run(verb(QStringLiteral("import-optimization"), m_home.path()) +
                          QStringList{input(QStringLiteral("passes.txt"), pastedPasses(0, 200))});
        QVERIFY2(a.exitCode == 0, qPrintable(a.output));
        QDir().mkpath(m_input.filePath(QStringLiteral("pages")));
        input(QStringLiteral("pages/one.htm"), page(QStringLiteral("One")));
        input(QStringLiteral("pages/two.htm"), page(QStringLiteral("Two")));
        QVERIFY(QFile::copy(test::localFixture(QStringLiteral("reports/en_super_model.gif")),
                            m_input.filePath(QStringLiteral("pages/one.gif"))));
        const Run b = run(verb(QStringLiteral("import-reports"), m_home.path()) +
                          QStringList{m_input.filePath("pages")});
        QVERIFY2(b.exitCode == 0, qPrintable(b.output));
        // Opening the project once writes the stored pages back to its folder (an empty chart file
        // for the page without one): the state the tests below compare against.
        const Run c =
            run(verb(QStringLiteral("export"), m_home.path()) +
                QStringList{QStringLiteral("--table"), QStringLiteral("reports"), QStringLiteral("--format"),
                            QStringLiteral("csv"), m_input.filePath(QStringLiteral("first.csv"))});
        QVERIFY2(c.exitCode == 0, qPrintable(c.output));
    }

    // Another program holds the database with BEGIN EXCLUSIVE: the imports and the export wait a
    // moment, then say the database is locked; once it is free, the same import works.
    void lockedByAnotherProgram() {
        if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            QSKIP("the sqlite3 program is not installed (scripts/deps.sh installs it)");
        const QStringList before = projectState(m_projectFile, m_projectFolder);
        QProcess holder;
        holder.start(QStringLiteral("sqlite3"), {m_projectFile});
        QVERIFY(holder.waitForStarted());
        holder.write("BEGIN EXCLUSIVE;\nselect count(*) from dataopt;\n");
        QVERIFY(holder.waitForBytesWritten(5000));
        // Locked once a writer of our own is refused.
        bool locked = false;
        for (int i = 0; i < 100 && !locked; ++i) {
            try {
                SqliteDb probe(m_projectFile);
                probe.exec(QStringLiteral("PRAGMA busy_timeout=0; BEGIN IMMEDIATE; ROLLBACK;"));
                QThread::msleep(50);
            } catch (const SqlError&) {
                locked = true;
            }
        }
        QVERIFY(locked);

        const QString out = m_input.filePath(QStringLiteral("locked.csv"));
        const QList<Run> runs = {
            run(verb(QStringLiteral("import-reports"), m_home.path()) +
                QStringList{input(QStringLiteral("three.htm"), page(QStringLiteral("Three")))}),
            run(verb(QStringLiteral("export"), m_home.path()) +
                QStringList{QStringLiteral("--table"), QStringLiteral("reports"), QStringLiteral("--format"),
                            QStringLiteral("csv"), out}),
        };
        holder.write("ROLLBACK;\n");
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        for (const Run& r : runs) {
            QVERIFY2(endedCleanly(r), qPrintable(r.output));
            QVERIFY2(r.exitCode != 0, qPrintable(r.output));
            QVERIFY2(r.output.contains(QLatin1String("database is locked")), qPrintable(r.output));
        }
        QVERIFY(!QFileInfo::exists(out));
        QCOMPARE(projectState(m_projectFile, m_projectFolder).join(QLatin1Char('\n')),
                 before.join(QLatin1Char('\n')));

        const Run again = run(verb(QStringLiteral("import-reports"), m_home.path()) +
                              QStringList{m_input.filePath(QStringLiteral("three.htm"))});
        QVERIFY2(again.exitCode == 0 && again.output.contains(QLatin1String("Reports imported: 1")),
                 qPrintable(again.output));
    }
};

QTEST_GUILESS_MAIN(FaultLockedTest)
#include "tst_fault_locked.moc"
