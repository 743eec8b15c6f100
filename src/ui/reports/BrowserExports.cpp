/*
 * Implements the one save path shared by every browser output and builds those outputs. Each
 * output factory returns a BrowserOutput with three parts: a quickPath lambda that names the file
 * in the project folder, a SaveAsPlace for the name dialog, and a write lambda that returns a
 * WriteOutcome. save() runs them in order: the record check when needsRecord is set, the name, the
 * write, a warning box on Failed, and SaveFileToBase only on Written. Every quickPath captures
 * this, so an output must not outlive its BrowserExports. saveAllSets stands apart: it runs
 * SaveAllSets and reports its counts.
 */
#include "ui/reports/BrowserExports.h"

#include "core/base/AppState.h"
#include "core/i18n/MainTexts.h"
#include "core/project/ProjectDb.h"
#include "core/settings/AppSettings.h"
#include "core/table/ExportNames.h"
#include "core/table/FilterState.h"
#include "core/table/SaveAllSets.h"
#include "core/table/SetFiles.h"
#include "core/table/TableExport.h"
#include "ui/app/BusyCursor.h"
#include "ui/app/Dialogs.h"
#include "ui/app/ExternalLinks.h"
#include "ui/app/MdiChild.h"
#include "ui/chart/ChartPanel.h"
#include "ui/grid/DataGrid.h"
#include "ui/reports/ReportsTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTableView>
#include <QUrl>

namespace qvx {

namespace {

QString projectFolder() {
    return app().projectFolder();
}

// Maps the plain bool of the file writers to an outcome. A false gives Failed with no reason, so
// save() shows only the generic "file not written" message.
WriteOutcome writeOutcome(bool written) {
    return written ? WriteOutcome::written() : WriteOutcome::failed();
}

} // namespace

BrowserExports::BrowserExports(MdiChild* window, const BrowserKind& kind, DataGrid* grid)
    : m_window(window)
    , m_kind(kind)
    , m_grid(grid) {}

bool BrowserExports::requireRecords() const {
    // Both checks are needed, because a grid with rows can still have no current record, which
    // shows as currentRecord() below zero.
    if (!m_grid->isEmpty() && m_grid->currentRecord() >= 0) return true;
    dialogs().message(m_window, MessageText("headerapp"), MessageText("msgnoanydata"),
                      Dialogs::Icon::Information);
    return false;
}

QString BrowserExports::askSaveName(const QString& folderKey, const QString& fallback,
                                    const QString& filter) const {
    const AppSettings settings;
    QString dir = settings.lastFolder(folderKey);
    // A stored folder that no longer exists falls back to `fallback`, so the dialog then starts in
    // the project's subfolder.
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) dir = fallback;
    const QString name = dialogs().saveFile(m_window, QString(), dir, filter);
    // Cancel returns empty before the setting is touched, so the remembered folder changes only
    // when a file is actually chosen.
    if (name.isEmpty()) return QString();
    // The folder is stored absolute and with a trailing slash.
    settings.setLastFolder(folderKey, QFileInfo(name).absolutePath() + QLatin1Char('/'));
    return name;
}

bool BrowserExports::save(const BrowserOutput& output, SaveMode mode) const {
    // An output that needs a record is refused here, before any name is asked for; requireRecords
    // has already told the user.
    if (output.needsRecord && !requireRecords()) return false;
    QString path;
    if (mode == SaveMode::Quick) {
        // Quick mode never asks; quickPath may itself create folders, as the table's Data folder
        // shows.
        path = output.quickPath();
    } else {
        const SaveAsPlace& place = output.place;
        const QString chosen = askSaveName(place.folderKey, subfolder(place.subfolder), place.filter);
        if (chosen.isEmpty()) return false;
        path = withExtension(chosen, place.extension);
    }
    const WriteOutcome outcome = output.write(path);
    // A Failed outcome with its own message shows only that message. Otherwise the generic message
    // names the path in native separators, with `why` on the next line. NotWritten shows nothing,
    // because its writer had nothing to write or has already shown its own box.
    if (outcome.kind == WriteOutcome::Failed) {
        QString text = outcome.message;
        if (text.isEmpty()) {
            text = MessageText("msgfilenotwritten").arg(QDir::toNativeSeparators(path));
            if (!outcome.why.isEmpty()) text += QLatin1Char('\n') + outcome.why;
        }
        dialogs().message(m_window, MessageText("headerapp"), text, Dialogs::Icon::Warning);
    }
    // NotWritten and Failed both return false; only a written file is recorded in the project
    // through SaveFileToBase.
    if (outcome.kind != WriteOutcome::Written) return false;
    SaveFileToBase(path);
    return true;
}

QString BrowserExports::subfolder(const QString& windowsFolder) const {
    return projectSubfolder(projectFolder(), windowsFolder);
}

QString BrowserExports::recordFileStem() const {
    auto t = [this](const char* field) { return m_grid->currentText(QLatin1String(field)); };
    return qvx::recordFileStem(t("id"), t("Name"), t("Symbol"), t("Period"), t("Model"), t("DateFrom"),
                               t("DateTo"));
}

// --- Outputs -------------------------------------------------------------------------------------

BrowserOutput BrowserExports::table(int format) const {
    // `format` is the formats box index. Outside 0..kExportFormatCount-1 the extension stays empty
    // and write returns NotWritten, so no file is written and no message is shown.
    const bool known = format >= 0 && format < kExportFormatCount;
    const QString extension = known ? exportExtension(ExportFormat(format)) : QString();
    return {.quickPath =
                [this, extension] {
                    // Quick export creates the project's Data subfolder first, so the grid's
                    // export has a folder to write into.
                    QDir().mkpath(subfolder(QStringLiteral("\\Data\\")));
                    return tableExportBase(m_kind, projectFolder(), GetDataFileName()) + extension;
                },
            .place = {QStringLiteral("LastData"), QStringLiteral("\\Data\\"), QStringLiteral("All Files (*)"),
                      extension},
            .write =
                [this, known, format](const QString& path) {
                    if (!known) return WriteOutcome::notWritten();
                    QString error;
                    // The grid's error text becomes the `why` shown under the generic message.
                    if (!m_grid->exportTo(ExportFormat(format), path, &error))
                        return WriteOutcome::failed(error);
                    return WriteOutcome::written();
                }};
}

BrowserOutput BrowserExports::recordSet() const {
    return {.needsRecord = true,
            .quickPath = [this] { return recordSetFile(m_kind, projectFolder(), recordFileStem()); },
            .place = setFilePlace(QStringLiteral("LastSet")),
            .write =
                [this](const QString& path) {
                    // Without a current record nothing is written and nothing more is said.
                    if (m_grid->currentRecord() < 0) return WriteOutcome::notWritten();
                    // The .set bytes are built from the record's Settings text in the grid.
                    const QString settings = m_grid->currentValue(QStringLiteral("Settings")).toString();
                    return writeOutcome(writeFileWhole(path, setFileBytes(settings)));
                }};
}

BrowserOutput BrowserExports::recordGif() const {
    return {.needsRecord = true,
            .quickPath = [this] { return recordGifFile(m_kind, projectFolder(), recordFileStem()); },
            .place = {QStringLiteral("LastGif"), QStringLiteral("\\Gif\\"),
                      QStringLiteral("GIF Files (*.gif)"), QStringLiteral(".gif")},
            .write =
                [this](const QString& path) {
                    if (m_grid->currentRecord() < 0) return WriteOutcome::notWritten();
                    const QByteArray bytes = m_grid->currentBlob(QStringLiteral("Screen"));
                    // The stored picture is written unchanged, once it is known to be a picture.
                    if (bytes.isEmpty() || QImage::fromData(bytes).isNull())
                        return WriteOutcome::notWritten();
                    // A failed write of the picture yields Failed with no reason.
                    return writeOutcome(writeFileWhole(path, bytes));
                }};
}

BrowserOutput BrowserExports::filterFile(const QStringList& lines) const {
    // needsRecord is set even though the lines are passed in, so a filter file is refused when
    // there is no current record.
    return {.needsRecord = true,
            .quickPath = [this] { return quickFilterFile(m_kind, projectFolder(), GetDataFileName()); },
            .place = {QStringLiteral("LastIni"), QStringLiteral("\\INI\\"),
                      QStringLiteral("Filter Files (*.ftr)"), QStringLiteral(".ftr")},
            .write = [lines](const QString& path) { return writeOutcome(writeFilterFile(path, lines)); }};
}

BrowserOutput BrowserExports::comparison(const QString& text) const {
    return {
        .quickPath = [this] { return compareFile(m_kind, projectFolder(), GetDataFileName()); },
        .place = setFilePlace(QStringLiteral("LastData")),
        .write =
            [text](const QString& path) { return writeOutcome(writeFileWhole(path, textFileBytes(text))); }};
}

BrowserOutput BrowserExports::chartPicture(ChartPanel* chart) const {
    return {.quickPath = [this] { return chartPictureFile(m_kind, projectFolder(), GetDataFileName()); },
            .place = {QStringLiteral("LastChart"), QStringLiteral("\\Data\\"),
                      QStringLiteral("PNG Files (*.png)"), QStringLiteral(".png")},
            .write =
                [this, chart](const QString& path) {
                    // The picture is taken before the empty check. An empty chart is reported in
                    // its own box, and the writer returns NotWritten so save() adds no second
                    // message.
                    const QByteArray png = chart->pngPicture();
                    if (chart->chart().empty) {
                        dialogs().message(m_window, MessageText("headerapp"), sectionText("ChartEmpty"),
                                          Dialogs::Icon::Information);
                        return WriteOutcome::notWritten();
                    }
                    // An empty PNG or a failed write returns failedSaying, which replaces the
                    // generic message with the section's ChartWriteFailed text and the path.
                    if (png.isEmpty() || !writeFileWhole(path, png))
                        return WriteOutcome::failedSaying(
                            sectionText("ChartWriteFailed").arg(QDir::toNativeSeparators(path)));
                    return WriteOutcome::written();
                }};
}

SaveAsPlace BrowserExports::setFilePlace(const QString& folderKey) {
    return {folderKey, QStringLiteral("\\Set\\"), QStringLiteral("Set Files (*.set)"),
            QStringLiteral(".set")};
}

QString BrowserExports::sectionText(const char* key) const {
    // Builds "<section>.<key>", for example "Reports.ChartEmpty", and passes it as Latin-1 to the
    // window's text lookup.
    return m_window->text((m_kind.section + QLatin1Char('.') + QLatin1String(key)).toLatin1().constData());
}

void BrowserExports::saveAllSets() const {
    // The busy cursor covers the whole run; BusyCursorOff is called before the final question box.
    BusyCursorScope busy;
    const LangPack pack = LangPack::current();
    const LangTable counts = saveAllSetCountTexts();
    const SaveAllSetsResult r = SaveAllSets(m_kind, ProjectPaths::current());
    if (r.dbFailed) return; // the database error box was shown
    // A write error takes priority over the counts and ends the run with a critical box.
    if (!r.writeError.isEmpty()) {
        dialogs().message(m_window, MessageText("headerapp"), r.writeError, Dialogs::Icon::Critical);
        return;
    }
    // When no records were selected, the user gets the same "no data" message as requireRecords.
    if (r.selected == 0) {
        dialogs().message(m_window, MessageText("headerapp"), MessageText("msgnoanydata"),
                          Dialogs::Icon::Information);
        return;
    }
    // Repaints the grid's visible cells after the run.
    m_grid->tableView()->viewport()->update();
    const QChar cr = QLatin1Char('\r');
    // Joins the lines with carriage returns: the header, then Selected, Copied, Changed and
    // Result, each a language text followed by its count from r.
    const QString text = MessageText("msgallfilesiscopied") + cr + pack.text(counts, "SelectedString") +
                         QString::number(r.selected) + cr + pack.text(counts, "CopiedString") +
                         QString::number(r.copied) + cr + pack.text(counts, "ChangedString") +
                         QString::number(r.changed) + cr + pack.text(counts, "ResultString") +
                         QString::number(r.result());
    BusyCursorOff();
    // OK opens the folder of the last written file through a local file URL; Cancel only closes
    // the box.
    if (dialogs().message(m_window, MessageText("headerapp"), text, Dialogs::Icon::Information,
                          Dialogs::Buttons::OkCancel) == Dialogs::Answer::Ok)
        openExternalUrl(QUrl::fromLocalFile(QFileInfo(r.lastFile).absolutePath()));
}

} // namespace qvx
