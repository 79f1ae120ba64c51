/*
 * Composes the text of log entries, ends received ones with their NUL and tests entries against
 * the filter; the stamps all come from AppendTimeStamp, so they share one form.
 */
#include "rx/log_line.h"

#include <algorithm>
#include <cstdio>

std::string TimeStampPrefix(LogDirection direction, const QTime& time) {
    std::string prefix;
    AppendTimeStamp(prefix, direction, time);
    return prefix;
}

void AppendTimeStamp(std::string& out, LogDirection direction, const QTime& time) {
    char prefix[32];
    const int n = std::snprintf(prefix, sizeof prefix, " [ %02d:%02d:%02d:%03d %c ] ", time.hour(),
                                time.minute(), time.second(), time.msec(),
                                direction == LogDirection::TX ? '>' : '<');
    // snprintf returns the length it wanted, or a negative number on error; the clamp keeps append
    // within the 31 characters the buffer can hold.
    out.append(prefix, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof prefix) - 1)));
}

std::string ComposeLogLine(LogDirection direction, std::string_view body, bool withTime,
                           const QTime& time) {
    std::string line;
    if (withTime) {
        AppendTimeStamp(line, direction, time);
    }
    line.append(body);
    return line;
}

void EndReceivedEntry(std::string& entry, DataMode mode) {
    // In HEX "41 42 " becomes "41 42" and NUL; in ASCII "ok" CR LF keeps its CR before the NUL. An
    // empty entry takes the push_back branch, so back() is not called on an empty string.
    const bool endsItsLine = mode == DataMode::HEX ? entry.ends_with(' ') : entry.ends_with("\r\n");
    if (endsItsLine) {
        entry.back() = '\0';
    } else {
        entry.push_back('\0');
    }
}

bool PassesFilter(std::string_view entry, std::string_view filter) {
    return filter.empty() || entry.find(filter) != std::string_view::npos;
}
