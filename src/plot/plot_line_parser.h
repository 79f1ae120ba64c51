#pragma once
// One received line as plot values, each with the series it belongs to.
//
// Fields are separated by commas, semicolons, blanks and tabs; a comma or semicolon with
// nothing before the next one leaves a place empty, so "1,,3" has values in places 1 and
// 3. Blanks around ':' and '=' belong to a pair ("rpm = 3000" is one field). A value is a
// decimal number with optional sign, point and exponent; "nan" and "inf" hold a place
// but give no value; anything else gives nothing. A line that begins with '$' or '!' and
// ends in '*' and two hexadecimal digits (an NMEA checksum) is read without them.
//
// Series, so that lines of different kinds never share one:
// - A pair "name:value" or "name=value" gives a value of the series "name", wherever it
//   stands: "t=12.5,rpm=3000" gives t and rpm, "temp: 21.5" gives temp.
// - The line's name is its first field when that is not a number and could be a name:
//   not empty, not beginning like a number (a digit, or a sign or point before one), no
//   control character, at most kMaxNameLength bytes ("$GPGGA", "ok"). The name stands in
//   place 0, and every plain value after it is "name.column", its column being its place
//   counted from the name: "$GPGGA,123519,...,545.4,M" gives $GPGGA.1 = 123519 and the
//   altitude as $GPGGA.9, as NMEA numbers its fields.
// - A first field that is a pair followed by plain values, with no other pair in the
//   line, is an answer's head: its name with its mark names the line, and its value is
//   column 1: "+CSQ: 23,99" gives +CSQ:.1 = 23 and +CSQ:.2 = 99. A first pair that is
//   not a head still names the line (with its mark) for the plain values after it.
// - A line without a name (it starts with a number, an empty place, or a field that
//   cannot be a name) gives its plain values as the series of their places from 1:
//   "1,2,3" gives 1, 2 and 3.
// - A pair whose name is longer than kMaxNameLength gives nothing.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct PlotValue {
    // The pair's name, or the line's name for a plain value (empty in a line without a
    // name); Windows-1251 bytes as received.
    std::string_view name;
    int column = 0;  // the plain value's column; 0 for a pair's value
    double value = 0;
};

// The series name of a value: the pair's name, "name.column", or the column alone.
void AppendSeriesName(const PlotValue& value, std::string& out);
std::string SeriesName(const PlotValue& value);

class PlotLineParser {
  public:
    static constexpr size_t kMaxNameLength = 64;

    // The values of the line, in the order they stand. The names view this parser's own
    // copy of the line: valid until the next Parse. Nothing is allocated once the
    // parser has seen a line as long.
    const std::vector<PlotValue>& Parse(std::string_view line);

  private:
    // What one field is: a plain value, a place held without a value ("nan"), a pair
    // with its value, or a word that gives nothing.
    enum class Kind : unsigned char { Plain, NoValue, Pair, Word };
    struct Field {
        std::string_view text;
        int place = 0;
        Kind kind = Kind::Word;
        size_t mark = 0;  // where a pair's mark stands
        double value = 0;
    };

    static void Read(Field& field);

    void SplitFields(std::string_view line);

    std::string joined;
    std::vector<Field> fields;
    std::vector<PlotValue> values;
};
