#pragma once
// What tells the two browser windows (Strategy Tester reports and optimization results) apart:
// their table, settings section, file prefix, layout file, language flag, the control names of
// their shared commands and what the kind has or lacks. One browser implementation reads
// everything kind-specific from here.

#include <QString>

namespace qvx {

// The commands both browser windows have, each under the kind's own control name.
struct BrowserControls {
    QString hideData = QStringLiteral("Button1");
    QString showData = QStringLiteral("Button2");
    QString hideScreen = QStringLiteral("Button3");
    QString showScreen = QStringLiteral("Button4");
    QString saveTable = QStringLiteral("Button5");
    QString saveGif;   // empty: the kind has no chart commands
    QString saveGifAs; //
    QString add = QStringLiteral("Button7");
    QString deleteRows = QStringLiteral("Button8");
    QString compare = QStringLiteral("Button9");
    QString markAll = QStringLiteral("Button10");
    QString unmarkAll = QStringLiteral("Button11");
    QString saveSet = QStringLiteral("Button13");
    QString saveSetAs = QStringLiteral("Button14");
    QString saveTableAs = QStringLiteral("Button15");
    QString compareSave = QStringLiteral("Button16");
    QString compareSaveAs = QStringLiteral("Button17");
    QString compareClose = QStringLiteral("Button18");
    QString saveFilter = QStringLiteral("Button19");
    QString saveFilterAs = QStringLiteral("Button20");
    QString loadFilter = QStringLiteral("Button21");
    QString clearFilter = QStringLiteral("Button22");
    QString reload = QStringLiteral("Button23");
    QString align;
    QString saveAllSets;
    QString group; // empty: the kind has no Group button
    QString importCancel;
    QString formats = QStringLiteral("ComboBox1");
    QString note;
    QString settingsBox = QStringLiteral("Memo1");
    QString compareBox = QStringLiteral("Memo4");
    QString progressLabel = QStringLiteral("Label8");
    QString progressBox = QStringLiteral("Memo6");
    QString picture; // empty: the kind has no chart picture
};

struct BrowserKind {
    QString className;      // "TMDIChildReports"
    QString table;          // "datarep"
    QString section;        // "Reports": the project settings of the kind, and its language keys
    QString prefix;         // "STR": filter sections, file names
    QString layoutFileName; // "GridSTR.ini", in the project's "\INI\" folder
    QString languageFlag;   // "CreateLanguageReports"
    QString allColumnsKey;  // "DisableFields": Main/<key> loads every column of the table
    bool hasChart = false;  // a chart picture per record (Screen column), GIF commands
    bool hasGroup = false;  // a Group/Ungroup button
    // With both view flags off the arrangement shows both halves (reports) or only the data
    // window (optimization).
    bool bothHiddenShowsBoth = true;
    // Reload of an empty table sets the data flag on and the screen flag off (stored).
    bool reloadEmptyShowsData = false;
    // The load also arranges the view, shows the details and restores the stored filter state;
    // otherwise it only prepares the grid and its callers do the rest.
    bool loadRestoresView = true;
    // The window a double click on the grid groups along with this one.
    QString partnerClassName; // "TMDIChildOptimization"
    BrowserControls controls;

    static const BrowserKind& reports();
    static const BrowserKind& optimization();
};

// The file names of the commands that do not ask for one (PF: the project folder, native,
// without a trailing separator).
QString browserLayoutFile(const BrowserKind& kind, const QString& projectFolder);
QString quickFilterFile(const BrowserKind& kind, const QString& projectFolder, const QString& stamp);
QString tableExportBase(const BrowserKind& kind, const QString& projectFolder, const QString& stamp);
QString recordSetFile(const BrowserKind& kind, const QString& projectFolder, const QString& stem);
QString recordGifFile(const BrowserKind& kind, const QString& projectFolder, const QString& stem);
QString compareFile(const BrowserKind& kind, const QString& projectFolder, const QString& stamp);
// PF\Data\<prefix>_Chart_<stamp>.png: the picture of the chart panel.
QString chartPictureFile(const BrowserKind& kind, const QString& projectFolder, const QString& stamp);
// PF + the stored folder ("\Set\") in native form, with a trailing separator.
QString projectSubfolder(const QString& projectFolder, const QString& windowsFolder);

// The view arrangement: which halves show, which H/S buttons are enabled, and their shares.
struct ViewArrangement {
    bool data = true;
    bool screen = true;
    bool hideDataEnabled = false, showDataEnabled = false;
    bool hideScreenEnabled = false, showScreenEnabled = false;
    int dataShare = 50;                          // percent of the height left to the two halves
    bool storeData = false, storeScreen = false; // the flags changed and must be stored
};
ViewArrangement arrangeView(const BrowserKind& kind, bool data, bool screen, bool empty);

} // namespace qvx
