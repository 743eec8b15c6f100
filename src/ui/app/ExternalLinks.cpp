/*
 * Routes each URL through a replaceable opener held in a function-local static, falling back to
 * the desktop services while no opener is set.
 */
#include "ui/app/ExternalLinks.h"

#include <QDesktopServices>

namespace qvx {

namespace {
std::function<bool(const QUrl&)>& opener() {
    static std::function<bool(const QUrl&)> current;
    return current;
}
} // namespace

bool openExternalUrl(const QUrl& url) {
    if (opener()) return opener()(url);
    return QDesktopServices::openUrl(url);
}

std::function<bool(const QUrl&)> setExternalUrlOpener(std::function<bool(const QUrl&)> next) {
    auto previous = std::move(opener());
    opener() = std::move(next);
    return previous;
}

} // namespace qvx
