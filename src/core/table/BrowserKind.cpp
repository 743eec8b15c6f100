/*
 * Builds each of the two browser kinds once, on first use, and derives the project file paths of
 * browser commands from a kind's prefix and a project subfolder. arrangeView turns the stored data
 * and screen flags into which halves show, which hide/show buttons are enabled and the data share.
 * It also reports which flags it changed so the caller can store them.
 */
#include "core/table/BrowserKind.h"

#include "core/project/ProjectPaths.h"

namespace qvx {

namespace {

BrowserKind makeReports() {
    BrowserKind k;
    k.className = QStringLiteral("TMDIChildReports");
    k.table = QStringLiteral("datarep");
    k.section = QStringLiteral("Reports");
    k.prefix = QStringLiteral("STR");
    k.layoutFileName = QStringLiteral("GridSTR.ini");
    k.languageFlag = QStringLiteral("CreateLanguageReports");
    k.allColumnsKey = QStringLiteral("DisableFields");
    k.hasChart = true;
    k.hasGroup = true;
    k.bothHiddenShowsBoth = true;
    k.reloadEmptyShowsData = false;
    k.loadRestoresView = true;
    k.partnerClassName = QStringLiteral("TMDIChildOptimization");
    // Controls not set here keep their BrowserControls defaults. Reports fill every optional name,
    // so this kind has the chart and Group commands.
    BrowserControls& c = k.controls;
    c.saveGif = QStringLiteral("Button6");
    c.saveGifAs = QStringLiteral("Button12");
    c.align = QStringLiteral("Button24");
    c.saveAllSets = QStringLiteral("Button25");
    c.group = QStringLiteral("Button26");
    c.importCancel = QStringLiteral("Button27");
    c.note = QStringLiteral("Edit1");
    c.picture = QStringLiteral("Image1");
    return k;
}

// The optimization passes carry no chart and have no Group button; their import is pasted text.
BrowserKind makeOptimization() {
    BrowserKind k;
    k.className = QStringLiteral("TMDIChildOptimization");
    k.table = QStringLiteral("dataopt");
    k.section = QStringLiteral("Optimization");
    k.prefix = QStringLiteral("OPR");
    k.layoutFileName = QStringLiteral("GridOPR.ini");
    k.languageFlag = QStringLiteral("CreateLanguageOptimization");
    k.allColumnsKey = QStringLiteral("DisableFieldsOpt");
    k.hasChart = false;
    k.hasGroup = false;
    k.bothHiddenShowsBoth = false;
    k.reloadEmptyShowsData = true;
    k.loadRestoresView = false;
    k.partnerClassName = QStringLiteral("TMDIChildReports");
    // saveGif, saveGifAs, group and picture stay empty, marking those commands as absent. align
    // and importCancel reuse names that the reports kind gives to other buttons.
    BrowserControls& c = k.controls;
    c.align = QStringLiteral("Button25");
    c.saveAllSets = QStringLiteral("Button26");
    c.importCancel = QStringLiteral("Button24");
    c.note = QStringLiteral("Edit5");
    return k;
}

} // namespace

const BrowserKind& BrowserKind::optimization() {
    // A function-local static, built on the first call, so the returned reference stays valid for
    // the rest of the program.
    static const BrowserKind kind = makeOptimization();
    return kind;
}

const BrowserKind& BrowserKind::reports() {
    static const BrowserKind kind = makeReports();
    return kind;
}

QString projectSubfolder(const QString& projectFolder, const QString& windowsFolder) {
    // Plain concatenation: projectFolder must come without a trailing separator, or the path gets
    // a doubled one.
    return projectFolder + toNativeRelative(windowsFolder);
}

QString browserLayoutFile(const BrowserKind& kind, const QString& projectFolder) {
    return projectSubfolder(projectFolder, QStringLiteral("\\INI\\")) + kind.layoutFileName;
}

QString quickFilterFile(const BrowserKind& kind, const QString& projectFolder, const QString& stamp) {
    // For example, the reports kind with stamp S gives the INI subfolder plus STR_Filter_S.ftr.
    return projectSubfolder(projectFolder, QStringLiteral("\\INI\\")) + kind.prefix +
           QStringLiteral("_Filter_") + stamp + QStringLiteral(".ftr");
}

QString tableExportBase(const BrowserKind& kind, const QString& projectFolder, const QString& stamp) {
    return projectSubfolder(projectFolder, QStringLiteral("\\Data\\")) + kind.prefix +
           QStringLiteral("_Select_") + stamp;
}

QString recordSetFile(const BrowserKind& kind, const QString& projectFolder, const QString& stem) {
    return projectSubfolder(projectFolder, QStringLiteral("\\Set\\")) + kind.prefix + QLatin1Char('_') +
           stem + QStringLiteral(".set");
}

QString recordGifFile(const BrowserKind& kind, const QString& projectFolder, const QString& stem) {
    return projectSubfolder(projectFolder, QStringLiteral("\\Gif\\")) + kind.prefix + QLatin1Char('_') +
           stem + QStringLiteral(".gif");
}

QString chartPictureFile(const BrowserKind& kind, const QString& projectFolder, const QString& stamp) {
    return projectSubfolder(projectFolder, QStringLiteral("\\Data\\")) + kind.prefix +
           QStringLiteral("_Chart_") + stamp + QStringLiteral(".png");
}

QString compareFile(const BrowserKind& kind, const QString& projectFolder, const QString& stamp) {
    return projectSubfolder(projectFolder, QStringLiteral("\\Set\\")) + kind.prefix +
           QStringLiteral("_Compare_") + stamp + QStringLiteral(".set");
}

ViewArrangement arrangeView(const BrowserKind& kind, bool data, bool screen, bool empty) {
    ViewArrangement v;
    v.data = data;
    v.screen = screen;
    // An empty table shows no screen half: the flag is turned off and marked for storing.
    if (empty && v.screen) {
        v.screen = false;
        v.storeScreen = true;
    }
    // With both flags off, data always comes back and screen comes back only for reports. Both
    // flags count as changed even when screen stays off.
    if (!v.data && !v.screen) {
        v.data = true;
        v.screen = kind.bothHiddenShowsBoth;
        v.storeData = true;
        v.storeScreen = true;
    }
    // Trace with empty true and only screen set: screen drops, then the both-off step restores
    // data, and screen too for reports. Reports end at a share of 50, while optimization ends at
    // 100 with Show screen disabled.
    if (v.data && v.screen) {
        v.hideDataEnabled = v.hideScreenEnabled = true;
        v.dataShare = 50;
    } else if (v.screen) {
        v.showDataEnabled = true;
        v.dataShare = 0;
    } else {
        v.showScreenEnabled = true;
        v.dataShare = 100;
    }
    // Applied last so it overrides the data-only branch above.
    if (empty) v.showScreenEnabled = false;
    return v;
}

} // namespace qvx
