/*
 * Reads an adapter's latency timer from sysfs and judges it against the receive timeout.
 */
#include "serial/latency.h"

#include <algorithm>
#include <fstream>

std::string LatencyTimerPath(const std::string& ttyClassRoot, const std::string& name) {
    return ttyClassRoot + "/" + name + "/device/latency_timer";
}

std::optional<int> ReadLatencyTimer(const std::string& ttyClassRoot, const std::string& name) {
    std::ifstream file(LatencyTimerPath(ttyClassRoot, name));
    int timer = 0;
    if (!(file >> timer) || timer < 0) {
        return std::nullopt;
    }
    return timer;
}

bool LatencySplitsPackets(std::optional<int> timerMs, int32_t rxTimeoutMs) {
    // With TimeRX 0 the bound is still 1 ms: a timer of 16 gives true, a timer of 1 false.
    return timerMs && *timerMs > std::max<int32_t>(rxTimeoutMs, kLowestLatencyMs);
}
