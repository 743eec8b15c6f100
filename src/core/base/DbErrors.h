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

} // namespace qvx
