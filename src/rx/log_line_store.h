#pragma once
// What the log view holds: the shown bytes of every line (entries split at their CR LF
// pairs, each cut at its first NUL), back to back in one buffer, with each line's place
// and the number of wrapped lines it takes at the current width. Emptying keeps the
// buffers, so a stream that fills and empties the view allocates nothing once it has
// reached its size. Text positions count the lines joined by one line break each, as the
// view's text reads.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "rx/line_wrap.h"

class LogLineStore {
  public:
    struct Line {
        size_t start;      // of its bytes in the buffer
        uint32_t length;   // bytes
        uint32_t wrapped;  // lines it takes at the current width
        int64_t firstRow;  // the wrapped line it begins on
    };

    // Appends an entry: it begins on a new line; each CR LF pair in it starts another.
    void Append(std::string_view entry);
    void Clear();
    // Wraps every line anew for other metrics or another width.
    void Rewrap(const CharMetrics& metrics, int32_t width);

    bool Empty() const { return lines.empty(); }
    int LineCount() const { return static_cast<int>(lines.size()); }
    const Line& At(int line) const { return lines[static_cast<size_t>(line)]; }
    std::string_view Bytes(int line) const;
    // Every wrapped line: what the view shows as rows.
    int64_t RowCount() const { return rows; }
    // The line that holds the row (row < RowCount()).
    int LineOfRow(int64_t row) const;
    // The wrapped rows of one line, as [start, end) byte offsets within it.
    template <typename F>
    void ForEachRow(int line, F&& f) const {
        const std::string_view text = Bytes(line);
        size_t p = 0;
        do {
            const size_t end = text.empty() ? 0 : WrapLineEnd(text, p, metrics, width);
            f(p, end);
            p = end;
        } while (p < text.size());
    }

    // Text positions: the start of a line, the total, and the line of a position.
    int64_t TextStart(int line) const;
    int64_t TextLength() const;
    int LineOfText(int64_t position) const;

    const CharMetrics& Metrics() const { return metrics; }
    int32_t Width() const { return width; }

  private:
    void AddLine(std::string_view bytes);

    std::vector<char> buffer;
    std::vector<Line> lines;
    int64_t rows = 0;
    CharMetrics metrics;
    int32_t width = 1;
};
