#include "rx/log_line_store.h"

#include <algorithm>

#include "rx/rx_render.h"

void LogLineStore::Append(std::string_view entry) {
    std::string_view shown = ShownPart(entry);
    for (;;) {
        const size_t pair = shown.find("\r\n");
        if (pair == std::string_view::npos) {
            AddLine(shown);
            return;
        }
        AddLine(shown.substr(0, pair));
        shown.remove_prefix(pair + 2);
    }
}

void LogLineStore::AddLine(std::string_view bytes) {
    const size_t start = buffer.size();
    buffer.insert(buffer.end(), bytes.begin(), bytes.end());
    const auto wrapped = static_cast<uint32_t>(WrappedLineCount(bytes, metrics, width));
    lines.push_back({start, static_cast<uint32_t>(bytes.size()), wrapped, rows});
    rows += wrapped;
}

void LogLineStore::Clear() {
    buffer.clear();
    lines.clear();
    rows = 0;
}

void LogLineStore::Rewrap(const CharMetrics& newMetrics, int32_t newWidth) {
    metrics = newMetrics;
    width = newWidth;
    rows = 0;
    for (Line& line : lines) {
        line.wrapped = static_cast<uint32_t>(WrappedLineCount(
            std::string_view(buffer.data() + line.start, line.length), metrics, width));
        line.firstRow = rows;
        rows += line.wrapped;
    }
}

std::string_view LogLineStore::Bytes(int line) const {
    const Line& l = At(line);
    return {buffer.data() + l.start, l.length};
}

int LogLineStore::LineOfRow(int64_t row) const {
    const auto it = std::upper_bound(lines.begin(), lines.end(), row,
                                     [](int64_t r, const Line& l) { return r < l.firstRow; });
    return static_cast<int>(it - lines.begin()) - 1;
}

int64_t LogLineStore::TextStart(int line) const {
    // The bytes before it, and one line break after each line before it.
    return static_cast<int64_t>(At(line).start) + line;
}

int64_t LogLineStore::TextLength() const {
    return lines.empty()
               ? 0
               : static_cast<int64_t>(buffer.size()) + static_cast<int64_t>(lines.size()) - 1;
}

int LogLineStore::LineOfText(int64_t position) const {
    int low = 0;
    int high = LineCount() - 1;
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (TextStart(mid) <= position) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return low;
}
