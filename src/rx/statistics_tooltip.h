#pragma once
// The tooltip of the statistics panel: what its labels have no room for.
#include <cstdint>
#include <string>

// The line's errors since the connection, as the line's counters tell them (empty while
// none are counted), then the packets given up since the statistics were cleared, when
// there were any: one a line, in UTF-8. Empty when neither has anything to tell.
std::string StatisticsToolTip(const std::string& lineErrors, int32_t givenUpPackets);
