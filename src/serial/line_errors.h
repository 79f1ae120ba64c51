#pragma once
// The line errors the driver counts where it keeps counters (TIOCGICOUNT): bytes received
// with a framing or parity error, bytes lost to an overrun of the UART or of the driver's
// own buffer, and breaks. The kernel counts from the registration of the device; the
// program shows what came since the connection, so the counts at the open are its zero
// point.
#include <cstdint>
#include <optional>
#include <string>

// The two overruns are kept apart: the UART's means the adapter was not emptied in time
// (interrupts, the USB link), the driver's buffer means the bytes were not taken from it.
struct LineErrorCounts {
    uint32_t framing = 0;
    uint32_t parity = 0;
    uint32_t overrun = 0;        // the UART's receive buffer overflowed
    uint32_t bufferOverrun = 0;  // the driver's buffer was full
    uint32_t breaks = 0;

    friend bool operator==(const LineErrorCounts&, const LineErrorCounts&) = default;
};

// What the counters say since the zero point, counter by counter; nothing when a counter
// is below its zero point (the driver's counters started again: the device was registered
// anew).
std::optional<LineErrorCounts> CountsSince(const LineErrorCounts& zero, const LineErrorCounts& now);

// Whether a counter of after is above the same counter of before.
bool AnyCountRose(const LineErrorCounts& before, const LineErrorCounts& after);

// The errors since the connection, reading by reading. A reading with a counter below the
// one before is a new zero point (the driver's counters started again, even if they have
// counted past the zero point of the connection since); what was counted until then is
// kept, so the counts since the connection never go down.
class LineErrorTally {
  public:
    explicit LineErrorTally(const LineErrorCounts& atConnection) : last(atConnection) {}

    // Folds in a reading of the driver's counters; true when a count since the connection
    // rose with it.
    bool Take(const LineErrorCounts& reading);
    const LineErrorCounts& SinceConnection() const { return since; }

  private:
    LineErrorCounts last;  // the reading before: the zero point of the next
    LineErrorCounts since;
};

// The tooltip that tells the counts since the connection, in UTF-8: "Ошибки линии с
// подключения: кадр 0, чётность 0, ...".
std::string LineErrorsToolTip(const LineErrorCounts& sinceConnection);
