/*
 * The last constructed main window becomes the instance; a destructor clears the pointer only if
 * no later one replaced it.
 */
#include "ui/app/MainWindowAccess.h"

namespace qvx {

namespace {
MainWindowAccess* g_mainWindow = nullptr;
}

MainWindowAccess::MainWindowAccess() {
    g_mainWindow = this;
}

MainWindowAccess::~MainWindowAccess() {
    if (g_mainWindow == this) g_mainWindow = nullptr;
}

MainWindowAccess* MainWindowAccess::instance() {
    return g_mainWindow;
}

} // namespace qvx
