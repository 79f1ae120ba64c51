/*
 * Keeps log lines in flat buffers of raw bytes, decoded UTF-16 text and break offsets, with each
 * Line holding its ranges in them. Append splits an entry into lines and stores their bytes;
 * DecodeFrom then fills text and breaks, and wrapping waits until a reader asks for rows. The
 * bytes remain the source, so a change of encoding decodes again from them, while a change of
 * width discards only the wrap. Since text, breaks and rows are laid end to end, work on a line is
 * redone from that line to the last.
 */
#include "rx/log_line_store.h"

#include <algorithm>

#include "rx/rx_render.h"
#include "rx/view_encoding.h"

LogEntryRef LogLineStore::Append(std::string_view entry, bool marked) {
    const int first = LineCount();
    std::string_view shown = ShownPart(entry);
    for (bool entryStart = true;; entryStart = false) {
        // An entry "a" CR LF "b" makes two lines. One that shows nothing still makes one empty
        // line, and a CR LF at the very end leaves an empty last line, because AddLine runs before
        // the test for the end.
        const size_t pair = shown.find("\r\n");
        AddLine(shown.substr(0, pair), entryStart, marked);
        if (pair == std::string_view::npos) {
            break;
        }
        shown.remove_prefix(pair + 2);
    }
    // Set before decoding, because DecodeLine reads this flag to decide whether a character runs
    // across two entries.
    lines.back().mayContinue = EntryMayContinue(entry);
    // The line before shows the whole character whose rest opens this entry.
    const bool completesLineBefore = encoding == TextEncoding::Utf8 && first > 0 &&
                                     lines[static_cast<size_t>(first) - 1].mayContinue &&
                                     FindCutCharacter(Bytes(first - 1), Bytes(first)).head > 0;
    DecodeFrom(completesLineBefore ? first - 1 : first);
    return {generation, first};
}

bool LogLineStore::Mark(LogEntryRef entry) {
    // Line numbers start again at 0 after Clear, so the generation tells an old reference from a
    // new entry on the same line. The second test also stops a default reference into a store that
    // is still empty.
    if (entry.generation != generation || entry.firstLine >= LineCount()) {
        return false;
    }
    for (int line = entry.firstLine;
         line < LineCount() &&
         (line == entry.firstLine || !lines[static_cast<size_t>(line)].entryStart);
         ++line) {
        lines[static_cast<size_t>(line)].marked = true;
    }
    return true;
}

void LogLineStore::AddLine(std::string_view lineBytes, bool entryStart, bool marked) {
    const size_t byteStart = bytes.size();
    bytes.insert(bytes.end(), lineBytes.begin(), lineBytes.end());
    // Decoded by DecodeFrom, which finds its place from the line decoded before it, and
    // wrapped when its rows are first asked for.
    lines.push_back({text.size(), 0, 0, 0, byteStart, static_cast<uint32_t>(lineBytes.size()),
                     static_cast<uint32_t>(breaks.size()), 0, entryStart, false, marked});
}

// Relies on the start and breakStart of the first line being right: everything behind them is
// dropped, then rebuilt in line order, since each line is decoded onto the end of the one before.
void LogLineStore::DecodeFrom(int first) {
    if (first >= LineCount()) {
        return;
    }
    const Line& from = lines[static_cast<size_t>(first)];
    text.resize(from.start);
    breaks.resize(from.breakStart);
    ForgetWrapFrom(first);
    for (int line = first; line < LineCount(); ++line) {
        DecodeLine(line);
    }
}

void LogLineStore::DecodeLine(int index) {
    Line& line = lines[static_cast<size_t>(index)];
    const std::string_view own = Bytes(index);
    CutCharacter before;  // its rest opens this line
    CutCharacter after;   // its head ends this line
    if (encoding == TextEncoding::Utf8) {
        if (line.entryStart && index > 0 && lines[static_cast<size_t>(index) - 1].mayContinue) {
            before = FindCutCharacter(Bytes(index - 1), own);
        }
        if (line.mayContinue && index + 1 < LineCount()) {
            after = FindCutCharacter(own, Bytes(index + 1));
        }
    }
    line.start = text.size();
    // With a rest of 2 bytes at offset 20, behind a time stamp, bytes 0 to 19 are shown here and
    // bytes 20 and 21 are skipped, as the line before shows them. The max keeps the head from
    // starting inside that skipped rest, which would make the length below wrap around.
    const size_t skipFrom = before.head > 0 ? before.restAt : 0;
    const size_t skipTo = skipFrom + before.rest;
    const size_t headAt = std::max(skipTo, own.size() - after.head);
    AppendShownCharacters(text, own.substr(0, skipFrom), encoding);
    AppendShownCharacters(text, own.substr(skipTo, headAt - skipTo), encoding);
    if (after.head > 0) {
        // Head and rest are joined before decoding, so the decoder meets the character in one
        // piece.
        std::string whole(own.substr(headAt));
        whole.append(Bytes(index + 1).substr(after.restAt, after.rest));
        AppendShownCharacters(text, whole, encoding);
    }
    // The length must be set before Text(index) is called below, which reads it. The breaks are
    // therefore offsets within this line, not within the whole buffer.
    line.length = static_cast<uint32_t>(text.size() - line.start);

    line.breakStart = static_cast<uint32_t>(breaks.size());
    if (encoding == TextEncoding::Utf8) {
        const std::vector<uint32_t> found = LineBreaks(Text(index));
        breaks.insert(breaks.end(), found.begin(), found.end());
    }
    line.breakCount = static_cast<uint32_t>(breaks.size() - line.breakStart);
}

void LogLineStore::WrapUpTo(int end) const {
    end = std::min(end, LineCount());
    for (; wrappedLines < end; ++wrappedLines) {
        // firstRow is a running sum: lines taking 1, 3 and 2 rows begin on rows 0, 1 and 4, and
        // rows ends at 6.
        Line& line = lines[static_cast<size_t>(wrappedLines)];
        line.wrapped = static_cast<uint32_t>(WrappedCount(line));
        line.firstRow = rows;
        rows += line.wrapped;
    }
}

void LogLineStore::ForgetWrapFrom(int first) {
    // The first dropped line's firstRow is the sum of the rows before it, so nothing is added up
    // again. In an empty store wrappedLines is 0, so lines is not indexed.
    if (first < wrappedLines) {
        wrappedLines = first;
        rows = lines[static_cast<size_t>(first)].firstRow;
    }
}

bool LogLineStore::RowsExceed(int64_t limit) const {
    // Every line takes a row at least; the rows of the lines wrapped so far are a part.
    if (LineCount() > limit) {
        return true;
    }
    // Wraps one line at a time and stops as soon as the limit is passed; what was wrapped stays
    // valid for later readers.
    while (rows <= limit && wrappedLines < LineCount()) {
        WrapUpTo(wrappedLines + 1);
    }
    return rows > limit;
}

// Windows-1251 text shows one character a byte: its bytes wrap as its characters would,
// through the byte tables. UTF-8 text wraps at its break opportunities.
int LogLineStore::WrappedCount(const Line& line) const {
    if (encoding == TextEncoding::Cp1251) {
        return WrappedLineCount(std::string_view(bytes.data() + line.byteStart, line.byteLength),
                                metrics, width);
    }
    return WrappedLineCount(std::u16string_view(text.data() + line.start, line.length),
                            BreaksOf(line), metrics, width);
}

std::span<const uint32_t> LogLineStore::BreaksOf(const Line& line) const {
    return {breaks.data() + line.breakStart, line.breakCount};
}

void LogLineStore::Clear() {
    bytes.clear();
    text.clear();
    breaks.clear();
    lines.clear();
    rows = 0;
    wrappedLines = 0;
    // Makes references handed out earlier fail in Mark. Encoding, metrics and width outlive the
    // emptying.
    ++generation;
}

void LogLineStore::Rewrap(const CharMetrics& newMetrics, int32_t newWidth) {
    metrics = newMetrics;
    width = newWidth;
    ForgetWrapFrom(0);
}

void LogLineStore::SetEncoding(TextEncoding newEncoding) {
    encoding = newEncoding;
    DecodeFrom(0);
}

std::string_view LogLineStore::Bytes(int line) const {
    const Line& l = lines[static_cast<size_t>(line)];
    return {bytes.data() + l.byteStart, l.byteLength};
}

std::u16string_view LogLineStore::Text(int line) const {
    const Line& l = lines[static_cast<size_t>(line)];
    return {text.data() + l.start, l.length};
}

size_t LogLineStore::RowEnd(int line, size_t from) const {
    // Offsets mean the same in both branches, as a Windows-1251 byte is one shown character.
    if (encoding == TextEncoding::Cp1251) {
        return WrapLineEnd(Bytes(line), from, metrics, width);
    }
    return WrapLineEnd(Text(line), BreaksOf(lines[static_cast<size_t>(line)]), from, metrics,
                       width);
}

int LogLineStore::LineOfRow(int64_t row) const {
    WrapThrough(LineCount() - 1);
    const auto it = std::upper_bound(lines.begin(), lines.end(), row,
                                     [](int64_t r, const Line& l) { return r < l.firstRow; });
    return static_cast<int>(it - lines.begin()) - 1;
}

int64_t LogLineStore::TextStart(int line) const {
    // The characters before it, and one line break after each line before it.
    return static_cast<int64_t>(lines[static_cast<size_t>(line)].start) + line;
}

int64_t LogLineStore::TextLength() const {
    return lines.empty()
               ? 0
               : static_cast<int64_t>(text.size()) + static_cast<int64_t>(lines.size()) - 1;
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
