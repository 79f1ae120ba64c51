/*
 * Sets the housekeeping timer's pace after each tick and lets the clock and the connection check
 * through once per second, by comparing whole seconds.
 */
#include "help/housekeeping.h"

bool Housekeeping::Wake() {
    if (!resting) {
        return false;
    }
    resting = false;
    return true;
}

bool Housekeeping::NewSecond(qint64 nowMs) {
    const qint64 second = nowMs / 1000;
    if (second == clockSecond) {
        return false;
    }
    clockSecond = second;
    return true;
}

// Has its own stored second, so showing the clock does not use up the check.
bool Housekeeping::CheckDue(qint64 nowMs) {
    const qint64 second = nowMs / 1000;
    if (second == checkSecond) {
        return false;
    }
    checkSecond = second;
    return true;
}

HousekeepingNext Housekeeping::AfterTick(bool cyclicInForce, bool tickingEvery10Ms) {
    if (hover.AnyArmed() || cyclicInForce) {
        if (resting || !tickingEvery10Ms) {
            resting = false;
            return HousekeepingNext::TickEvery10Ms;
        }
        return HousekeepingNext::Keep;
    }
    resting = true;
    return HousekeepingNext::RestUntilNextSecond;
}

// 12345 gives 655; an exact second gives 1000, not 0.
int MsToNextSecond(qint64 nowMs) {
    return static_cast<int>(1000 - nowMs % 1000);
}
