#pragma once
// The files a browser window writes: the table, the current record's .set and GIF, filter files,
// the comparison, the chart picture, the ranges preset and Save All SET. Every output goes one
// way: the record check, the name (its own in the project folder, or asked for), the write, the
// message when the write failed, the file recorded in the project.

#include "core/table/BrowserKind.h"

#include <QStringList>

#include <functional>

namespace qvx {

class ChartPanel;
class DataGrid;
class MdiChild;

// What writing one output came to.
struct WriteOutcome {
    enum Kind { Written, NotWritten, Failed };
    Kind kind = Written;
    QString why;     // Failed: said under the "file not written" message
    QString message; // Failed: said instead of the "file not written" message when set
    static WriteOutcome written() { return {}; }
    static WriteOutcome notWritten() { return {NotWritten, {}, {}}; } // nothing to write, or already said
    static WriteOutcome failed(const QString& why = {}) { return {Failed, why, {}}; }
    static WriteOutcome failedSaying(const QString& message) { return {Failed, {}, message}; }
};
using OutputWriter = std::function<WriteOutcome(const QString& path)>;

// Where "Save ... as" asks for a name.
struct SaveAsPlace {
    QString folderKey; // Folders/<key> of the settings: where the dialog starts...
    QString subfolder; // ...else this folder of the project ("\Set\")
    QString filter;    // of the file dialog
    QString extension; // the chosen name gets it (".set")
};

// One output: the name it gets without asking, where "as..." asks, and how it is written.
struct BrowserOutput {
    bool needsRecord = false;           // refused, and said, without a current record
    std::function<QString()> quickPath; // the name in the project folder
    SaveAsPlace place;
    OutputWriter write;
};

enum class SaveMode { Quick, AskName };

class BrowserExports {
public:
    // Messages and file dialogs go to `window`.
    BrowserExports(MdiChild* window, const BrowserKind& kind, DataGrid* grid);

    // True when there is a current record; otherwise tells the user there is nothing to save.
    bool requireRecords() const;
    // Asks for a file to save, starting in the settings' Folders/<key> (else `fallback`), and
    // stores the chosen folder back. Empty when cancelled.
    QString askSaveName(const QString& folderKey, const QString& fallback, const QString& filter) const;
    // Writes `output` the one way; false when nothing was stored.
    bool save(const BrowserOutput& output, SaveMode mode) const;

    // The window's outputs.
    BrowserOutput table(int format) const; // in the format chosen in the formats box
    BrowserOutput recordSet() const;
    BrowserOutput recordGif() const; // the stored picture, unchanged
    BrowserOutput filterFile(const QStringList& lines) const;
    BrowserOutput comparison(const QString& text) const;
    BrowserOutput chartPicture(ChartPanel* chart) const;

    // Where a .set file is asked for, starting in Folders/<folderKey>.
    static SaveAsPlace setFilePlace(const QString& folderKey);

    // Writes the .set of every marked record to the terminals' folders and tells the counts.
    void saveAllSets() const;

private:
    // id_Name_Symbol_Period_Model_DateFrom-DateTo of the current record, as the grid shows it.
    QString recordFileStem() const;
    QString subfolder(const QString& windowsFolder) const;
    // A key of the window's section ("Reports.ChartEmpty") in the current language.
    QString sectionText(const char* key) const;

    MdiChild* m_window;
    const BrowserKind& m_kind;
    DataGrid* m_grid;
};

} // namespace qvx
