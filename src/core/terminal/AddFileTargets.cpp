/*
 * Decides which terminal files the add-files window lists and where each one lands under the
 * project's Terminal/ folder, then copies them. The type options come from the project settings,
 * with defaultFileTypeOptions as the fallback, and they filter ListTerminalFiles through
 * matchesFileType. AddFilesToProject takes its target from the folder rules of addFileTarget. When
 * no rule applies, it asks for a line of targetFolderLines and uses addFileTargetForLine instead.
 * It refuses targets outside the project, copies without replacing, and records each target that
 * exists afterwards.
 */
#include "core/terminal/AddFileTargets.h"
#include "core/settings/ProjectSettings.h"

#include "core/project/ProjectPaths.h"
#include "core/terminal/TerminalFileOps.h"

#include <QDir>
#include <QFileInfo>

namespace qvx {

namespace {

// Indexed like the options. Entry 0 is never read, because option 0 accepts every file. A fragment
// matches as a substring of the extension with its dot, so "mq4" matches ".mq4".
const char* const kFragments[kFileTypeOptionCount] = {"",    "ex4", "mq4", "mqh", "mqt", "set",
                                                      "dll", "dat", "tpl", "chr", "wnd"};

struct TargetRule {
    const char* folder;  // the folder name as MetaTrader writes it
    const char* project; // the project folder below Terminal/; nullptr: the source's own folder name
};

// The order is the priority order. Every segment is tried against a rule before the next rule is
// tried, so ".../Experts/Indicators/x.mq4" goes to Terminal/Indicators/x.mq4.
const TargetRule kTargetRules[] = {
    {"Indicators", "Indicators"}, {"Scripts", "Scripts"},     {"Presets", "Presets"},
    {"Include", "Include"},       {"Libraries", "Libraries"}, {"Profiles", nullptr},
    {"Files", "Files"},           {"Templates", "Templates"}, {"Experts", "Experts"},
};

} // namespace

QString fileTypeOptionKey(int option) {
    return QStringLiteral("AddFiles.CheckListBox1.Item[%1]").arg(option);
}

FileTypeOptions defaultFileTypeOptions() {
    FileTypeOptions options;
    options.fill(true);
    // Option 0 is off, so the extension filter applies by default.
    options[0] = false;
    return options;
}

FileTypeOptions ReadFileTypeOptions(const QString& projectFile) {
    FileTypeOptions options = defaultFileTypeOptions();
    const ProjectSettings project(projectFile);
    for (int i = 0; i < kFileTypeOptionCount; ++i)
        options[i] = project.loadFileType(fileTypeOptionKey(i), options[i]);
    return options;
}

bool matchesFileType(const QString& name, const FileTypeOptions& options) {
    if (options[0]) return true;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return false;
    // The extension runs from the last dot, so "a.b.mq4" gives ".mq4".
    const QString extension = name.mid(dot);
    for (int i = 1; i < kFileTypeOptionCount; ++i)
        if (options[i] && extension.contains(QLatin1String(kFragments[i]))) return true;
    return false;
}

QList<FoundFile> ListTerminalFiles(const QString& folder, int depthIndex, const FileTypeOptions& options) {
    FileSearchResult found;
    // The search lists every file it finds; the type options filter the result afterwards.
    FindFiles(folder, QStringLiteral("."), depthIndex, found);
    QList<FoundFile> files;
    for (const FoundFile& file : found.files)
        if (matchesFileType(file.Name, options)) files.append(file);
    return files;
}

const QStringList& targetFolderLines() {
    static const QStringList lines = {
        QStringLiteral("Terminal\\"),    QStringLiteral("..\\Experts"),    QStringLiteral("..\\Files"),
        QStringLiteral("..\\Include"),   QStringLiteral("..\\Indicators"), QStringLiteral("..\\Libraries"),
        QStringLiteral("..\\Presets"),   QStringLiteral("..\\Profiles"),   QStringLiteral("..\\Scripts"),
        QStringLiteral("..\\Templates"), QStringLiteral("..\\Tester"),
    };
    return lines;
}

std::optional<QString> addFileTarget(const QString& source, const QString& projectFolder) {
    const QStringList parts = source.split(QLatin1Char('/'));
    const QString terminal = projectFolder + QStringLiteral("/Terminal/");
    // The last part is the file name; only folders count.
    for (const TargetRule& rule : kTargetRules) {
        const QString name = QLatin1String(rule.folder);
        const QString lower = name.toLower();
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            if (parts[i] != name && parts[i] != lower) continue;
            // Keeps the subfolders and the file name below the matched folder:
            // "/a/Include/sub/x.mqh" gives "sub/x.mqh".
            const QString below = parts.mid(i + 1).join(QLatin1Char('/'));
            if (rule.project) return terminal + QLatin1String(rule.project) + QLatin1Char('/') + below;
            return terminal + parts[i] + QLatin1Char('/') + below; // profiles keep their own spelling
        }
    }
    return std::nullopt;
}

QString addFileTargetForLine(const QString& fileName, int lineIndex, const QString& projectFolder) {
    const QString terminal = projectFolder + QStringLiteral("/Terminal/");
    if (lineIndex <= 0 || lineIndex >= targetFolderLines().size()) return terminal + fileName;
    return terminal + targetFolderLines()[lineIndex].mid(3) + QLatin1Char('/') + fileName;
}

AddFilesResult AddFilesToProject(const QStringList& sources, const ProjectPaths& project,
                                 const std::function<std::optional<int>(const QString&)>& askLine) {
    AddFilesResult result;
    const QString& projectFolder = project.folder;
    for (const QString& source : sources) {
        std::optional<QString> target = addFileTarget(source, projectFolder);
        if (!target) {
            const QString name = QFileInfo(source).fileName();
            // Without a callback, the question counts as unanswered and the adding stops.
            const std::optional<int> line = askLine ? askLine(name) : std::nullopt;
            if (!line) {
                // Cancelling stops the whole batch. Files handled before this one stay copied and
                // recorded.
                result.cancelled = true;
                break;
            }
            target = addFileTargetForLine(name, *line, projectFolder);
        }
        // A target outside the project folder is listed as failed, and nothing is copied for it.
        if (!isInsideFolder(*target, projectFolder)) {
            result.failed.append(source);
            continue;
        }
        const QString folder = QFileInfo(*target).absolutePath();
        const bool copied =
            QDir().mkpath(folder) && copyFileSafely(source, *target, false) != CopyOutcome::Failed;
        if (!copied) result.failed.append(source);
        // A target that already held a file is recorded even when the copy failed, so one source
        // can appear in both `failed` and `recorded`.
        if (QFileInfo(*target).isFile()) {
            SaveFileToBase(project, *target);
            result.recorded.append(*target);
        }
    }
    return result;
}

} // namespace qvx
