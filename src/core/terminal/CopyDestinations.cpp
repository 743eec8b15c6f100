/*
 * Works out where each chosen project file goes in each marked target folder and copies it there.
 * projectRelativeFolder strips the project folder from the file's folder. copyDestinations uses
 * the folder's kind to choose among the MQL4 layout, the experts layout, the tester folder and a
 * plain QVXFiles folder. For a user folder, it also checks which subfolders exist.
 * copyProjectFiles walks each marked folder, each file and each destination in turn, reuses
 * existing letter case, creates folders, and tallies the outcomes into a CopyReport.
 */
#include "core/terminal/CopyDestinations.h"

#include "core/terminal/TerminalFileOps.h"

#include <QDir>

namespace qvx {

namespace {

struct LayoutRule {
    const char* name;      // looked for in the relative folder
    const char* subfolder; // below the target folder
};

// In layoutDestination, the last matching rule wins, so the order matters.
// "/Terminal/Experts/Files/" matches Experts and then Files, which gives MQL4/Files/.
const LayoutRule kMql4Layout[] = {
    {"Experts", "MQL4/Experts/"},     {"Include", "MQL4/Include/"}, {"Indicators", "MQL4/Indicators/"},
    {"Libraries", "MQL4/Libraries/"}, {"Presets", "MQL4/Presets/"}, {"Scripts", "MQL4/Scripts/"},
    {"Templates", "templates/"},      {"Profiles", "profiles/"},    {"Files", "MQL4/Files/"},
};

const LayoutRule kExpertsLayout[] = {
    {"Experts", "experts/"},
    {"Include", "experts/include/"},
    {"Indicators", "experts/indicators/"},
    {"Libraries", "experts/libraries/"},
    {"Presets", "experts/presets/"},
    {"Scripts", "experts/scripts/"},
    {"Files", "experts/files/"},
    {"Templates", "templates/"},
    {"Profiles", "profiles/"},
};

const QString kTerminal = QStringLiteral("Terminal");
const QString kSetFolder = QStringLiteral("/Set/");

// The part of `relative` after `name` and the one character that follows it.
QString after(const QString& relative, const QString& name) {
    // Uses the first occurrence of the name and skips the separator after it:
    // after("/Terminal/Experts/sub/", "Experts") gives "sub/". Callers check `contains` first, so
    // the name is always present.
    return relative.mid(relative.indexOf(name) + name.size() + 1);
}

// The destination in one of the two layouts: the default place, then each rule whose name occurs
// in the relative folder in turn, so the last matching name wins. The project's Set folder counts
// as the presets folder.
QString layoutDestination(const QString& f, const QString& relative, const LayoutRule (&rules)[9]) {
    const bool inTerminal = relative.contains(kTerminal);
    // A file outside Terminal/ goes to the root of the target unless a rule matches.
    QString dest = inTerminal ? f + after(relative, kTerminal) : f;
    for (const LayoutRule& rule : rules) {
        const QString name = QLatin1String(rule.name);
        QString rest;
        if (name == QLatin1String("Presets")) {
            // Presets count only inside Terminal/. Otherwise the project's Set folder takes their
            // place, so "/Set/" gives f + "MQL4/Presets/" with nothing after it.
            if (inTerminal && relative.contains(name))
                rest = after(relative, name);
            else if (relative.contains(kSetFolder))
                rest = relative.mid(relative.indexOf(kSetFolder) + kSetFolder.size());
            else
                continue;
        } else if (relative.contains(name)) {
            rest = after(relative, name);
        } else {
            continue;
        }
        dest = f + QLatin1String(rule.subfolder) + rest;
    }
    return dest;
}

bool isTesterPath(const QString& f) {
    // Used only for user folders; the other kinds declare a tester folder directly.
    return f.endsWith(QLatin1String("/Tester/")) || f.endsWith(QLatin1String("/tester/"));
}

} // namespace

QString projectRelativeFolder(const QString& fileFolder, const QString& projectFolder) {
    QString project = QDir::cleanPath(projectFolder);
    QString relative = fileFolder;
    // With fileFolder "/home/p/Proj/Terminal/Experts/" and project "/home/p/Proj", the result is
    // "/Terminal/Experts/".
    if (!project.isEmpty()) relative.remove(project, Qt::CaseInsensitive);
    if (!relative.startsWith(QLatin1Char('/'))) relative.prepend(QLatin1Char('/'));
    if (!relative.endsWith(QLatin1Char('/'))) relative += QLatin1Char('/');
    return relative;
}

QStringList copyDestinations(const TargetFolder& folder, const QString& relative) {
    QStringList result;
    const QString& f = folder.path;
    const int kind = folder.kind;
    const bool user = kind == KindUser;
    // Only user folders are probed on disk; every other kind is placed by its declared kind alone.
    const bool hasMql4 = user && hasSubfolder(f, QStringLiteral("MQL4"));
    const bool hasExperts = user && hasSubfolder(f, QStringLiteral("experts"));

    if (kind == KindDataMql4 || kind == KindInstallMql4 || hasMql4)
        result.append(layoutDestination(f, relative, kMql4Layout));
    if (kind == KindDataExperts || kind == KindInstallExperts || hasExperts)
        result.append(layoutDestination(f, relative, kExpertsLayout));
    if (kind == KindTesterExperts || kind == KindTesterMql4 || (user && isTesterPath(f))) result.append(f);
    // "ester" matches both "Tester" and "tester". The plain fallback keeps the relative folder,
    // for example f + "QVXFiles/Terminal/Experts/".
    if (user && !hasMql4 && !hasExperts && !f.contains(QLatin1String("ester")))
        result.append(f + QStringLiteral("QVXFiles") + relative);
    return result;
}

CopyReport copyProjectFiles(const TargetFolderList& folders, const QList<FoundFile>& files,
                            const QString& projectFolder) {
    CopyReport report;
    for (const TargetFolder& folder : folders) {
        if (!folder.marked) continue;
        // `folders` counts marked folders. `pairs` counts each folder and file pair even when it
        // has no destination.
        ++report.folders;
        report.lastFolder = folder.path;
        for (const FoundFile& file : files) {
            ++report.pairs;
            const QString relative = projectRelativeFolder(file.Path, projectFolder);
            for (const QString& destination : copyDestinations(folder, relative)) {
                // The terminal may already have the folder in another letter case (Wine keeps
                // what the installer made); reuse it rather than making a twin.
                const QString dest = resolveExistingCase(folder.path, destination.mid(folder.path.size()));
                CopyLine line{dest + file.Name, false};
                // When the folder cannot be made, the line is still listed, with `ok` false, and
                // no count changes.
                if (QDir().mkpath(dest)) {
                    const CopyOutcome outcome = copyFileSafely(file.Path + file.Name, line.path, true);
                    line.ok = outcome == CopyOutcome::Copied || outcome == CopyOutcome::Replaced;
                    // Each outcome adds 1 to at most one of the two counts; Failed adds to
                    // neither.
                    report.copied += outcome == CopyOutcome::Copied;
                    report.changed += outcome == CopyOutcome::Replaced;
                }
                report.lines.append(line);
            }
        }
    }
    return report;
}

} // namespace qvx
