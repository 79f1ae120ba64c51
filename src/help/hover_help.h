#pragma once
// The detection of a resting pointer, one slot for each of the thirteen controls with
// a help topic. A mouse move over control k arms its slot with 100 ticks; the first
// tick after the move takes the pointer's position as the slot's anchor, and the tick
// on which the count runs out shows the topic if the pointer is still exactly there.
#include <QPoint>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "help/help_texts.h"

constexpr uint8_t kHoverTicks = 100;

class HoverDwell {
  public:
    // A mouse move over the control of slot k (1..13): the wait starts over.
    void Moved(int slot) { countdown[static_cast<size_t>(slot)] = kHoverTicks; }
    // Some slot is waiting: the housekeeping tick has work.
    bool AnyArmed() const;
    // One tick, slots 1..13 in order; returns the slots whose topics are to be shown,
    // in that order. The pointer is read only on a tick where a slot was just armed or
    // has just run out, and then once.
    std::vector<int> Tick(const std::function<QPoint()>& pointer);

    uint8_t Countdown(int slot) const { return countdown[static_cast<size_t>(slot)]; }
    QPoint Anchor(int slot) const { return anchor[static_cast<size_t>(slot)]; }

  private:
    std::array<uint8_t, kHoverSlotCount + 1> countdown{};
    std::array<QPoint, kHoverSlotCount + 1> anchor{};
};
