// The reports window driven headless through the main window's command: opening, the view
// arrangement, the import (Add, folder progress, Cancel, drops), filters and filter files,
// marking, deleting, exports, Save All SET, comparison, grouping, the note and the round trip of
// filters and layout through closing and reopening.

#include "MainWindowTest.h"
#include "TestSupport.h"

#include "core/base/AppState.h"
#include "core/db/SqlQuote.h"
#include "core/db/Sqlite.h"
#include "core/i18n/MainTexts.h"
#include "core/settings/SettingsStore.h"
#include "core/table/BrowserKind.h"
#include "core/table/FilterState.h"
#include "ui/app/ExternalLinks.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/DetailPanel.h"
#include "ui/reports/BrowserPanels.h"
#include "ui/reports/ChartView.h"
#include "ui/reports/ReportsWindow.h"
#include "ui/shell/MainForm.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace qvx;

namespace {

using test::child;
using test::click;
using test::column;
using test::exec;
using test::iniValue;

// Object names of the reports browser's buttons, boxes and pictures; every test finds its widgets
// through these with child() and click().
const BrowserControls& controls = BrowserKind::reports().controls;

// A report record with the given inputs; the input columns are added once.
void addRecord(const QString& name, const QString& symbol, const QString& settings, double profit = 100) {
    // Opens the project database afresh on each call, so the helper can run before the window
    // exists.
    SqliteDb db(app().ProjectFile);
    // Adding a column that already exists throws SqlError, which is swallowed. Only the first call
    // in a test really adds the three input columns.
    for (const QString& c : {QStringLiteral("Var_Lots double"), QStringLiteral("Var_Step double"),
                             QStringLiteral("Var_Comment varchar(255)")}) {
        try {
            db.exec(QStringLiteral("ALTER TABLE datarep ADD ") + c);
        } catch (const SqlError&) {
        }
    }
    // Picks the inputs out of the settings text. For example, "Lots=0.1\nStep=25" gives lots
    // "0.1", step "25" and an empty comment. The offsets 5 and 8 are the lengths of "Lots=" and
    // "Comment=".
    QString lots, step, comment;
    for (const QString& line : settings.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Lots="))) lots = line.mid(5);
        if (line.startsWith(QLatin1String("Step="))) step = line.mid(5);
        if (line.startsWith(QLatin1String("Comment="))) comment = line.mid(8);
    }
    // Lots and step go in unquoted as numbers, or NULL when absent. The comment is always quoted,
    // so a missing comment is stored as an empty string rather than NULL.
    db.exec(QStringLiteral(
                "insert into datarep (Name,Symbol,Period,Model,DateFrom,DateTo,TotalProfit,MaxDrawdown,"
                "Settings,Var_Lots,Var_Step,Var_Comment) values (%1,%2,'H1','Every tick','2013-01-01',"
                "'2013-12-31',%3,50,%4,%5,%6,%7)")
                .arg(quoteLiteral(name), quoteLiteral(symbol), QString::number(profit),
                     quoteLiteral(settings), lots.isEmpty() ? QStringLiteral("NULL") : lots,
                     step.isEmpty() ? QStringLiteral("NULL") : step, quoteLiteral(comment)));
}

// Copies one local fixture into the folder, creating it first. QFile::copy does not overwrite, so
// each name can be copied into a folder only once.
void copyFixture(const QString& name, const QString& folder) {
    QDir().mkpath(folder);
    QVERIFY(
        QFile::copy(test::localFixture(QStringLiteral("reports/") + name), folder + QLatin1Char('/') + name));
}

// Returns "<missing>" when the file cannot be opened, so a comparison against expected contents
// fails with a visible value instead of matching an empty text.
QString readText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
    return QString::fromLatin1(f.readAll());
}

} // namespace

// Each slot starts from a fresh home and project (init) and closes the main window afterwards.
// m_opened collects the URLs the window asks to open externally.
class ReportsWindowTest : public test::MainWindowTest {
    Q_OBJECT
    QList<QUrl> m_opened;

    // Triggers the main form's reports action and takes the last MDI child as the new window.
    // Yields nullptr when no child window exists.
    ReportsWindow* open() {
        m_form->findChild<QAction*>(QStringLiteral("ReportsStrategyTester"))->trigger();
        QList<MdiChild*> children = m_form->childWindows();
        return children.isEmpty() ? nullptr : qobject_cast<ReportsWindow*>(children.last());
    }
    // Closing alone leaves the window pending deletion. Flushing the deferred deletes makes its
    // close-time writes, such as ini rows and GridSTR.ini, happen before the caller's assertions.
    void closeWindow(QWidget* w) {
        QPointer<QWidget> guard(w);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Text of the most recent dialog the fake dialogs recorded, or an empty string when none was
    // shown.
    QString lastMessage() const {
        return m_dialogs->calls.isEmpty() ? QString() : m_dialogs->calls.last().text;
    }

private slots:
    // Installed once for the whole run, so no real browser or folder is ever opened. The lambda
    // reports success by returning true; init empties the list for each test.
    void initTestCase() {
        setExternalUrlOpener([this](const QUrl& url) {
            m_opened.append(url);
            return true;
        });
    }

    // On failure the message carries the home's lastError.
    void init() {
        QVERIFY2(startHomeWithProject(), qPrintable(m_home->lastError));
        showMainWindow();
        m_opened.clear();
    }

    void cleanup() { closeMainWindow(); }

    // With no records, opening shows exactly one "DataBase" message. The stored arrangement keeps
    // only the grid half visible, and the screen half cannot be shown.
    void emptyProjectShowsOnlyTheDataWindow() {
        ReportsWindow* w = open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(),
                 QStringLiteral("Strategy Tester Reports (Add or analyze Strategy Tester Reports)"));
        QCOMPARE(m_dialogs->calls.size(), 1);
        QCOMPARE(m_dialogs->calls[0].caption, QStringLiteral("DataBase"));
        QCOMPARE(m_dialogs->calls[0].text,
                 QStringLiteral("There are not any data. Please add reports or clear filter."));
        QCOMPARE(iniValue("Reports", "DataWindow"), QStringLiteral("1"));
        QCOMPARE(iniValue("Reports", "ScreenWindow"), QStringLiteral("0"));
        QVERIFY(child<QWidget>(w, BrowserPanels::grid)->isVisible());
        QVERIFY(!child<QWidget>(w, BrowserPanels::screen)->isVisible());
        QVERIFY(!child<QPushButton>(w, controls.showScreen)->isEnabled());
        QVERIFY(child<QWidget>(w, BrowserPanels::main)->isVisible());
        // Without records the per-record commands only say so.
        click(w, controls.saveSet);
        QCOMPARE(lastMessage(), QStringLiteral("There are not any data for save"));
        click(w, controls.saveFilter);
        QCOMPARE(lastMessage(), QStringLiteral("There are not any data for save"));
        // Nothing is written into the INI folder when saving a filter without data.
        QVERIFY(QDir(app().projectFolder() + QStringLiteral("/INI")).entryList({"*.ftr"}).isEmpty());
    }

    // Both halves are switched off in the project ini before opening; the window must not accept
    // that and restores both.
    void viewArrangementAndTexts() {
        addRecord("A", "EURUSD", "Lots=0.1");
        WriteIniBool(app().ProjectFile, "Reports", "DataWindow", false);
        WriteIniBool(app().ProjectFile, "Reports", "ScreenWindow", false);
        ReportsWindow* w = open();
        QCOMPARE(m_dialogs->calls.size(), 0);
        // Both flags off: both halves come back and are stored.
        QCOMPARE(iniValue("Reports", "DataWindow"), QStringLiteral("1"));
        QCOMPARE(iniValue("Reports", "ScreenWindow"), QStringLiteral("1"));
        // Builds a four-character code from the enabled state of Hide Data, Show Data, Hide Screen
        // and Show Screen. For example, "1010" means both halves are shown and only the hide
        // buttons work.
        auto enabled = [w] {
            QString s;
            for (const QString& b :
                 {controls.hideData, controls.showData, controls.hideScreen, controls.showScreen})
                s += child<QPushButton>(w, b)->isEnabled() ? '1' : '0';
            return s;
        };
        QCOMPARE(enabled(), QStringLiteral("1010"));
        // "0100" after hiding the grid: only Show Data works and the screen half cannot be hidden
        // too, so one half always stays visible.
        click(w, controls.hideData); // hide the data window
        QVERIFY(!child<QWidget>(w, BrowserPanels::grid)->isVisible());
        QVERIFY(child<QWidget>(w, BrowserPanels::screen)->isVisible());
        QCOMPARE(enabled(), QStringLiteral("0100"));
        QCOMPARE(iniValue("Reports", "DataWindow"), QStringLiteral("0"));
        click(w, controls.showData);
        // After restoring the grid and hiding the screen, only Show Screen remains enabled, giving
        // "0001".
        click(w, controls.hideScreen);
        QCOMPARE(enabled(), QStringLiteral("0001"));
        QVERIFY(!child<QWidget>(w, BrowserPanels::screen)->isVisible());
        click(w, controls.showScreen);
        QCOMPARE(enabled(), QStringLiteral("1010"));

        // Texts: english captions and hints, the differing fallback, fixed captions.
        QCOMPARE(child<QPushButton>(w, controls.group)->text(), QStringLiteral("Group"));
        QCOMPARE(child<QPushButton>(w, controls.markAll)->text(), QStringLiteral("[ + ]"));
        QCOMPARE(child<QPushButton>(w, controls.deleteRows)->toolTip(),
                 QStringLiteral("Delete all marked records"));
        QCOMPARE(child<QLabel>(w, controls.progressLabel)->text(), QStringLiteral("Data is loading..."));
        {
            // Removing the Russian hint row from the settings database forces the fallback text,
            // which differs from the English hint checked above. The scope closes the database
            // before the texts are reloaded.
            SqliteDb settings(app().SettingsFile);
            settings.exec("delete from lng where Subsection='Reports.Button8.Hint'");
        }
        app().Lang = QStringLiteral("russian");
        LoadMessageTexts(app().Lang);
        w->FormChangeLanguage();
        QCOMPARE(child<QPushButton>(w, controls.deleteRows)->toolTip(),
                 QStringLiteral("Delete selected records"));
        QCOMPARE(child<QPushButton>(w, controls.reload)->text(), QStringLiteral("Перезагрузить"));
        // No caption is cut: every shown button (but the narrow H and S flags) is as wide as its
        // text needs.
        w->show();
        // Widths are only laid out once the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Buttons whose minimum and maximum widths are equal are fixed-width and are skipped.
        for (const QPushButton* b : w->findChildren<QPushButton*>())
            if (b->isVisible() && b->minimumWidth() != b->maximumWidth())
                QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->objectName() + ": " + b->text()));
        // The expected text holds a Latin 'c' at that position, so the comparison checks the exact
        // characters stored for this hint.
        QCOMPARE(child<QPushButton>(w, controls.saveFilter)->toolTip(),
                 QStringLiteral("Сохранить на") + QChar(u'c') + QStringLiteral("тройки фильтра в файл"));
        app().Lang = QStringLiteral("english");
        LoadMessageTexts(app().Lang);
    }

    // The folder holds two reports with their charts plus one page that is not a report. Only two
    // records must result.
    void addImportsTheFolderWithProgressAndCancel() {
        const QString folder = m_home->path() + QStringLiteral("/pages");
        for (const char* f : {"en_super_model.htm", "en_super_model.gif", "not_a_report.htm",
                              "ru_open_prices.htm", "ru_open_prices.gif"})
            copyFixture(QLatin1String(f), folder);
        ReportsWindow* w = open();
        m_dialogs->calls.clear();
        QStringList progress;
        auto* memo = child<QPlainTextEdit>(w, controls.progressBox);
        // Runs on every progress change: it records the text and checks that the main panel is
        // locked and the window refuses to close while importing.
        connect(memo, &QPlainTextEdit::textChanged, this, [&] {
            progress.append(memo->toPlainText());
            QVERIFY(!child<QWidget>(w, BrowserPanels::main)->isEnabled()); // locked meanwhile
            QVERIFY(!w->close());                                          // and cannot be closed
        });
        // The fake open dialog returns this path as the chosen file; the whole folder is then
        // imported.
        m_dialogs->paths.push_back(folder + QStringLiteral("/en_super_model.htm"));
        click(w, controls.add);
        // Three .htm pages give four progress texts: one before the first page and one after each
        // page.
        QCOMPARE(progress, (QStringList{"0 %", "33 %", "66 %", "100 %"}));
        // SaveAllReports is evidently already on in a fresh settings file, so no question is
        // asked.
        QCOMPARE(m_dialogs->count("message"), 0); // SaveAllReports: no question
        // LastDir stores the folder with a trailing slash.
        QCOMPARE(iniValue("Folders", "LastDir"), folder + QLatin1Char('/'));
        DataGrid* grid = w->grid();
        QCOMPARE(grid->records().rowCount(), 2);
        QVERIFY(child<QWidget>(w, BrowserPanels::main)->isEnabled());
        QVERIFY(!child<QWidget>(w, BrowserPanels::progress)->isVisible());
        // The last record is current and its chart and inputs are shown.
        QCOMPARE(grid->currentRecord(), grid->view().rows().back());
        QVERIFY(!child<QPlainTextEdit>(w, controls.settingsBox)->toPlainText().isEmpty());
        // The database keeps the settings with carriage returns; the inputs box shows them
        // without.
        QCOMPARE(grid->currentValue("Settings").toString().remove(QLatin1Char('\r')),
                 child<QPlainTextEdit>(w, controls.settingsBox)->toPlainText());

        // Cancel after the first file of another folder keeps that file's record only.
        const QString more = m_home->path() + QStringLiteral("/more");
        copyFixture("en_super_model.htm", more);
        QFile::copy(test::localFixture("reports/en_super_model.htm"), more + "/b_copy.htm");
        QFile::copy(test::localFixture("reports/en_super_model.htm"), more + "/c_copy.htm");
        // Make the three pages different reports.
        for (const QString& f : {more + "/b_copy.htm", more + "/c_copy.htm"}) {
            QFile file(f);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QByteArray page = file.readAll();
            file.close();
            // Each copy gets its own model name, so the three pages import as distinct reports.
            page.replace("Super Model", f.endsWith("b_copy.htm") ? "Model B" : "Model C");
            QFile::remove(f);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(page);
        }
        // Drops the first handler, which asserted that closing is refused, before the cancelling
        // one is attached.
        disconnect(memo, nullptr, this, nullptr);
        connect(memo, &QPlainTextEdit::textChanged, this, [&] {
            // Cancels as soon as the progress reaches 33 %, after the first page of the folder.
            if (memo->toPlainText() == QLatin1String("33 %")) click(w, controls.importCancel);
        });
        // With SaveAllReports off the question is asked; answering Yes imports the folder and
        // stores the flag as true.
        WriteIniBool(app().SettingsFile, "Main", "SaveAllReports", false);
        m_dialogs->paths.push_back(more + QStringLiteral("/c_copy.htm"));
        m_dialogs->answers.push_back(Dialogs::Answer::Yes);
        click(w, controls.add);
        QCOMPARE(m_dialogs->calls.last().text, QStringLiteral("Save all reports from this folder?"));
        QVERIFY(ReadIniBool(app().SettingsFile, "Main", "SaveAllReports", false));
        QCOMPARE(w->grid()->records().rowCount(), 3);
        // The record kept is Model B, from b_copy.htm, not the chosen c_copy.htm.
        QCOMPARE(column("select Name from datarep order by id").last(), QStringLiteral("Model B"));

        // No: only the chosen page; Cancel: nothing at all.
        WriteIniBool(app().SettingsFile, "Main", "SaveAllReports", false);
        m_dialogs->paths.push_back(more + QStringLiteral("/c_copy.htm"));
        m_dialogs->answers.push_back(Dialogs::Answer::Cancel);
        click(w, controls.add);
        QCOMPARE(w->grid()->records().rowCount(), 3);
        m_dialogs->paths.push_back(more + QStringLiteral("/c_copy.htm"));
        m_dialogs->answers.push_back(Dialogs::Answer::No);
        click(w, controls.add);
        QCOMPARE(w->grid()->records().rowCount(), 4);
        QCOMPARE(column("select Name from datarep order by id").last(), QStringLiteral("Model C"));
        // The default of true means the assertion passes only if false is really stored, so
        // answering No leaves the flag off.
        QVERIFY(!ReadIniBool(app().SettingsFile, "Main", "SaveAllReports", true));
    }

    void droppedFolderIsImported() {
        const QString folder = m_home->path() + QStringLiteral("/dropped");
        copyFixture("en_super_model.htm", folder);
        copyFixture("en_super_model.gif", folder);
        ReportsWindow* w = open();
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(folder)});
        // Drag enter must be accepted for a folder URL before the drop is delivered.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &drop);
        // The dropped folder holds one report, so exactly one record results.
        QCOMPARE(w->grid()->records().rowCount(), 1);
        // A chart was imported: the picture shows it when the screen window is shown.
        click(w, controls.showScreen);
        QVERIFY(!child<ChartView>(w, controls.picture)->pixmap().isNull());

        // A URL to a lone .gif file is refused at drag enter.
        QMimeData other;
        other.setUrls({QUrl::fromLocalFile(folder + QStringLiteral("/en_super_model.gif"))});
        QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &refused);
        QVERIFY(!refused.isAccepted());
    }

    void realReportsImport() {
        // Depends on the shared fixture folder of real English reports.
        QVX_REQUIRE_SHARED_FIXTURES();
        const QString folder = test::sharedFixture(QStringLiteral("reports-en"));
        ReportsWindow* w = open();
        m_dialogs->paths.push_back(folder + QStringLiteral("/en_b1441_EURUSD_D1_string-inputs.htm"));
        click(w, controls.add);
        // The folder yields at least seven records. The ProfitRisk column exists after the import;
        // no Report column is created.
        QVERIFY(w->grid()->records().rowCount() >= 7);
        QVERIFY(w->grid()->fieldExists("ProfitRisk"));
        QVERIFY(!w->grid()->fieldExists("Report"));
        // A record without a chart hides both pictures; one with a chart shows them.
        DataGrid* grid = w->grid();
        const int screen = grid->records().columnIndex("Screen");
        int without = -1, with = -1;
        // The ternary picks which variable receives the row, so each ends up as the last row with
        // a null Screen or with a stored chart.
        for (int r : grid->view().rows())
            (grid->records().isNull(r, screen) ? without : with) = r;
        QVERIFY(without >= 0 && with >= 0);
        click(w, controls.showScreen);
        grid->setCurrentRecord(with);
        QVERIFY(child<ChartView>(w, controls.picture)->isVisible());
        grid->setCurrentRecord(without);
        QVERIFY(!child<ChartView>(w, controls.picture)->isVisible());
        QVERIFY(!grid->detailPanel()->isPictureVisible());
    }

    // Two of the three records are EURUSD, so the filter leaves two rows.
    void filterStateAndFilterFiles() {
        addRecord("A", "EURUSD", "Lots=0.1");
        addRecord("B", "GBPUSD", "Lots=0.2");
        addRecord("C", "EURUSD", "Lots=0.3");
        ReportsWindow* w = open();
        DataGrid* grid = w->grid();
        grid->setFilterText("Symbol", "EURUSD");
        grid->applyFilter();
        // Sort markers read back as 1 for false and 2 for true. Sort indexes are the 1-based key
        // positions; unsorted columns have 0 for both.
        grid->setSortKeys({{"Name", false}, {"TotalProfit", true}});
        QCOMPARE(grid->rowCountInView(), 2);

        click(w, controls.saveFilter);
        const QStringList files = QDir(app().projectFolder() + "/INI").entryList({"STR_Filter_*.ftr"});
        QCOMPARE(files.size(), 1);
        const QString quick = readText(app().projectFolder() + "/INI/" + files[0]);
        // The quick filter file has one CRLF-terminated line for each column of the records.
        QCOMPARE(quick.count("\r\n"), grid->records().columnCount());
        QVERIFY(quick.contains("Field:Symbol;Filter:EURUSD;SortMarker:0;SortIndex:0\r\n"));
        QVERIFY(quick.contains("Field:TotalProfit;Filter:;SortMarker:2;SortIndex:2\r\n"));
        // The saved file is registered in the files table under the relative path "\INI\".
        QCOMPARE(column("select Path from files where Name=" + quoteLiteral(files[0])),
                 QStringList{"\\INI\\"});

        // Save as: my.txt becomes my.ftr.
        const QString chosen = m_home->path() + QStringLiteral("/filters/my.txt");
        QDir().mkpath(m_home->path() + "/filters");
        m_dialogs->paths.push_back(chosen);
        click(w, controls.saveFilterAs);
        QVERIFY(QFileInfo::exists(m_home->path() + "/filters/my.ftr"));
        QCOMPARE(ReadIniString(app().SettingsFile, "Folders", "LastIni"), m_home->path() + "/filters/");

        // Closing stores exactly one row per filter, marker and index.
        closeWindow(w);
        QCOMPARE(column("select Subsection||'='||Value from ini where Section='FilterSTR'"),
                 QStringList{"Symbol=EURUSD"});
        QCOMPARE(
            column(
                "select Subsection||'='||Value from ini where Section='SortMarkerSTR' order by Subsection"),
            (QStringList{"Name=1", "TotalProfit=2"}));
        QCOMPARE(
            column("select Subsection||'='||Value from ini where Section='SortIndexSTR' order by Subsection"),
            (QStringList{"Name=1", "TotalProfit=2"}));

        // Reopened, the same filter and markers are in force.
        w = open();
        grid = w->grid();
        QCOMPARE(grid->filterText("Symbol"), QStringLiteral("EURUSD"));
        QCOMPARE(grid->rowCountInView(), 2);
        QCOMPARE(grid->sortMarker("TotalProfit"), 2);

        // Clear Filter: filter rows gone, markers kept.
        click(w, controls.clearFilter);
        QCOMPARE(grid->rowCountInView(), 3);
        QVERIFY(column("select Value from ini where Section='FilterSTR'").isEmpty());
        QCOMPARE(column("select Value from ini where Section='SortMarkerSTR'").size(), 2);

        // Load Filter merges a file, also lines of columns the grid lacks, and applies it.
        const QString loaded = m_home->path() + "/filters/load.ftr";
        QFile f(loaded);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Field:Symbol;Filter:GBP;SortMarker:0;SortIndex:0\r\n"
                "Field:Var_Missing;Filter:>1;SortMarker:x;SortIndex:y\r\n");
        f.close();
        m_dialogs->paths.push_back(loaded);
        click(w, controls.loadFilter);
        // The filter "GBP" leaves only the GBPUSD record.
        QCOMPARE(grid->rowCountInView(), 1);
        QCOMPARE(iniValue("FilterSTR", "Var_Missing"), QStringLiteral(">1"));
        QCOMPARE(iniValue("SortMarkerSTR", "Var_Missing"), QStringLiteral("x"));
        // Reading the state back turns the non-numeric marker "x" into 0.
        QCOMPARE(loadFilterState(app().ProjectFile, "STR", {"Var_Missing"})[0].sortMarker, 0);

        // Reload empties the filters but keeps the markers.
        click(w, controls.reload);
        QCOMPARE(grid->rowCountInView(), 3);
        QCOMPARE(grid->filterText("Symbol"), QString());
        QCOMPARE(grid->sortMarker("TotalProfit"), 2);
        QVERIFY(QFileInfo::exists(app().projectFolder() + "/INI/GridSTR.ini"));
        QCOMPARE(column("select count(*) from files where Name='GridSTR.ini'"), QStringList{"1"});
    }

    void markingDeletingAndTheNote() {
        addRecord("A", "EURUSD", "Lots=0.1");
        addRecord("B", "GBPUSD", "Lots=0.2");
        addRecord("C", "EURUSD", "Lots=0.3");
        ReportsWindow* w = open();
        DataGrid* grid = w->grid();
        grid->setFilterText("Symbol", "EURUSD");
        grid->applyFilter();
        // Marking covers only the rows in view (A and C, not the filtered-out B) and makes the
        // last of them current.
        click(w, controls.markAll);
        QCOMPARE(column("select Name from datarep where Selected='Y' order by Name"),
                 (QStringList{"A", "C"}));
        QCOMPARE(grid->currentRecord(), grid->view().rows().back());
        click(w, controls.unmarkAll);
        QVERIFY(column("select Name from datarep where Selected='Y'").isEmpty());

        // The note is written while it is typed.
        grid->setCurrentRecord(grid->view().rows().front());
        auto* note = child<QLineEdit>(w, controls.note);
        QTest::keyClicks(note, "ok");
        QCOMPARE(column("select Note from datarep where Name='A'"), QStringList{"ok"});
        grid->setCurrentRecord(grid->view().rows().back());
        QCOMPARE(note->text(), QString());
        grid->setCurrentRecord(grid->view().rows().front());
        QCOMPARE(note->text(), QStringLiteral("ok"));

        // Delete asks first; with nothing selected nothing goes.
        grid->tableView()->clearSelection();
        m_dialogs->calls.clear();
        click(w, controls.deleteRows);
        QCOMPARE(lastMessage(), QStringLiteral("Are you sure? Delete all selected records?"));
        QCOMPARE(column("select count(*) from datarep"), QStringList{"3"});
        grid->tableView()->selectRow(0);
        m_dialogs->answers.push_back(Dialogs::Answer::Cancel);
        click(w, controls.deleteRows);
        QCOMPARE(column("select count(*) from datarep"), QStringList{"3"});
        // No answer is queued this time, and the deletion goes ahead: row 0 of the EURUSD view is
        // A. The grid layout file is written afterwards.
        grid->tableView()->selectRow(0);
        click(w, controls.deleteRows);
        QCOMPARE(column("select Name from datarep order by Name"), (QStringList{"B", "C"}));
        QVERIFY(QFileInfo::exists(app().projectFolder() + "/INI/GridSTR.ini"));
    }

    void exportsSetsAndGifs() {
        addRecord("A", "EURUSD", "Lots=0.1\nStep=25");
        // The Screen blob of record A is replaced by bytes that do not form a picture.
        exec("update datarep set Screen=X'47494638' where Name='A'"); // not a picture
        const QString folder = m_home->path() + QStringLiteral("/pages");
        copyFixture("en_super_model.htm", folder);
        copyFixture("en_super_model.gif", folder);
        // Importing the page adds a second record, id 2, with a real chart.
        ReportsWindow* w = open();
        m_dialogs->paths.push_back(folder + "/en_super_model.htm");
        click(w, controls.add);
        DataGrid* grid = w->grid();
        QCOMPARE(grid->records().rowCount(), 2);

        // Table exports in every format.
        auto* formats = child<QComboBox>(w, controls.formats);
        // XLSX sits at index 5, after TEXT.
        QCOMPARE(formats->count(), 6);
        QCOMPARE(formats->itemText(5),
                 QStringLiteral("XLSX")); // after TEXT: stored indexes keep their meaning
        // Saves once in each format; the last index used, 5, is stored as ComboSelected.
        for (int i = 0; i < formats->count(); ++i) {
            formats->setCurrentIndex(i);
            click(w, controls.saveTable);
        }
        QCOMPARE(iniValue("Reports", "ComboSelected"), QStringLiteral("5"));
        QStringList data = QDir(app().projectFolder() + "/Data").entryList({"STR_Select_*"});
        QStringList exts;
        for (const QString& f : data)
            exts.append(QFileInfo(f).suffix());
        exts.sort();
        // Each export lands in Data as STR_Select_* with its own suffix, and all six are
        // registered under "\Data\".
        QCOMPARE(exts, (QStringList{"csv", "htm", "rtf", "txt", "xls", "xlsx"}));
        QCOMPARE(column("select count(*) from files where Path='\\Data\\'"), QStringList{"6"});
        m_dialogs->paths.push_back(m_home->path() + "/out/table.dat");
        QDir().mkpath(m_home->path() + "/out");
        // The chosen table.dat is written as table.xlsx because XLSX is still the selected format.
        click(w, controls.saveTableAs);
        QVERIFY(QFileInfo::exists(m_home->path() + "/out/table.xlsx"));

        // Save SET of the first record, and as x.txt -> x.set.
        grid->setCurrentRecord(grid->records().rowOfId(1));
        click(w, controls.saveSet);
        // The stem is id, name, symbol, period, model and the two dates, all fixed by addRecord.
        const QString stem = "1_A_EURUSD_H1_Every tick_2013-01-01-2013-12-31";
        // The stored settings are written with CRLF line ends and a final CRLF.
        QCOMPARE(readText(app().projectFolder() + "/Set/STR_" + stem + ".set"),
                 QStringLiteral("Lots=0.1\r\nStep=25\r\n"));
        m_dialogs->paths.push_back(m_home->path() + "/out/x.txt");
        click(w, controls.saveSetAs);
        QCOMPARE(readText(m_home->path() + "/out/x.set"), QStringLiteral("Lots=0.1\r\nStep=25\r\n"));
        // Bytes that are no picture give no GIF.
        click(w, controls.saveGif);
        QVERIFY(!QFileInfo::exists(app().projectFolder() + "/Gif/STR_" + stem + ".gif"));

        // The imported record's chart is written unchanged.
        grid->setCurrentRecord(grid->records().rowOfId(2));
        click(w, controls.saveGif);
        const QStringList gifs = QDir(app().projectFolder() + "/Gif").entryList({"STR_2_*.gif"});
        QCOMPARE(gifs.size(), 1);
        QFile stored(app().projectFolder() + "/Gif/" + gifs[0]);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        // The stored file equals the record's Screen blob byte for byte.
        QCOMPARE(stored.readAll(), grid->currentBlob("Screen"));
        // The extension-less name "chart" gets .gif, and LastGif remembers the folder.
        m_dialogs->paths.push_back(m_home->path() + "/out/chart");
        click(w, controls.saveGifAs);
        QVERIFY(QFileInfo::exists(m_home->path() + "/out/chart.gif"));
        QCOMPARE(ReadIniString(app().SettingsFile, "Folders", "LastGif"), m_home->path() + "/out/");
    }

    void saveAllSetCounts() {
        addRecord("A", "EURUSD", "Lots=0.1");
        addRecord("B", "GBPUSD", "Lots=0.2");
        addRecord("C", "EURUSD", "Lots=0.3");
        addRecord("D", "EURUSD", "Lots=0.4");
        // A, B and C are marked and D is not; B's set file already exists with other contents.
        exec("update datarep set Selected='Y' where Name in ('A','B','C')");
        const QString existing =
            app().projectFolder() + "/Set/STR_2_B_GBPUSD_H1_Every tick_2013-01-01-2013-12-31.set";
        QDir().mkpath(QFileInfo(existing).path());
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
        f.close();
        ReportsWindow* w = open();
        // The filter leaves B out of the view, yet B is still counted and written.
        w->grid()->setFilterText("Symbol", "EURUSD"); // the filters play no part
        w->grid()->applyFilter();
        click(w, controls.saveAllSets);
        // Three marked records: A and C are new copies, and B overwrote a differing file, giving
        // three result files.
        QCOMPARE(lastMessage(),
                 QStringLiteral("All files is copied! To show the folder?\rSelected files : 3\r"
                                "Copied files : 2\rChanged files : 1\rResult files : 3"));
        QCOMPARE(readText(existing), QStringLiteral("Lots=0.2\r\n"));
        // Every marked record is flagged Copied, including the overwritten B.
        QCOMPARE(column("select Name from datarep where Copied='Y' order by Name"),
                 (QStringList{"A", "B", "C"}));
        // No answer is queued; the message's offer is taken and the Set folder is opened once
        // through the external opener.
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened[0].toLocalFile(), app().projectFolder() + "/Set");
        QCOMPARE(column("select count(*) from files where Path='\\Set\\'"), QStringList{"3"});

        // With nothing marked the command reports that there is nothing to save.
        exec("update datarep set Selected='N'");
        click(w, controls.saveAllSets);
        QCOMPARE(lastMessage(), QStringLiteral("There are not any data for save"));
    }

    void compareAndGroup() {
        // A, B, C and D carry Comment, Lots and Step; T has only a text input. Lots and Step also
        // fill the numeric Var_ columns.
        addRecord("A", "EURUSD", "Comment=x\nLots=0.1\nStep=25");
        addRecord("B", "EURUSD", "Comment=y\nLots=0.2\nStep=25");
        addRecord("C", "EURUSD", "Comment=x\nLots=0.1\nStep=30");
        addRecord("D", "GBPUSD", "Comment=x\nLots=0.1\nStep=25");
        addRecord("T", "GBPUSD", "Comment=only text");
        ReportsWindow* w = open();
        DataGrid* grid = w->grid();
        auto* box = child<QPlainTextEdit>(w, controls.compareBox);

        // Comparing without a selection shows an "Application" message and keeps the compare panel
        // hidden.
        grid->tableView()->clearSelection();
        click(w, controls.compare);
        QCOMPARE(m_dialogs->calls.last().caption, QStringLiteral("Application"));
        QCOMPARE(lastMessage(), QStringLiteral("Please select records."));
        QVERIFY(!child<QWidget>(w, BrowserPanels::compare)->isVisible());

        // One selected record is shown as its settings unchanged.
        grid->tableView()->selectRow(0);
        click(w, controls.compare);
        QCOMPARE(box->toPlainText(), QStringLiteral("Comment=x\nLots=0.1\nStep=25"));
        QVERIFY(child<QWidget>(w, BrowserPanels::compare)->isVisible());
        // Adding B to A: inputs that differ list both values joined by ';', and equal ones stay
        // single, like Step=25.
        grid->tableView()->selectionModel()->select(grid->tableView()->model()->index(1, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
        click(w, controls.compare);
        QCOMPARE(box->toPlainText(), QStringLiteral("Comment=x;y\nLots=0.1;0.2\nStep=25"));
        click(w, controls.compareSave);
        // The saved comparison uses CRLF between lines but, unlike a SET export, no final CRLF.
        const QStringList saved = QDir(app().projectFolder() + "/Set").entryList({"STR_Compare_*.set"});
        QCOMPARE(saved.size(), 1);
        QCOMPARE(readText(app().projectFolder() + "/Set/" + saved[0]),
                 QStringLiteral("Comment=x;y\r\nLots=0.1;0.2\r\nStep=25"));
        QDir().mkpath(m_home->path() + "/out");
        // "cmp" is saved as cmp.set, and LastData remembers the folder.
        m_dialogs->paths.push_back(m_home->path() + "/out/cmp");
        click(w, controls.compareSaveAs);
        QVERIFY(QFileInfo::exists(m_home->path() + "/out/cmp.set"));
        QCOMPARE(ReadIniString(app().SettingsFile, "Folders", "LastData"), m_home->path() + "/out/");
        // Closing the comparison hides the panel and empties its text.
        click(w, controls.compareClose);
        QVERIFY(!child<QWidget>(w, BrowserPanels::compare)->isVisible());
        QVERIFY(box->toPlainText().isEmpty());

        // Group by A's numeric inputs; Ungroup brings back the filter cells and markers.
        grid->setFilterText("Name", "A|C|D");
        grid->applyFilter();
        grid->setSortKeys({{"Name", true}});
        // D has Lots 0.1 and Step 25; of A, C and D only A shares both, since C's Step is 30.
        grid->setCurrentRecord(grid->records().rowOfId(4)); // D: Lots 0.1, Step 25
        // Grouping turns the button into Ungroup, sets an equality filter on each numeric input
        // and clears the other filter cells. The text input Var_Comment and the Name filter are
        // left empty, so GBPUSD D and EURUSD A both stay.
        click(w, controls.group);
        QCOMPARE(child<QPushButton>(w, controls.group)->text(), QStringLiteral("Ungroup"));
        QVERIFY(w->isGrouped());
        QCOMPARE(grid->filterText("Var_Lots"), QStringLiteral("='0.1'"));
        QCOMPARE(grid->filterText("Var_Comment"), QString());
        QCOMPARE(grid->filterText("Name"), QString());
        QStringList names;
        for (int r : grid->view().rows())
            names.append(grid->records().displayText(r, grid->records().columnIndex("Name")));
        QCOMPARE(names, (QStringList{"D", "A"}));
        // Ungrouping restores the earlier Name filter and the sort marker and removes the input
        // filters.
        click(w, controls.group);
        QCOMPARE(child<QPushButton>(w, controls.group)->text(), QStringLiteral("Group"));
        QCOMPARE(grid->filterText("Name"), QStringLiteral("A|C|D"));
        QCOMPARE(grid->filterText("Var_Lots"), QString());
        QCOMPARE(grid->sortMarker("Name"), 2);
        QCOMPARE(grid->rowCountInView(), 3);

        // A record with text inputs only: every row is shown.
        grid->setCurrentRecord(grid->records().rowOfId(5));
        grid->clearFilterTexts();
        grid->applyFilter();
        grid->setCurrentRecord(grid->records().rowOfId(5));
        // T has no numeric inputs, so grouping filters nothing and all five records remain. The
        // second click ungroups again.
        click(w, controls.group);
        QCOMPARE(grid->rowCountInView(), 5);
        click(w, controls.group);
    }

    void layoutRoundTrip() {
        addRecord("A", "EURUSD", "Lots=0.1");
        ReportsWindow* w = open();
        // The grid layout file does not exist until the window is closed.
        QVERIFY(!QFileInfo::exists(app().projectFolder() + "/INI/GridSTR.ini"));
        w->grid()->setColumnWidth("Symbol", 222);
        w->grid()->moveColumn("Name", 0);
        // Closing writes the width and column order to GridSTR.ini and registers it under "\INI\".
        closeWindow(w);
        QVERIFY(QFileInfo::exists(app().projectFolder() + "/INI/GridSTR.ini"));
        QCOMPARE(column("select Path from files where Name='GridSTR.ini'"), QStringList{"\\INI\\"});
        // The reopened grid restores the stored width and puts Name first.
        w = open();
        QCOMPARE(w->grid()->columnWidth("Symbol"), 222);
        QCOMPARE(w->grid()->visibleColumnsInOrder().front(), w->grid()->records().columnIndex("Name"));
        click(w, controls.align); // Align fits the widths again and stores them
        QVERIFY(w->grid()->columnWidth("Symbol") < 222);
    }
};

// Generates main() for the test class; the moc include provides the Q_OBJECT code of this file's
// class.
QTEST_MAIN(ReportsWindowTest)
#include "tst_reports_window.moc"
