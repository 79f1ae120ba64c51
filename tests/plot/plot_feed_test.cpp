// Received packets as lines and samples: lines cut by the packet framing, line ends of
// every kind, HEX mode, and a stream that never ends its line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot/line_assembler.h"
#include "plot/plot_feed.h"

namespace {

using Lines = std::vector<std::string>;

struct EndCase {
    const char* what;
    std::string bytes;
    Lines lines;
    std::string pending;
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.what;
}

class LineEndTest : public testing::TestWithParam<EndCase> {};

TEST_P(LineEndTest, EndsLinesAtCrAndLf) {
    LineAssembler assembler;
    EXPECT_EQ(assembler.Feed(GetParam().bytes), GetParam().lines) << GetParam().what;
    EXPECT_EQ(assembler.Pending(), GetParam().pending) << GetParam().what;
}

const EndCase kEndCases[] = {
    {"CR LF", "1,2\r\n3\r\n", {"1,2", "", "3", ""}, ""},
    {"LF alone", "1,2\n3\n", {"1,2", "3"}, ""},
    {"CR alone", "1,2\r3\r", {"1,2", "3"}, ""},
    {"no line end yet", "1,2\r\n3,4", {"1,2", ""}, "3,4"},
    {"nothing", "", {}, ""},
};

INSTANTIATE_TEST_SUITE_P(Ends, LineEndTest, testing::ValuesIn(kEndCases));

TEST(LineAssembler, KeepsALineSplitOverTwoPacketsUntilItsRest) {
    LineAssembler assembler;
    EXPECT_EQ(assembler.Feed("t=1,rp"), Lines{});
    EXPECT_EQ(assembler.Feed("m=5\r"), Lines{"t=1,rpm=5"});
    // The LF of the pair came in the next packet: an empty line, no sample.
    EXPECT_EQ(assembler.Feed("\n"), Lines{""});
}

TEST(LineAssembler, DropsAnOverlongLineUpToItsEnd) {
    LineAssembler assembler;
    EXPECT_EQ(assembler.Feed(std::string(LineAssembler::kMaxLine, '1')), Lines{});
    EXPECT_EQ(assembler.Feed("2345"), Lines{});
    EXPECT_TRUE(assembler.Pending().empty());
    EXPECT_EQ(assembler.Feed("678\n9\n"), (Lines{"9"}));
}

TEST(LineAssembler, KeepsALineOfExactlyTheLimit) {
    LineAssembler assembler;
    const std::string line(LineAssembler::kMaxLine, '7');
    EXPECT_EQ(assembler.Feed(line.substr(0, 100)), Lines{});
    EXPECT_EQ(assembler.Feed(line.substr(100) + "\n"), Lines{line});
}

TEST(PlotFeed, ASampleTakesTheArrivalOfThePacketThatEndsItsLine) {
    PlotFeed feed;
    EXPECT_EQ(feed.Add("a=1\r\na=", DataMode::ASCII, 1000), 1u);
    EXPECT_EQ(feed.Add("2\r\n", DataMode::ASCII, 1050), 1u);
    ASSERT_EQ(feed.buffer.Size(), 2u);
    EXPECT_EQ(feed.buffer.Arrival(0), 1000);
    EXPECT_EQ(feed.buffer.Arrival(1), 1050);
    EXPECT_EQ(feed.buffer.Value(0, 1), 2.0);
}

// A line of 100 kB of digits and commas in one packet is no sample and leaves the
// line after it whole; the longest line taken, 2048 values, fills only the series bound.
TEST(PlotFeed, AHugeLineIsDroppedAndAFullOneBoundedToItsSeries) {
    PlotFeed feed;
    std::string huge;
    while (huge.size() < 100000) {
        huge += "12345,";
    }
    EXPECT_EQ(feed.Add(huge + "\r\n7\r\n", DataMode::ASCII, 1), 1u);
    ASSERT_EQ(feed.buffer.Series().size(), 1u);
    EXPECT_EQ(feed.buffer.Value(0, 0), 7.0);
    std::string full;
    while (full.size() + 2 <= LineAssembler::kMaxLine) {
        full += "1,";
    }
    EXPECT_EQ(feed.Add(full + "\n", DataMode::ASCII, 2), 1u);
    EXPECT_EQ(feed.buffer.Series().size(), PlotBuffer::kMaxSeries);
    EXPECT_TRUE(feed.buffer.SeriesRefused());
    EXPECT_EQ(feed.buffer.Value(PlotBuffer::kMaxSeries - 1, 1), 1.0);
}

TEST(PlotFeed, LinesWithoutANumberAddNoSample) {
    PlotFeed feed;
    EXPECT_EQ(feed.Add("READY\r\n\r\nrpm=5\r\nERR\r\n", DataMode::ASCII, 0), 1u);
    EXPECT_EQ(feed.buffer.Size(), 1u);
}

TEST(PlotFeed, HexModeWaitsAndDropsTheLineItCut) {
    PlotFeed feed;
    EXPECT_EQ(feed.Add("1,2", DataMode::ASCII, 0), 0u);
    EXPECT_FALSE(feed.WaitingForAscii());
    EXPECT_EQ(feed.Add("3,4\r\n", DataMode::HEX, 10), 0u);
    EXPECT_TRUE(feed.WaitingForAscii());
    EXPECT_EQ(feed.buffer.Size(), 0u);
    // Back in ASCII mode the earlier start "1,2" is not joined to what follows.
    EXPECT_EQ(feed.Add("9\r\n", DataMode::ASCII, 20), 1u);
    EXPECT_FALSE(feed.WaitingForAscii());
    ASSERT_EQ(feed.buffer.Series().size(), 1u);
    EXPECT_EQ(feed.buffer.Value(0, 0), 9.0);
}

// Which lines of a mixed stream become samples under each filter choice. Plain
// pointers rather than strings: GCC 12 at -O3 falsely finds a static table of strings
// used uninitialised.
struct FilterCase {
    const char* what;
    const char* text;
    bool asLogFilter;
    const char* logFilter;
    size_t samples;
};

void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.what;
}

class PlotLineFilterTest : public testing::TestWithParam<FilterCase> {};

TEST_P(PlotLineFilterTest, TakesOnlyTheLinesHoldingTheText) {
    PlotFeed feed;
    feed.filter = {GetParam().text, GetParam().asLogFilter};
    const std::string stream =
        "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
        "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,311214,003.1,W*6A\r\n"
        "$GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,546.0,M,46.9,M,,*4A\r\n"
        "temp:21.5\r\n";
    EXPECT_EQ(feed.Add(stream, DataMode::ASCII, 0, GetParam().logFilter), GetParam().samples)
        << GetParam().what;
}

const FilterCase kFilterCases[] = {
    {"no text: every line", "", false, "GPRMC", 4},
    {"own text", "GPGGA", false, "GPRMC", 2},
    {"own text is case-sensitive", "gpgga", false, "", 0},
    {"own text anywhere in the line", "546.0", false, "", 1},
    {"the log filter's text", "GPGGA", true, "GPRMC", 1},
    {"an empty log filter: every line", "GPGGA", true, "", 4},
};

INSTANTIATE_TEST_SUITE_P(Filters, PlotLineFilterTest, testing::ValuesIn(kFilterCases));

TEST(PlotFeed, AFilteredLineDoesNotCutTheLineAfterIt) {
    PlotFeed feed;
    feed.filter = {"keep", false};
    EXPECT_EQ(feed.Add("drop=1\r\nkeep=", DataMode::ASCII, 0), 0u);
    EXPECT_EQ(feed.Add("2\r\n", DataMode::ASCII, 1), 1u);
    ASSERT_EQ(feed.buffer.Series().size(), 1u);
    EXPECT_EQ(feed.buffer.Series()[0].name, "keep");
}

}  // namespace
