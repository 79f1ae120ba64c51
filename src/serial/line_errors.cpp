/*
 * Turns successive readings of the driver's counters into totals since the connection, and those
 * into one line of text. The loops all run over one table of member pointers, so a counter left
 * out of it would be neither summed, compared nor shown.
 */
#include "serial/line_errors.h"

#include <array>

namespace {

// Each counter with the name the tooltip gives it, in the tooltip's order.
struct CounterName {
    uint32_t LineErrorCounts::*counter;
    const char* name;
};

constexpr std::array<CounterName, 5> kCounters{{
    {&LineErrorCounts::framing, "кадр"},
    {&LineErrorCounts::parity, "чётность"},
    {&LineErrorCounts::overrun, "переполнение UART"},
    {&LineErrorCounts::bufferOverrun, "переполнение буфера драйвера"},
    {&LineErrorCounts::breaks, "обрыв (break)"},
}};

constexpr const char* kToolTipHeading = "Ошибки линии с подключения: ";

LineErrorCounts Sum(const LineErrorCounts& a, const LineErrorCounts& b) {
    LineErrorCounts sum;
    for (const CounterName& c : kCounters) {
        sum.*c.counter = a.*c.counter + b.*c.counter;
    }
    return sum;
}

}  // namespace

std::optional<LineErrorCounts> CountsSince(const LineErrorCounts& zero,
                                           const LineErrorCounts& now) {
    LineErrorCounts since;
    for (const CounterName& c : kCounters) {
        // The counts are unsigned: 2 less 5 would wrap to 4294967293. One fallen counter voids the
        // whole reading, the others' rises included.
        if (now.*c.counter < zero.*c.counter) {
            return std::nullopt;
        }
        since.*c.counter = now.*c.counter - zero.*c.counter;
    }
    return since;
}

bool AnyCountRose(const LineErrorCounts& before, const LineErrorCounts& after) {
    for (const CounterName& c : kCounters) {
        if (after.*c.counter > before.*c.counter) {
            return true;
        }
    }
    return false;
}

bool LineErrorTally::Take(const LineErrorCounts& reading) {
    const std::optional<LineErrorCounts> step = CountsSince(last, reading);
    // Moved on before the check, so a restart is measured from its own low value: after 5, a
    // reading of 2 adds nothing and a following 4 adds 2.
    last = reading;
    if (!step) {
        return false;  // the counters started again: this reading is the new zero point
    }
    since = Sum(since, *step);
    return AnyCountRose(LineErrorCounts{}, *step);
}

std::string LineErrorsToolTip(const LineErrorCounts& sinceConnection) {
    std::string text = kToolTipHeading;
    // Empty for the first counter only, so no comma follows the heading.
    const char* separator = "";
    for (const CounterName& c : kCounters) {
        text += separator;
        text += c.name;
        text += ' ';
        text += std::to_string(sinceConnection.*c.counter);
        separator = ", ";
    }
    return text;
}
