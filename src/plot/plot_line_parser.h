#pragma once
// One received line as plot samples: the numbers it holds, unnamed by their place in the
// line or named by the "name:value" / "name=value" pair they stand in.
#include <string>
#include <string_view>
#include <vector>

struct PlotValue {
    std::string name;  // Windows-1251 bytes as received; empty for an unnamed value
    int column = 0;    // the value's place in the line, from 1; 0 for a named value
    double value = 0;
};

// Fields are separated by commas, semicolons, blanks and tabs; a comma or semicolon with
// nothing before the next one leaves a place empty, so "1,,3" gives columns 1 and 3.
// Blanks around ':' and '=' belong to the pair ("rpm = 3000" is one pair). A value is a
// decimal number with optional sign, point and exponent; "nan" and "inf" hold a place
// but give no value; anything else gives nothing.
std::vector<PlotValue> ParsePlotLine(std::string_view line);
