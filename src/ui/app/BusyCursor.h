#pragma once
// The application-wide hourglass: one on/off state, no nesting (one off ends any number of ons).

namespace qvx {

void BusyCursorOn();
void BusyCursorOff();
bool isBusyCursorOn();

// Turns the busy cursor on for a scope.
class BusyCursorScope {
public:
    BusyCursorScope() { BusyCursorOn(); }
    ~BusyCursorScope() { BusyCursorOff(); }
    BusyCursorScope(const BusyCursorScope&) = delete;
    BusyCursorScope& operator=(const BusyCursorScope&) = delete;
};

} // namespace qvx
