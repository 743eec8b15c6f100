/*
 * Hands out the one process-wide AppState, built on its first call.
 */
#include "core/base/AppState.h"

namespace qvx {

AppState& app() {
    static AppState state;
    return state;
}

} // namespace qvx
