#pragma once
// Helpers shared by every test: a scratch home folder with a started application, a recorder of
// database errors, project set-up and the location of the real terminal fixtures.

#include "core/base/DbErrors.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace qvx::test {

// Records every database error while alive.
class DbErrorRecorder {
public:
    DbErrorRecorder();
    ~DbErrorRecorder();
    QStringList errors;

private:
    DbErrorHandler m_previous;
};

// A fresh home folder; start() runs the start-up sequence in it.
class TempHome {
public:
    TempHome();
    bool start(); // false with the start-up error in lastError
    QString path() const { return m_dir.path(); }
    QString lastError;

private:
    QTemporaryDir m_dir;
};

// A setting of the current project's ini table; "<none>" when there is no row.
QString iniValue(const QString& section, const QString& sub);
// The first column of every row of `sql` run on the current project database.
QStringList column(const QString& sql);
void exec(const QString& sql);

// Writes `bytes` to `path` whole, creating its folders; records a test failure and returns false
// when it cannot.
bool writeFile(const QString& path, const QByteArray& bytes = "x");
// The bytes of `path`; empty when it cannot be read.
QByteArray readFile(const QString& path);

// Creates (and opens) a project named `name` in the started application; sets it current.
void createProject(const QString& name);

// The real Strategy Tester files beside the repository; empty when absent.
QString sharedFixtures();
QString sharedFixture(const QString& relative);
QString localFixture(const QString& relative);
// The passes of the real optimization report page, as the terminal's result table is copied: seven
// result cells, then name=value inputs, TAB-separated, one line each. Empty without the fixtures.
QStringList realOptimizationLines();

// Runs `work` in a child process of its own and gives how far the child's peak resident memory
// rose above its level before, in KiB; -1 when `work` returned false or the child did not end well.
double peakMemoryRiseInChildKiB(const std::function<bool()>& work);
// AddressSanitizer pads every block and keeps freed ones in quarantine: the peak memory of a
// sanitizer build says nothing of the program's own, so bounds on it are checked only without it.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kMemoryFiguresHold = false;
#else
inline constexpr bool kMemoryFiguresHold = true;
#endif

} // namespace qvx::test

// Skips the current test when the shared fixtures are not beside the repository.
#define QVX_REQUIRE_SHARED_FIXTURES()                                                                        \
    do {                                                                                                     \
        if (qvx::test::sharedFixtures().isEmpty())                                                           \
            QSKIP("../shared/fixtures/mt4 is not beside the repository; real-page tests skipped");           \
    } while (0)
