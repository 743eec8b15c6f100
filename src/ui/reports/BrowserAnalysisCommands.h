#pragma once
// The analysis commands of a browser window: the optimization preset over the ranges of the marked
// records (Save ranges SET, Save ranges SET as...) and the stability scores of the passes.

#include <QObject>

namespace qvx {

class BrowserWindow;

class BrowserAnalysisCommands : public QObject {
    Q_OBJECT
public:
    // Adds the buttons to the window's command rows.
    explicit BrowserAnalysisCommands(BrowserWindow* window);

    // Writes the ranges preset of the marked records (else those in view) to `name`, asking first
    // when it would make very many passes; false when nothing was written.
    bool SaveRangesSet(const QString& name);
    // Scores the passes with the options the user gives and reloads the grid.
    void stability();

private:
    void saveRangesQuick();
    void saveRangesAs();
    QString text(const char* key) const;

    BrowserWindow* m_window;
};

} // namespace qvx
