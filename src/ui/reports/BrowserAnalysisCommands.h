#pragma once
// The analysis commands of a browser window: the optimization preset over the ranges of the marked
// records (Save ranges SET, Save ranges SET as...) and the stability scores of the passes.

#include "ui/reports/BrowserExports.h"

#include <QObject>

namespace qvx {

class BrowserWindow;

// The analysis buttons by purpose; their objectNames are language keys of the window's section.
struct AnalysisControls {
    static constexpr const char* saveRanges = "ButtonRangesSet";
    static constexpr const char* saveRangesAs = "ButtonRangesSetAs";
    static constexpr const char* stability = "ButtonStability";
};

class BrowserAnalysisCommands : public QObject {
    Q_OBJECT
public:
    // Adds the buttons to the window's command rows.
    explicit BrowserAnalysisCommands(BrowserWindow* window);

    // Writes the ranges preset of the marked records (else those in view), asking first when it
    // would make very many passes, and tells what it holds.
    void saveRanges(SaveMode mode);
    // Scores the passes with the options the user gives and reloads the grid.
    void stability();

private:
    QString text(const char* key) const;

    BrowserWindow* m_window;
};

} // namespace qvx
