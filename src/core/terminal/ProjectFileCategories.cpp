/*
 * Lists a project's files for a category using two FindFiles searches. The first searches the
 * project folder one level deep for ".set". The second searches Terminal/ two levels deep for "."
 * or ".set". Names are then filtered by category, and duplicates are dropped by their
 * folder-plus-name key.
 */
#include "core/terminal/ProjectFileCategories.h"

#include <QSet>

namespace qvx {

namespace {

QList<FoundFile> search(const QString& folder, const QString& fragment, int depth) {
    FileSearchResult result;
    FindFiles(folder, fragment, depth, result);
    return result.files;
}

// Matches are case-sensitive substrings. AllFiles, AllSetFiles and TerminalFiles accept every
// name.
bool passes(const QString& name, int category) {
    switch (category) {
    case OptimizationSets:
        return name.contains(QLatin1String("OPR_"));
    case CompareAndTesterSets:
        return name.contains(QLatin1String("STR_")) || name.contains(QLatin1String("Compare_"));
    case TesterSets:
        return name.contains(QLatin1String("STR_"));
    case CompareSets:
        return name.contains(QLatin1String("Compare_"));
    default:
        return true;
    }
}

} // namespace

QList<FoundFile> ListProjectFiles(const QString& projectFolder, int category) {
    const QString project = projectFolder + QLatin1Char('/');
    const QString terminal = project + QStringLiteral("Terminal/");
    QList<FoundFile> found;
    // TerminalFiles skips the project folder and searches Terminal/ alone.
    if (category != TerminalFiles) found += search(project, QStringLiteral(".set"), 1);
    if (category == AllFiles || category == TerminalFiles)
        found += search(terminal, QStringLiteral("."), 2);
    else
        found += search(terminal, QStringLiteral(".set"), 2);

    // Files directly in Terminal/ are met by both searches; each is listed once.
    QList<FoundFile> files;
    QSet<QString> seen;
    for (const FoundFile& file : found) {
        if (!passes(file.Name, category)) continue;
        // The first occurrence is kept, so a project-folder hit keeps its place ahead of the same
        // file from the Terminal/ search.
        if (seen.contains(fileKey(file))) continue;
        seen.insert(fileKey(file));
        files.append(file);
    }
    return files;
}

} // namespace qvx
