/*
 * Gives the process one shared AppState, built on first use by app().
 */
#include "core/app/AppState.h"

namespace qvx {

AppState& app() {
    static AppState state;
    return state;
}

} // namespace qvx
