#include "tx/history.h"

#include <algorithm>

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
        const std::string& entry = history.entries[k];
        const size_t length = std::min(entry.size(), kHistoryRecordSize - 1);
        const size_t start = static_cast<size_t>(k) * kHistoryRecordSize;
        bytes[start] = static_cast<char>(length);
        bytes.replace(start + 1, length, entry, 0, length);
    }
    return bytes;
}

History DecodeHistory(std::string_view bytes) {
    History history;
    for (int k = 0; k < kHistorySize; ++k) {
        const size_t start = static_cast<size_t>(k) * kHistoryRecordSize;
        if (start + kHistoryRecordSize > bytes.size()) {
            break;
        }
        const auto length = static_cast<unsigned char>(bytes[start]);
        history.entries[k] = std::string(bytes.substr(start + 1, length));
    }
    return history;
}
