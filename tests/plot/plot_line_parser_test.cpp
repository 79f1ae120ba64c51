// Received lines as plot values and their series: each format a device may print
// (plain numbers, name:value pairs, NMEA sentences of several types, AT answers), and
// what gives nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "plot/plot_line_parser.h"

namespace {

// "series=value", blank-separated.
std::string Describe(const std::vector<PlotValue>& values) {
    std::string text;
    for (const PlotValue& v : values) {
        // The blank goes before each value but the first, so a line without values gives an empty
        // string, which is what the rows that expect nothing compare with.
        if (!text.empty()) {
            text += ' ';
        }
        text += SeriesName(v) + '=';
        char number[32];
        // Ten significant digits keep the table readable but round: 1.7976931348623157e308 shows
        // as 1.797693135e+308. The longest result, such as -1.797693135e+308, has 17 characters
        // and fits the array with its end mark.
        std::snprintf(number, sizeof number, "%.10g", v.value);
        text += number;
    }
    return text;
}

struct LineCase {
    const char* what;
    // The text as the parser gets it, without a line end.
    std::string line;
    // What Describe must return, in the order of the values in the line; empty when the line gives
    // none.
    std::string expected;
};

// GoogleTest finds this by the argument's type and shows the row's description in its messages
// instead of dumping the struct.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.what;
}

class ParsePlotLineTest : public testing::TestWithParam<LineCase> {};

// A new parser for each row, so no row can depend on names left by an earlier one.
TEST_P(ParsePlotLineTest, GivesTheValuesOfTheLineAndTheirSeries) {
    PlotLineParser parser;
    EXPECT_EQ(Describe(parser.Parse(GetParam().line)), GetParam().expected) << GetParam().what;
}

// One character over the longest name taken. It must stay above the table: objects in one source
// file are initialised in order, and the rows copy this string while they are built.
const std::string kLongName(PlotLineParser::kMaxNameLength + 1, 'n');

// An unnamed value takes its place as its series, and places count fields that give no number too:
// "1,nan,inf,-INF,NaN,6" gives 1 and 6. Where the first field names the line, counting starts
// after it, so 545.4 is "$GPGGA.9". A leading pair can name the line as well: in "x=1 y=2 3" the 3
// is second after "x=", hence "x=.2". A first field unfit as a name still takes place 1, as in
// "12:00:01 5 6", whose 5 is series 2.
const LineCase kLineCases[] = {
    // Lines that start with a number: the series are the places.
    {"commas", "1,2,3", "1=1 2=2 3=3"},
    {"blanks and tabs, runs of them one separator", " 1 \t 2  3 ", "1=1 2=2 3=3"},
    {"semicolons", "1;2;3", "1=1 2=2 3=3"},
    {"mixed separators", "1, 2;3\t4 ,5", "1=1 2=2 3=3 4=4 5=5"},
    {"point, exponent and signs", "1.5e-3,-2.5E+2,+7,.5,5.", "1=0.0015 2=-250 3=7 4=0.5 5=5"},
    {"nan and inf hold their place but give no value", "1,nan,inf,-INF,NaN,6", "1=1 6=6"},
    {"an empty place between commas", "1,,3", "1=1 3=3"},
    {"an empty place between blanks and a semicolon", "1; ;3", "1=1 3=3"},
    {"a leading separator leaves place 1 empty", ",2", "2=2"},
    // Pairs keep their names.
    {"name=value pairs by commas", "t=12.5,rpm=3000,err=0.02", "t=12.5 rpm=3000 err=0.02"},
    {"name:value pairs by blanks", "a:1 b:-2", "a=1 b=-2"},
    {"blanks around the marks belong to the pair", "rpm = 3000; err : 0.02", "rpm=3000 err=0.02"},
    {"a pair with a word after it", "temp: 21.5 C", "temp=21.5"},
    {"a pair alone", "temp:21.5", "temp=21.5"},
    {"a named nan gives nothing", "a=nan,b=2", "b=2"},
    {"Windows-1251 name", "\xF2\xE5\xEC\xEF=21.5", "\xF2\xE5\xEC\xEF=21.5"},
    {"a pair name too long gives nothing", kLongName + "=5,b=1", "b=1"},
    // NMEA sentences: the sentence type names the line, the columns are NMEA's fields.
    {"NMEA GGA: the altitude is column 9",
     "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47",
     "$GPGGA.1=123519 $GPGGA.2=4807.038 $GPGGA.4=1131 $GPGGA.6=1 $GPGGA.7=8 $GPGGA.8=0.9 "
     "$GPGGA.9=545.4 $GPGGA.11=46.9"},
    {"NMEA RMC: the speed is column 7, the date column 9",
     "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,311214,003.1,W*6A",
     "$GPRMC.1=123519 $GPRMC.3=4807.038 $GPRMC.5=1131 $GPRMC.7=22.4 $GPRMC.8=84.4 "
     "$GPRMC.9=311214 $GPRMC.10=3.1"},
    {"NMEA GSV: the checksum leaves the last value whole",
     "$GPGSV,2,1,08,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*75",
     "$GPGSV.1=2 $GPGSV.2=1 $GPGSV.3=8 $GPGSV.4=1 $GPGSV.5=40 $GPGSV.6=83 $GPGSV.7=46 "
     "$GPGSV.8=2 $GPGSV.9=17 $GPGSV.10=308 $GPGSV.11=41 $GPGSV.12=12 $GPGSV.13=7 "
     "$GPGSV.14=344 $GPGSV.15=39 $GPGSV.16=14 $GPGSV.17=22 $GPGSV.18=228 $GPGSV.19=45"},
    {"AIS sentence with '!'", "!AIVDM,1,1,,B,177KQJ5000G?tO`K>RA1wUbN0TKH,0*5C",
     "!AIVDM.1=1 !AIVDM.2=1 !AIVDM.6=0"},
    {"a star outside an NMEA sentence stays", "5,7*1F", "1=5"},
    // AT answers: the head with its mark names the line.
    {"AT answer with two values", "+CSQ: 23,99", "+CSQ:.1=23 +CSQ:.2=99"},
    {"AT answer without a blank", "+CREG:0,1", "+CREG:.1=0 +CREG:.2=1"},
    {"AT answer with a text among its values", "+COPS: 0,0,\"Operator\",7",
     "+COPS:.1=0 +COPS:.2=0 +COPS:.4=7"},
    {"AT answer of one value is a pair", "+CSQ: 23", "+CSQ=23"},
    {"a pair and plain values with another pair", "x=1 y=2 3", "x=1 y=2 x=.2=3"},
    // Words as names.
    {"a word names the line", "ok 1 2", "ok.1=1 ok.2=2"},
    {"a time stamp first is no name", "12:00:01 5 6", "2=5 3=6"},
    {"a field beginning like a number is no name", "-5dB 3", "2=3"},
    {"a control character is no name", "\x1b[0m 5", "2=5"},
    {"a name too long leaves the line numbered", kLongName + " 5", "2=5"},
    // Numbers at the edges of what a double holds, and what only looks like a number.
    {"the largest doubles", "1.7976931348623157e308,-1e308", "1=1.797693135e+308 2=-1e+308"},
    {"a denormal", "1e-320,4.9e-324", "1=9.999888672e-321 2=4.940656458e-324"},
    {"beyond a double holds its place", "1e309,-1e999,5", "3=5"},
    {"negative zero", "-0,+0,-0.0e5", "1=-0 2=0 3=-0"},
    {"hexadecimal is no number", "0x10,5", "2=5"},
    {"a decimal comma makes two places", "1,5", "1=1 2=5"},
    {"400 digits past a point", "0." + std::string(400, '3') + ",2", "1=0.3333333333 2=2"},
    {"400 digits beyond a double", std::string(400, '9') + ",2", "2=2"},
    {"a name repeated within the line", "a=1,a=2", "a=1 a=2"},
    {"empty names give nothing", "=5,:6", ""},
    {"a Windows-1251 line name", "\xC4\xC0\xD2,5", "\xC4\xC0\xD2.1=5"},
    {"a UTF-8 pair name", "\xD1\x82\xC2\xB0=5", "\xD1\x82\xC2\xB0=5"},
    {"bytes that are no character", "\x98\xFF=5", "\x98\xFF=5"},
    // Nothing.
    {"no number", "hello world", ""},
    {"empty line", "", ""},
    {"separators only", " ,; \t", ""},
    {"garbage", "12abc,0x1F,1.2.3,--5,+-5,e5,=5,rpm=,rpm=fast,1e999,\x01\x02", ""},
};

// Runs the test once per row, so a new format needs only a new row. The tests are told apart by
// the row's index from 0, and a row put in the middle shifts the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(Formats, ParsePlotLineTest, testing::ValuesIn(kLineCases));

TEST(PlotLineParser, NamesStayValidUntilTheNextLine) {
    PlotLineParser parser;
    // Holds both kinds of name: one built from the line's name and a place, and one taken from a
    // pair as it stands.
    std::string line = "$GPGGA,1,2 rpm = 3000";
    const std::vector<PlotValue>& values = parser.Parse(line);
    // Keeping the length lets the string overwrite its characters where they are, so a name that
    // still viewed them would read as a run of x and fail the comparison below.
    line.assign(line.size(), 'x');  // the names do not view the caller's line
    // Stops the test before values[2] is read if the line gave fewer values: 1, 2 and 3000 are
    // expected.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(SeriesName(values[0]), "$GPGGA.1");
    EXPECT_EQ(SeriesName(values[2]), "rpm");
}

}  // namespace
