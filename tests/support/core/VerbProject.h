#pragma once
// A project built through the command-line verbs in a scratch home, for the tests that run the real
// program against storage that refuses what it writes, and the helpers those tests share.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace qvx::test {

inline const QString kProject = QStringLiteral("Store");

struct Run {
    int exitCode = -1;
    bool crashed = true;
    QString output;
};

// Runs `program` and collects its exit and output; a run past `timeoutMs` is killed.
Run runProgram(const QString& program, const QStringList& args, int timeoutMs = 120000);
// No crash and no sanitizer report in the program's output.
bool endedCleanly(const Run& r);
// Pasted optimization passes from..to-1, three inputs each.
QByteArray pastedPasses(int from, int to);
// The hand-made English report page under another expert name, optionally padded after the chart.
QByteArray page(const QString& name, int padding = 0);
// What a project holds: its rows and its files, to compare before and after a failure.
QStringList projectState(const QString& projectFile, const QString& projectFolder);
// Temporary files a write through a temporary copy would leave behind when it is cut short.
QStringList leftovers(const QString& folder);

// Base of such tests: the program (QUORVEX_BIN), a home and an input folder, and a project of
// `passes` pasted passes and two reports, opened once by an export.
class VerbProjectTest : public QObject {
    Q_OBJECT

protected:
    QString m_bin;
    QTemporaryDir m_home;
    QTemporaryDir m_input;
    QString m_userDir, m_projectFile, m_projectFolder;

    // Runs the program with `args`, under a file-size limit and as another user when given.
    Run run(const QStringList& args, const QString& limitBytes = QString(),
            const QString& asUser = QString());
    QStringList verb(const QString& name, const QString& home) const;
    QString input(const QString& name, const QByteArray& bytes);
    // Call from initTestCase after checking that QUORVEX_BIN is set.
    void buildProject(int passes);
};

} // namespace qvx::test
