// Received lines as plot samples: each format a device may print, and what gives nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot/plot_line_parser.h"

namespace {

// "name=value" for a named value, "#column=value" for an unnamed one, blank-separated.
std::string Describe(const std::vector<PlotValue>& values) {
    std::string text;
    for (const PlotValue& v : values) {
        if (!text.empty()) {
            text += ' ';
        }
        text += (v.name.empty() ? '#' + std::to_string(v.column) : v.name) + '=';
        char number[32];
        std::snprintf(number, sizeof number, "%g", v.value);
        text += number;
    }
    return text;
}

struct LineCase {
    const char* what;
    std::string line;
    std::string expected;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.what;
}

class ParsePlotLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(ParsePlotLineTest, GivesTheValuesOfTheLine) {
    EXPECT_EQ(Describe(ParsePlotLine(GetParam().line)), GetParam().expected) << GetParam().what;
}

const LineCase kLineCases[] = {
    {"commas", "1,2,3", "#1=1 #2=2 #3=3"},
    {"blanks and tabs, runs of them one separator", " 1 \t 2  3 ", "#1=1 #2=2 #3=3"},
    {"semicolons", "1;2;3", "#1=1 #2=2 #3=3"},
    {"mixed separators", "1, 2;3\t4 ,5", "#1=1 #2=2 #3=3 #4=4 #5=5"},
    {"name=value pairs by commas", "t=12.5,rpm=3000,err=0.02", "t=12.5 rpm=3000 err=0.02"},
    {"name:value pairs by blanks", "a:1 b:-2", "a=1 b=-2"},
    {"blanks around the marks belong to the pair", "rpm = 3000; err : 0.02", "rpm=3000 err=0.02"},
    {"point, exponent and signs", "1.5e-3,-2.5E+2,+7,.5,5.", "#1=0.0015 #2=-250 #3=7 #4=0.5 #5=5"},
    {"nan and inf hold their place but give no value", "1,nan,inf,-INF,NaN,6", "#1=1 #6=6"},
    {"a named nan gives nothing", "a=nan,b=2", "b=2"},
    {"an empty place between commas", "1,,3", "#1=1 #3=3"},
    {"an empty place between blanks and a semicolon", "1; ;3", "#1=1 #3=3"},
    {"a leading separator leaves place 1 empty", ",2", "#2=2"},
    {"a word holds a place", "ok 1 2", "#2=1 #3=2"},
    {"named and unnamed in one line", "T=5 7", "T=5 #2=7"},
    {"Windows-1251 name", "\xF2\xE5\xEC\xEF=21.5", "\xF2\xE5\xEC\xEF=21.5"},
    {"no number", "hello world", ""},
    {"empty line", "", ""},
    {"separators only", " ,; \t", ""},
    {"garbage", "12abc,0x1F,1.2.3,--5,+-5,e5,=5,rpm=,rpm=fast,1e999,\x01\x02", ""},
};

INSTANTIATE_TEST_SUITE_P(Formats, ParsePlotLineTest, testing::ValuesIn(kLineCases));

}  // namespace
