/*
 * Adds analysis buttons to a BrowserWindow and runs their commands: saving the ranges of the
 * marked records as an optimization SET file, either to a fixed path or under a chosen name, and
 * storing a stability score for each pass. The object is a child of the window and reaches the
 * window's grid, exports, texts and data reloads through m_window. Saving goes through the
 * window's exports, which call back for the path and for writing; stability asks for its options,
 * stores the result in the project database and reloads the window before showing a summary.
 */
#include "ui/reports/BrowserAnalysisCommands.h"

#include "core/base/AppState.h"
#include "core/i18n/MainTexts.h"
#include "core/optimization/StabilityTable.h"
#include "core/project/ProjectDb.h"
#include "core/table/ExportNames.h"
#include "core/table/RangeSet.h"
#include "core/table/SetFiles.h"
#include "ui/app/BusyCursor.h"
#include "ui/app/Dialogs.h"
#include "ui/grid/DataGrid.h"
#include "ui/reports/BrowserPanels.h"
#include "ui/reports/BrowserWindow.h"

#include <QBoxLayout>
#include <QDir>
#include <QPushButton>
#include <QRegularExpression>

namespace qvx {

namespace {

// A command button like the window's own, put before the stretch that ends the row.
QPushButton* addButton(BrowserWindow* window, const char* row, const char* name, const char* caption) {
    // Returns null when the window has no such row or its layout is not a box layout; the
    // constructor then connects nothing.
    auto* panel = window->findChild<QWidget*>(QLatin1String(row));
    auto* layout = panel ? qobject_cast<QBoxLayout*>(panel->layout()) : nullptr;
    if (!layout) return nullptr;
    auto* b = new QPushButton(QLatin1String(caption));
    b->setObjectName(QLatin1String(name));
    b->setMinimumWidth(100);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // Inserted before the row's last item, the stretch; an empty layout takes it at index 0.
    layout->insertWidget(std::max(0, layout->count() - 1), b);
    return b;
}

} // namespace

BrowserAnalysisCommands::BrowserAnalysisCommands(BrowserWindow* window)
    : QObject(window)
    , m_window(window) {
    // Both range buttons save the same way, one to the quick path and one asking for a name.
    if (auto* b =
            addButton(window, BrowserPanels::screenRow, AnalysisControls::saveRanges, "Save ranges SET"))
        connect(b, &QPushButton::clicked, this, [this] { saveRanges(SaveMode::Quick); });
    if (auto* b = addButton(window, BrowserPanels::screenRow, AnalysisControls::saveRangesAs,
                            "Save ranges SET as..."))
        connect(b, &QPushButton::clicked, this, [this] { saveRanges(SaveMode::AskName); });
    if (auto* b = addButton(window, BrowserPanels::topRow, AnalysisControls::stability, "Stability..."))
        connect(b, &QPushButton::clicked, this, &BrowserAnalysisCommands::stability);
}

QString BrowserAnalysisCommands::text(const char* key) const {
    // The key is the window's section and this key, so the section "Reports" and "RangesVary" give
    // "Reports.RangesVary", the rows QVX_ANALYSIS_TEXTS("Reports") makes; text takes a char
    // pointer, hence the Latin-1 conversion.
    return m_window->text(
        (m_window->kind().section + QLatin1Char('.') + QLatin1String(key)).toLatin1().constData());
}

void BrowserAnalysisCommands::saveRanges(SaveMode mode) {
    QString summary;
    BrowserOutput out;
    out.needsRecord = true;
    // The quick file lies in the project's Set subfolder and is named from the window kind's
    // prefix, "_Ranges_" and the data file name.
    out.quickPath = [this] {
        return projectSubfolder(app().projectFolder(), QStringLiteral("\\Set\\")) + m_window->kind().prefix +
               QStringLiteral("_Ranges_") + GetDataFileName() + QStringLiteral(".set");
    };
    out.place = BrowserExports::setFilePlace(QStringLiteral("LastSet"));
    // summary is filled only after a successful write and shown only when save reports success.
    out.write = [this, &summary](const QString& path) {
        const DataGrid* grid = m_window->grid();
        // The records are chosen from the grid's records, the rows in view and the current record.
        const RangeRecords chosen = rangeRecords(grid->records(), grid->view().rows(), grid->currentRecord());
        if (chosen.records.empty()) return WriteOutcome::notWritten();
        const RangeSet set = buildRangeSet(grid->records(), chosen);
        // Above kManyRangePasses passes the user is asked first, and a No writes nothing.
        if (set.passes() > kManyRangePasses &&
            !dialogs().askYesNo(m_window, MessageText("headerapp"),
                                text("RangesMany").arg(passesText(set.passes()))))
            return WriteOutcome::notWritten();
        if (!writeFileWhole(path, set.bytes())) return WriteOutcome::failed();
        summary = QDir::toNativeSeparators(path) + QLatin1Char('\n') + text("RangesVary") +
                  QString::number(set.varying()) + QLatin1Char('\n') + text("RangesPasses") +
                  passesText(set.passes());
        if (!set.otherInputs.isEmpty())
            summary += QLatin1Char('\n') + text("RangesOthers") + set.otherInputs.join(QStringLiteral(", "));
        return WriteOutcome::written();
    };
    if (m_window->exports().save(out, mode))
        dialogs().information(m_window, MessageText("headerapp"), summary);
}

void BrowserAnalysisCommands::stability() {
    if (!m_window->exports().requireRecords()) return;
    const ProjectPaths project = ProjectPaths::current();
    StabilityOptions options = loadStabilityOptions(project);
    // The stored options fill the prompt, such as "TotalProfit 1 8".
    QString answer = QStringLiteral("%1 %2 %3").arg(options.column).arg(options.radius).arg(options.k);
    if (!dialogs().inputText(m_window, text(AnalysisControls::stability), text("StabilityAsk"), answer))
        return;
    const QStringList words =
        answer.split(QRegularExpression(QStringLiteral("[\\s,;]+")), Qt::SkipEmptyParts);
    if (!words.isEmpty()) options.column = words[0];
    if (words.size() > 1) options.radius = std::clamp(words[1].toInt(), 1, 2);
    if (words.size() > 2) options.k = std::max(1, words[2].toInt());

    StabilityReport r;
    {
        // The busy cursor is scoped to the work, so it is gone before any message box.
        BusyCursorScope busy;
        r = storeStability(project, m_window->kind().table, options);
        if (r.error.isEmpty()) {
            // Options are stored only on success, and the window's data is selected again between
            // saving and setting the filter.
            saveStabilityOptions(project, options);
            m_window->SaveFilter();
            m_window->SelectData();
            m_window->SetFilter();
            m_window->ShowWindows();
            m_window->ShowDetails();
        }
    }
    // A bad column is reported before any other error.
    if (r.badColumn)
        return dialogs().information(m_window, MessageText("headerapp"),
                                     text("StabilityBadColumn").arg(options.column));
    if (!r.error.isEmpty()) return; // the database error box was shown
    // The grid and nearest lines are added only when their run counts are not zero.
    QString summary = text("StabilityDone").arg(options.column).arg(r.passes).arg(r.runs);
    if (r.gridRuns) summary += QLatin1Char('\n') + text("StabilityGrid").arg(options.radius).arg(r.gridRuns);
    if (r.nearestRuns)
        summary += QLatin1Char('\n') + text("StabilityNearest").arg(options.k).arg(r.nearestRuns);
    dialogs().information(m_window, MessageText("headerapp"), summary);
}

} // namespace qvx
