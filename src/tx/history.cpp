/*
 * Keeps the sent commands in a fixed array of slots, newest first, and converts that array to and
 * from fixed-size file records. Slot k and record k correspond, so the order survives encoding and
 * decoding.
 */
#include "tx/history.h"

#include <algorithm>

#include "platform/short_str.h"

bool History::Record(const std::string& command) {
    if (command.empty() || command.size() > kLongestRecordedCommand) {
        return false;
    }
    // The last equal entry is the one that moves; with none, the oldest drops out.
    int from = kHistorySize - 1;
    for (int i = 0; i < kHistorySize; ++i) {
        if (entries[i] == command) {
            from = i;
        }
    }
    // Shifts from the back, so each entry moves on before its slot is overwritten: with A, B, C
    // held and C recorded, from is 2 and the result is C, A, B.
    for (int j = from; j > 0; --j) {
        entries[j] = std::move(entries[j - 1]);
    }
    entries[0] = command;
    return true;
}

std::vector<std::string> History::Listed() const {
    std::vector<std::string> listed;
    for (const std::string& entry : entries) {
        if (!entry.empty()) {
            listed.push_back(entry);
        }
    }
    return listed;
}

std::string EncodeHistory(const History& history) {
    std::string bytes(kHistoryFileSize, '\0');
    for (int k = 0; k < kHistorySize; ++k) {
        WriteShortStr(bytes.data(), static_cast<size_t>(k) * kHistoryRecordSize,
                      kHistoryRecordSize - 1, history.entries[k]);
    }
    return bytes;
}

History DecodeHistory(std::string_view bytes) {
    History history;
    for (int k = 0; k < kHistorySize; ++k) {
        const size_t start = static_cast<size_t>(k) * kHistoryRecordSize;
        // A record that is not wholly present ends the reading, and the slots from there on stay
        // empty.
        if (start + kHistoryRecordSize > bytes.size()) {
            break;
        }
        history.entries[k] = ReadShortStr(bytes, start, kHistoryRecordSize - 1);
    }
    return history;
}
