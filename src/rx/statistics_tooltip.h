#pragma once
// The tooltip of the statistics panel: what its labels have no room for.
#include <cstdint>
#include <string>

// The line's errors since the connection, as the line's counters tell them (empty while
// none are counted), then the packets given up since the statistics were cleared, when
// there were any, and the received packets with a wrong checksum since then, when there
// were any: one a line, in UTF-8. Empty when none has anything to tell.
std::string StatisticsToolTip(const std::string& lineErrors, int32_t givenUpPackets,
                              int32_t badChecksums = 0);
