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

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

enum class Number { Finite, NotFinite, None };

// The whole text as a number; from_chars alone takes neither a leading '+' nor a
// trailing part, and reads "nan", "inf" and "infinity" as values that are no values here.
Number ReadNumber(std::string_view text, double& value) {
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return Number::None;
    }
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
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

// The fields of one stretch between commas and semicolons, blanks around pair marks
// taken out so that "rpm = 3000" stays one field.
std::vector<std::string_view> BlankFields(std::string_view chunk, std::string& joined) {
    joined.clear();
    for (size_t i = 0; i < chunk.size(); ++i) {
        if (!IsBlank(chunk[i])) {
            joined.push_back(chunk[i]);
            continue;
        }
        size_t next = i;
        while (next < chunk.size() && IsBlank(chunk[next])) {
            ++next;
        }
        const bool besideMark = (!joined.empty() && IsPairMark(joined.back())) ||
                                (next < chunk.size() && IsPairMark(chunk[next]));
        if (!besideMark) {
            joined.push_back(' ');
        }
        i = next - 1;
    }
    std::vector<std::string_view> fields;
    std::string_view rest(joined);
    while (!rest.empty()) {
        const size_t blank = rest.find(' ');
        fields.push_back(rest.substr(0, blank));
        rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    }
    return fields;
}

void ReadField(std::string_view field, int column, std::vector<PlotValue>& values) {
    double value = 0;
    size_t mark = 0;
    while (mark < field.size() && !IsPairMark(field[mark])) {
        ++mark;
    }
    if (mark == field.size()) {
        if (ReadNumber(field, value) == Number::Finite) {
            values.push_back({std::string(), column, value});
        }
        return;
    }
    if (mark > 0 && ReadNumber(field.substr(mark + 1), value) == Number::Finite) {
        values.push_back({std::string(field.substr(0, mark)), 0, value});
    }
}

}  // namespace

std::vector<PlotValue> ParsePlotLine(std::string_view line) {
    std::vector<PlotValue> values;
    std::string joined;
    int column = 0;
    while (true) {
        size_t end = 0;
        while (end < line.size() && !IsFieldEnd(line[end])) {
            ++end;
        }
        const std::string_view chunk = Trim(line.substr(0, end));
        if (chunk.empty()) {
            ++column;
        }
        for (std::string_view field : BlankFields(chunk, joined)) {
            ReadField(field, ++column, values);
        }
        if (end == line.size()) {
            break;
        }
        line.remove_prefix(end + 1);
    }
    return values;
}
