#pragma once
// Hands a mail, web or folder address to the desktop (the file manager, the mail program, the
// browser). Tests replace the opener so nothing leaves the process.

#include <QUrl>

#include <functional>

namespace qvx {

bool openExternalUrl(const QUrl& url);
// Installs an opener and returns the previous one; an empty function restores the desktop's.
std::function<bool(const QUrl&)> setExternalUrlOpener(std::function<bool(const QUrl&)> opener);

} // namespace qvx
