#pragma once
// What the log view holds: the shown bytes of every line (entries split at their CR LF
// pairs, each cut at its first NUL) exactly as they came, back to back in one buffer,
// the characters they show in the view's text encoding in another, with each line's
// place and the number of wrapped lines it takes at the current width. The wrap is worked
// out only when something asks for rows, and only up to the line asked for: a stream that
// fills the view faster than it is drawn, and empties it before, costs no wrap for the
// lines no one saw. Emptying keeps
// the buffers, so a stream that fills and empties the view allocates nothing once it has
// reached its size.
//
// Text positions count the shown characters in UTF-16 units, as Qt's text interfaces
// count them, with the lines joined by one line break each, as the view's text reads. In
// Windows-1251 a character is a byte; in UTF-8 it is not, and only the characters decide
// positions, so selection, caret, copy and accessibility all speak of what is shown.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_codec.h"
#include "rx/line_wrap.h"

// An entry appended to a store, as later calls name it. It names nothing once the store
// has been emptied since.
struct LogEntryRef {
    uint64_t generation = 0;  // of the store's emptyings before it
    int firstLine = 0;
};

class LogLineStore {
  public:
    struct Line {
        size_t start;         // of its characters in the text
        uint32_t length;      // characters (UTF-16 units)
        uint32_t wrapped;     // lines it takes at the current width (read through At)
        int64_t firstRow;     // the wrapped line it begins on (read through At)
        size_t byteStart;     // of its bytes in the byte buffer
        uint32_t byteLength;  // bytes
        uint32_t breakStart;  // of its break opportunities (UTF-8 text only)
        uint32_t breakCount;
        bool entryStart;   // the first line of its entry
        bool mayContinue;  // the last line of an entry the next may continue
        bool marked;       // its entry was appended marked
    };

    // Appends an entry: it begins on a new line; each CR LF pair in it starts another.
    // In UTF-8 a character whose rest opens this entry is shown whole on the line
    // before (view_encoding.h), which is then decoded and wrapped anew.
    LogEntryRef Append(std::string_view entry, bool marked = false);
    // Marks the lines of an entry appended earlier, as if it had been appended marked;
    // false, with nothing changed, when the store was emptied since.
    bool Mark(LogEntryRef entry);
    void Clear();
    // Wraps every line anew for other metrics or another width.
    void Rewrap(const CharMetrics& metrics, int32_t width);
    // Decodes every line anew in the encoding, and wraps it.
    void SetEncoding(TextEncoding encoding);
    TextEncoding Encoding() const { return encoding; }

    bool Empty() const { return lines.empty(); }
    int LineCount() const { return static_cast<int>(lines.size()); }
    // A line, wrapped at the current width, as every line before it.
    const Line& At(int line) const {
        WrapThrough(line);
        return lines[static_cast<size_t>(line)];
    }
    std::string_view Bytes(int line) const;
    std::u16string_view Text(int line) const;
    // Every wrapped line: what the view shows as rows.
    int64_t RowCount() const {
        WrapThrough(LineCount() - 1);
        return rows;
    }
    // RowCount() > limit, found wrapping no more lines than it takes to tell.
    bool RowsExceed(int64_t limit) const;
    // The line that holds the row (row < RowCount()).
    int LineOfRow(int64_t row) const;
    // The end of the wrapped row of the line that starts at from (from < its length).
    size_t RowEnd(int line, size_t from) const;
    // The wrapped rows of one line, as [start, end) character offsets within it.
    template <typename F>
    void ForEachRow(int line, F&& f) const {
        const size_t length = lines[static_cast<size_t>(line)].length;
        size_t p = 0;
        do {
            const size_t end = length == 0 ? 0 : RowEnd(line, p);
            f(p, end);
            p = end;
        } while (p < length);
    }

    // Text positions: the start of a line, the total, and the line of a position.
    int64_t TextStart(int line) const;
    int64_t TextLength() const;
    int LineOfText(int64_t position) const;

    const CharMetrics& Metrics() const { return metrics; }
    int32_t Width() const { return width; }

  private:
    void AddLine(std::string_view bytes, bool entryStart, bool marked);
    // Decodes the lines from first on anew, after everything before them.
    void DecodeFrom(int first);
    void DecodeLine(int line);
    std::span<const uint32_t> BreaksOf(const Line& line) const;
    int WrappedCount(const Line& line) const;
    // Wraps the lines not yet wrapped up to the line (a line before the first: none).
    void WrapThrough(int line) const {
        if (line >= wrappedLines) {
            WrapUpTo(line + 1);
        }
    }
    void WrapUpTo(int end) const;
    // The lines from first on are to be wrapped anew.
    void ForgetWrapFrom(int first);

    std::vector<char> bytes;
    std::u16string text;
    std::vector<uint32_t> breaks;
    // The wrap is a cache the const readers complete: each line's wrapped and firstRow,
    // valid for the lines before wrappedLines, whose rows they are.
    mutable std::vector<Line> lines;
    mutable int64_t rows = 0;
    mutable int wrappedLines = 0;
    CharMetrics metrics;
    int32_t width = 1;
    TextEncoding encoding = TextEncoding::Cp1251;
    uint64_t generation = 0;  // times emptied
};
