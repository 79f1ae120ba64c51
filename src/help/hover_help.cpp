/*
 * Counts the armed help slots down by one per tick and reports those whose pointer ended where it
 * started.
 */
#include "help/hover_help.h"

#include <optional>

bool HoverDwell::AnyArmed() const {
    for (int k = 1; k <= kHoverSlotCount; ++k) {
        if (countdown[static_cast<size_t>(k)] > 0) {
            return true;
        }
    }
    return false;
}

std::vector<int> HoverDwell::Tick(const std::function<QPoint()>& pointer) {
    std::optional<QPoint> now;  // the pointer does not move within one tick
    auto position = [&] {
        if (!now) {
            now = pointer();
        }
        return *now;
    };
    std::vector<int> shown;
    for (int k = 1; k <= kHoverSlotCount; ++k) {
        uint8_t& left = countdown[static_cast<size_t>(k)];
        // Has to come before the decrement: a count of 100 marks the first tick after a move. That
        // tick leaves 99, and the hundredth reaches 0 and compares.
        if (left == kHoverTicks) {
            anchor[static_cast<size_t>(k)] = position();
        }
        if (left > 0) {
            --left;
            if (left == 0 && position() == anchor[static_cast<size_t>(k)]) {
                shown.push_back(k);
            }
        }
    }
    return shown;
}
