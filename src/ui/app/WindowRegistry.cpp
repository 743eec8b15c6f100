/*
 * A single shared list of window kinds, searched by class name in insertion order.
 */
#include "ui/app/WindowRegistry.h"

namespace qvx {

WindowRegistry& WindowRegistry::instance() {
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::add(const WindowKind& kind) {
    for (WindowKind& k : m_kinds) {
        if (k.className == kind.className) {
            // The kind is replaced where it stands, so the list order does not change. Pointers
            // returned by find may not survive a later append.
            k = kind;
            return;
        }
    }
    m_kinds.append(kind);
}

const WindowKind* WindowRegistry::find(const QString& className) const {
    for (const WindowKind& k : m_kinds)
        if (k.className == className) return &k;
    return nullptr;
}

} // namespace qvx
