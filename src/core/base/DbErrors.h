#pragma once
// One reporter for failing database statements. The GUI installs a handler that shows the
// database error box; tests install one that records; the default writes to stderr.

#include <QString>

#include <functional>

namespace qvx {

using DbErrorHandler = std::function<void(const QString& detail)>;

// Installs a handler and returns the previous one.
DbErrorHandler setDbErrorHandler(DbErrorHandler handler);
void reportDbError(const QString& detail);

// Installs a handler for its own lifetime, then puts the previous one back.
class ScopedDbErrorHandler {
public:
    explicit ScopedDbErrorHandler(DbErrorHandler handler)
        : m_previous(setDbErrorHandler(std::move(handler))) {}
    ~ScopedDbErrorHandler() { setDbErrorHandler(std::move(m_previous)); }
    ScopedDbErrorHandler(const ScopedDbErrorHandler&) = delete;
    ScopedDbErrorHandler& operator=(const ScopedDbErrorHandler&) = delete;

private:
    DbErrorHandler m_previous;
};

} // namespace qvx
