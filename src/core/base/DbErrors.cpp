/*
 * Holds the one installed database error handler in a function-local static. reportDbError passes
 * the detail to that handler, or warns through qWarning when none is installed.
 */
#include "core/base/DbErrors.h"

#include <QtGlobal>

namespace qvx {

namespace {
DbErrorHandler& handler() {
    static DbErrorHandler current;
    return current;
}
} // namespace

DbErrorHandler setDbErrorHandler(DbErrorHandler next) {
    DbErrorHandler previous = std::move(handler());
    handler() = std::move(next);
    return previous;
}

void reportDbError(const QString& detail) {
    if (handler())
        handler()(detail);
    else
        qWarning("Database error: %s", qPrintable(detail));
}

} // namespace qvx
