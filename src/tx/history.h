#pragma once
// The history of sent commands: the last 50 different commands, newest first, and the
// bytes of its file "OldCmd" (50 records of a length byte and 255 character bytes).
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

constexpr int kHistorySize = 50;
constexpr size_t kHistoryRecordSize = 256;
constexpr size_t kHistoryFileSize = kHistorySize * kHistoryRecordSize;  // 12800
// The longest command that is recorded; longer ones are sent but not kept.
constexpr size_t kLongestRecordedCommand = 254;

struct History {
    // entries[0] is the newest; an empty text is an empty slot.
    std::array<std::string, kHistorySize> entries;

    // Records a command that is being sent: it goes to the top, and an equal entry
    // already held moves up instead of appearing twice. Empty commands and commands
    // longer than kLongestRecordedCommand are not recorded; returns whether it was.
    bool Record(const std::string& command);

    // The non-empty entries, newest first, as the drop-down lists them.
    std::vector<std::string> Listed() const;
};

// The 12800 bytes of the file: each record a length byte and the characters, the
// unused rest of the record zero. An entry longer than 255 characters is cut.
std::string EncodeHistory(const History& history);

// The history held by the first 12800 bytes of a file; bytes after them are ignored.
// Expects at least kHistoryFileSize bytes.
History DecodeHistory(std::string_view bytes);
