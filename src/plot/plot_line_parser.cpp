/*
 * Turns one line into values in two passes. SplitFields copies the line into joined with its
 * blanks tidied, cuts that into fields with their places and has Read classify each one. Parse
 * then takes the line's name from the first field, if it can serve as one, and converts places to
 * columns. Fields and names are views into joined, so the next Parse invalidates them;
 * AppendSeriesName builds the text that tells series apart.
 */
#include "plot/plot_line_parser.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsPairMark(char c) {
    return c == ':' || c == '=';
}

bool IsFieldEnd(char c) {
    return c == ',' || c == ';';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// An NMEA sentence without its checksum, so that its last field reads as a value.
std::string_view WithoutChecksum(std::string_view line) {
    const size_t n = line.size();
    // The length test comes first because n - 3 would wrap on a shorter line. "$GP,5*1F" becomes
    // "$GP,5".
    if (n >= 4 && (line.front() == '$' || line.front() == '!') && line[n - 3] == '*' &&
        IsHexDigit(line[n - 2]) && IsHexDigit(line[n - 1])) {
        line.remove_suffix(3);
    }
    return line;
}

enum class Number { Finite, NotFinite, None };

// The whole text as a number; from_chars alone takes neither a leading '+' nor a
// trailing part, and reads "nan", "inf" and "infinity" as values that are no values here.
Number ReadNumber(std::string_view text, double& value) {
    // The sign after '+' is checked because dropping the '+' from "+-5" would leave a valid -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return Number::None;
    }
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Tested before the error code: from_chars stops after the whole number even when it is out of
    // range, so "1e999" is NotFinite while "1e999x" is None. Text with no number at all stops at
    // its start and ends here too.
    if (stop != end) {
        return Number::None;
    }
    if (error == std::errc::result_out_of_range) {
        return Number::NotFinite;
    }
    if (error != std::errc()) {
        return Number::None;
    }
    return std::isfinite(value) ? Number::Finite : Number::NotFinite;
}

// Looks only at the beginning, so "3V" and "-.5x" count as number-like while "+CSQ" does not.
bool BeginsLikeNumber(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
    }
    return i < text.size() && IsDigit(text[i]);
}

bool CouldBeName(std::string_view text) {
    if (text.empty() || text.size() > PlotLineParser::kMaxNameLength || BeginsLikeNumber(text)) {
        return false;
    }
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters without the cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The first mark decides: "12:30" is a pair named "12" with value 30, but "12:30:45" is a Word, as
// "30:45" is not a number. A pair without a finite value, such as "t=nan", or without a name, such
// as "=5", is a Word as well.
void PlotLineParser::Read(Field& field) {
    const std::string_view text = field.text;
    size_t mark = 0;
    while (mark < text.size() && !IsPairMark(text[mark])) {
        ++mark;
    }
    field.kind = Kind::Word;
    if (mark == text.size()) {
        switch (ReadNumber(text, field.value)) {
            case Number::Finite:
                field.kind = Kind::Plain;
                break;
            case Number::NotFinite:
                field.kind = Kind::NoValue;
                break;
            case Number::None:
                break;
        }
    } else if (mark > 0 && ReadNumber(text.substr(mark + 1), field.value) == Number::Finite) {
        field.kind = Kind::Pair;
        field.mark = mark;
    }
}

void AppendSeriesName(const PlotValue& value, std::string& out) {
    // Column 0 marks a pair, whose name is the whole series name; plain values count from 1.
    if (value.column == 0) {
        out.append(value.name);
        return;
    }
    if (!value.name.empty()) {
        out.append(value.name);
        out.push_back('.');
    }
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value.column);
    out.append(digits, result.ptr);
}

std::string SeriesName(const PlotValue& value) {
    std::string name;
    AppendSeriesName(value, name);
    return name;
}

// Fields with their places, blanks around pair marks taken out so that "rpm = 3000"
// stays one field. The fields view `joined`, which is reserved at the line's size first
// (it never grows longer), so that no view moves while it is built.
void PlotLineParser::SplitFields(std::string_view line) {
    joined.clear();
    joined.reserve(line.size());
    fields.clear();
    int place = 0;
    while (true) {
        size_t end = 0;
        while (end < line.size() && !IsFieldEnd(line[end])) {
            ++end;
        }
        const std::string_view chunk = Trim(line.substr(0, end));
        // An empty chunk yields no field but still uses up a place, which keeps the later columns
        // steady when a device leaves a value out.
        if (chunk.empty()) {
            ++place;
        }
        const size_t start = joined.size();
        for (size_t i = 0; i < chunk.size(); ++i) {
            if (!IsBlank(chunk[i])) {
                joined.push_back(chunk[i]);
                continue;
            }
            size_t next = i;
            while (next < chunk.size() && IsBlank(chunk[next])) {
                ++next;
            }
            // Drops a run of blanks on either side of a mark: in "rpm = 3000" the first run has
            // '=' ahead and the second has it behind. Other runs shrink to one blank, which
            // separates fields below.
            const bool besideMark = (joined.size() > start && IsPairMark(joined.back())) ||
                                    (next < chunk.size() && IsPairMark(chunk[next]));
            if (!besideMark) {
                joined.push_back(' ');
            }
            // The loop's own increment then lands on the first character after the run.
            i = next - 1;
        }
        std::string_view rest = std::string_view(joined).substr(start);
        while (!rest.empty()) {
            const size_t blank = rest.find(' ');
            // Blanks separate places as commas do: "1,,3 4" gives places 1, 3 and 4.
            fields.push_back({rest.substr(0, blank), ++place});
            Read(fields.back());
            rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
        }
        if (end == line.size()) {
            break;
        }
        line.remove_prefix(end + 1);
    }
}

const std::vector<PlotValue>& PlotLineParser::Parse(std::string_view line) {
    values.clear();
    SplitFields(WithoutChecksum(line));
    if (fields.empty()) {
        return values;
    }
    // The line's name and how its places become columns.
    std::string_view lineName;
    int placesBefore = 0;  // places before column 1
    bool head = false;
    const Field& first = fields.front();
    // A word counts as the name only in place 1: ",ok,5" has an empty first place, so its 5
    // becomes series "3".
    if (first.place == 1 && first.kind == Kind::Word && CouldBeName(first.text)) {
        lineName = first.text;
        placesBefore = 1;
    } else if (first.place == 1 && first.kind == Kind::Pair &&
               CouldBeName(first.text.substr(0, first.mark))) {
        // Keeping the mark in the name separates these columns from those of a line that begins
        // with the bare word.
        lineName = first.text.substr(0, first.mark + 1);
        bool otherPair = false;
        bool plainAfter = false;
        for (size_t f = 1; f < fields.size(); ++f) {
            const Kind kind = fields[f].kind;
            otherPair = otherPair || kind == Kind::Pair;
            plainAfter = plainAfter || kind == Kind::Plain || kind == Kind::NoValue;
        }
        // As a head, the first pair is itself column 1, so no place is subtracted: in "+CSQ:
        // 23,99" the 99 has place 2 and column 2. Otherwise the pair acts as the name in place 0:
        // in "t=1,5,x=2" the 5 has place 2 and becomes "t=.1".
        head = plainAfter && !otherPair;
        placesBefore = head ? 0 : 1;
    }
    for (size_t f = 0; f < fields.size(); ++f) {
        const Field& field = fields[f];
        // A head is of kind Pair, so it is caught here first; the branch below would give it
        // column 0 and a series without the mark.
        if (field.kind == Kind::Plain || (f == 0 && head)) {
            values.push_back({lineName, field.place - placesBefore, field.value});
        } else if (field.kind == Kind::Pair && field.mark <= kMaxNameLength) {
            values.push_back({field.text.substr(0, field.mark), 0, field.value});
        }
    }
    return values;
}
