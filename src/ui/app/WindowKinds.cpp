// One line per window class: the menu commands find their windows here.

#include "ui/app/WindowRegistry.h"

namespace qvx {

void registerBuiltInWindowKinds()
{
    [[maybe_unused]] WindowRegistry& r = WindowRegistry::instance();
}

} // namespace qvx
