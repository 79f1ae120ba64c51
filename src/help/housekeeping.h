#pragma once
// The housekeeping tick's own state and decisions: the dwell detection, the second the
// clock shows, and whether the tick rests.
//
// Most of the time none of its duties has anything to do, so the tick rests: it then
// runs only when the clock's next second begins, and whatever can give a duty work wakes
// it at once. While a duty has work pending (a dwell slot counting, the cyclic restart in
// force) it ticks every 10 ms, so each duty's effect comes out as the plain 10 ms tick
// gives it.
//
// The once-a-second check of the connection rides on the same tick: it runs at the
// first tick of each second, so an idle window wakes once a second, not once for the
// clock and once for the check.
#include <QtGlobal>

#include "help/hover_help.h"

constexpr int kHousekeepingTickMs = 10;

// How the tick's timer goes on after a tick.
enum class HousekeepingNext {
    Keep,                // ticking every 10 ms already
    TickEvery10Ms,       // (again) every 10 ms
    RestUntilNextSecond  // once, when the clock's next second begins
};

class Housekeeping {
  public:
    HoverDwell hover;

    // A duty may have something to do: true when the resting tick is to run every 10 ms
    // again (it then no longer rests).
    bool Wake();
    // The clock at nowMs (since the epoch): true when a new second has begun since the
    // clock was last shown, which it is then taken to show.
    bool NewSecond(qint64 nowMs);
    // The check at nowMs: true once in each second, at the first tick in it.
    bool CheckDue(qint64 nowMs);
    // After a tick: pending when a duty has work (a dwell slot armed, or the cyclic
    // restart in force); tickingEvery10Ms when the timer runs at the 10 ms interval.
    HousekeepingNext AfterTick(bool cyclicInForce, bool tickingEvery10Ms);
    bool Resting() const { return resting; }

  private:
    qint64 clockSecond = -1;
    qint64 checkSecond = -1;
    bool resting = false;
};

// How long from nowMs (since the epoch) until the next second begins, 1..1000 ms.
int MsToNextSecond(qint64 nowMs);
