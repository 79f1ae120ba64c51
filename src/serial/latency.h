#pragma once
// USB adapters hold received bytes back for a latency time (16 ms by default on FTDI)
// before they hand them on; a packet whose bytes wait longer than TimeRX is split in
// two. The timer shows in sysfs ("latency_timer") where the driver has one.
#include <cstdint>
#include <optional>
#include <string>

// The lowest a latency timer goes: below it, nothing can be lowered any further.
constexpr int kLowestLatencyMs = 1;

// The sysfs file of the timer of the tty class entry name.
std::string LatencyTimerPath(const std::string& ttyClassRoot, const std::string& name);
// The timer in milliseconds; nothing when the port has none (no such driver).
std::optional<int> ReadLatencyTimer(const std::string& ttyClassRoot, const std::string& name);

// Whether a timer of timerMs can split packets at this TimeRX: it holds bytes longer
// than TimeRX and could still be lowered. No timer splits nothing.
bool LatencySplitsPackets(std::optional<int> timerMs, int32_t rxTimeoutMs);

// What the port field's tooltip says of a timer that still splits packets once the
// driver was asked for low latency: the timer, its file, and whether the program runs
// as root (the command to lower it is then one without sudo).
struct LatencyNote {
    int timerMs = 0;
    std::string timerPath;
    bool root = false;

    friend bool operator==(const LatencyNote&, const LatencyNote&) = default;
};
