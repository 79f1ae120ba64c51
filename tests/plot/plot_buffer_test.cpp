// The plot's sample window: series as they appear, the newest samples kept when the
// window is full or resized, the bound on series, and the CSV of what is held.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "plot/plot_buffer.h"
#include "plot/plot_csv.h"

namespace {

// Runs text lines through the real parser into a buffer and checks what the window then holds, so
// a change in either can show here. Value takes the series index first, in order of first
// appearance, then the sample index counted from the oldest sample held; a series without a value
// in a sample reads as NaN. The parser is gone when the helper returns, so series names read
// afterwards cannot lean on it. The CSV tests write such a window as text and read single numbers
// back.
void AddLine(PlotBuffer& buffer, int64_t arrivalMs, const std::string& line) {
    PlotLineParser parser;
    buffer.Add(arrivalMs, parser.Parse(line));
}

TEST(PlotBuffer, ANameThatAppearsLaterIsANewSeriesMissingBefore) {
    PlotBuffer buffer;
    AddLine(buffer, 0, "a=1");
    AddLine(buffer, 1, "a=2 b=5");
    AddLine(buffer, 2, "b=6");
    ASSERT_EQ(buffer.Series().size(), 2u);
    EXPECT_EQ(buffer.Series()[0].name, "a");
    EXPECT_EQ(buffer.Series()[1].name, "b");
    // Series "b" came with the second line, so sample 0 has a gap there rather than a zero, which
    // would plot as a real value.
    EXPECT_TRUE(std::isnan(buffer.Value(1, 0)));
    EXPECT_EQ(buffer.Value(1, 1), 5.0);
    EXPECT_TRUE(std::isnan(buffer.Value(0, 2)));
}

TEST(PlotBuffer, LinesOfDifferentKindsNeverShareASeries) {
    PlotBuffer buffer;
    AddLine(buffer, 0, "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47");
    AddLine(buffer, 1, "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,311214,003.1,W*6A");
    AddLine(buffer, 2, "1,2,3,4,5,6,7,8,9,10");
    std::vector<std::string> names;
    for (const PlotSeries& series : buffer.Series()) {
        names.push_back(series.name);
    }
    // A name that is not found gives names.size(), which is no valid series index; the ASSERT_LT
    // lines stop the test before such an index reaches Value.
    const auto at = [&](const std::string& name) {
        return static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    ASSERT_LT(at("$GPGGA.9"), names.size());
    ASSERT_LT(at("$GPRMC.9"), names.size());
    ASSERT_LT(at("10"), names.size());
    EXPECT_EQ(buffer.Value(at("$GPGGA.9"), 0), 545.4);
    EXPECT_TRUE(std::isnan(buffer.Value(at("$GPGGA.9"), 1)));
    // All three lines have a number at place 9 or 10, but the date 311214 must land in "$GPRMC.9"
    // and not among the altitudes of "$GPGGA.9".
    EXPECT_EQ(buffer.Value(at("$GPRMC.9"), 1), 311214.0);
    EXPECT_EQ(buffer.Value(at("10"), 2), 10.0);
    EXPECT_TRUE(std::isnan(buffer.Value(at("10"), 0)));
}

TEST(PlotBuffer, AValueJoinsTheSeriesOfItsName) {
    PlotBuffer buffer;
    AddLine(buffer, 0, "7 $X.2=8");
    AddLine(buffer, 1, "$X,5,6");
    ASSERT_EQ(buffer.Series().size(), 3u);
    EXPECT_EQ(buffer.Series()[0].name, "1");
    EXPECT_EQ(buffer.Series()[1].name, "$X.2");
    EXPECT_EQ(buffer.Value(1, 0), 8.0);
    EXPECT_EQ(buffer.Value(1, 1), 6.0);
}

TEST(PlotBuffer, AFullWindowKeepsTheNewestSamples) {
    PlotBuffer buffer(1000);
    for (int i = 1; i <= 1500; ++i) {
        AddLine(buffer, i, std::to_string(i));
    }
    EXPECT_EQ(buffer.Size(), 1000u);
    EXPECT_EQ(buffer.Total(), 1500u);
    // Numbers count from 1 over all samples added, not over those held: with 1 to 500 pushed out,
    // the oldest left is 501.
    EXPECT_EQ(buffer.Number(0), 501u);
    EXPECT_EQ(buffer.Value(0, 0), 501.0);
    EXPECT_EQ(buffer.Value(0, 999), 1500.0);
    // Time runs from the first sample ever added, even after it has left the window: (1500 - 1) ms
    // is 1.499 s, where counting from the oldest held would give 0.999.
    EXPECT_EQ(buffer.Seconds(999), 1.499);
}

// The clock set back (by hand or by a time server) must not fold the time axis onto
// itself: the seconds go on from where they were, and each arrival stays as it came.
TEST(PlotBuffer, SecondsNeverGoBackWhenTheClockDoes) {
    PlotBuffer buffer(1000);
    const int64_t arrivals[] = {10000, 11000, 5000, 6500, 6500, 9000};
    for (const int64_t arrival : arrivals) {
        AddLine(buffer, arrival, "1");
    }
    // Each step adds the time since the previous arrival, or nothing if that is negative: 11000 to
    // 5000 adds 0 and stays at 1, then 5000 to 6500 adds 1.5 and gives 2.5.
    const double seconds[] = {0, 1, 1, 2.5, 2.5, 5};
    for (size_t i = 0; i < std::size(arrivals); ++i) {
        EXPECT_EQ(buffer.Seconds(i), seconds[i]) << i;
        EXPECT_EQ(buffer.Arrival(i), arrivals[i]) << i;
    }
    // Resized and then cleared, the axis keeps going on, then starts anew.
    buffer.SetCapacity(2000);
    // 500 ms after the last arrival, 9000, so 5 becomes 5.5; the resize must carry over both the
    // last arrival and the seconds reached.
    AddLine(buffer, 9500, "1");
    EXPECT_EQ(buffer.Seconds(6), 5.5);
    buffer.Clear();
    AddLine(buffer, 100, "1");
    EXPECT_EQ(buffer.Seconds(0), 0.0);
}

// A name that repeats within one line is one series; its last value in the line counts.
TEST(PlotBuffer, ANameRepeatedInALineKeepsItsLastValue) {
    PlotBuffer buffer;
    AddLine(buffer, 1, "a=1,b=5,a=2");
    ASSERT_EQ(buffer.Series().size(), 2u);
    // One line is one sample, however many values it holds.
    EXPECT_EQ(buffer.Size(), 1u);
    EXPECT_EQ(buffer.Value(0, 0), 2.0);
    EXPECT_EQ(buffer.LastValue(0), 2.0);
}

TEST(PlotBuffer, ResizingKeepsTheNewestSamplesInOrder) {
    PlotBuffer buffer(2000);
    for (int i = 1; i <= 2500; ++i) {  // wrapped: the oldest slot is not the first
        AddLine(buffer, i, std::to_string(i));
    }
    buffer.SetCapacity(1000);
    ASSERT_EQ(buffer.Size(), 1000u);
    // Before the resize the window held 501 to 2500; the newer half stays, with its numbers.
    EXPECT_EQ(buffer.Number(0), 1501u);
    EXPECT_EQ(buffer.Value(0, 0), 1501.0);
    // One more sample must push out 1501, the oldest, which shows that the resized window still
    // replaces its slots in the right order.
    AddLine(buffer, 2501, "2501");
    EXPECT_EQ(buffer.Value(0, 0), 1502.0);
    EXPECT_EQ(buffer.Value(0, 999), 2501.0);
    // Growing makes room only for samples to come; those already dropped do not return.
    buffer.SetCapacity(5000);
    EXPECT_EQ(buffer.Size(), 1000u);
    EXPECT_EQ(buffer.Value(0, 999), 2501.0);
}

TEST(PlotBuffer, TheWindowStaysInItsRange) {
    // Both ways to set the size, the constructor and SetCapacity, bring it to the nearest bound
    // instead of refusing it.
    PlotBuffer buffer(5);
    EXPECT_EQ(buffer.Capacity(), PlotBuffer::kMinCapacity);
    buffer.SetCapacity(10'000'000);
    EXPECT_EQ(buffer.Capacity(), PlotBuffer::kMaxCapacity);
}

TEST(PlotBuffer, NamesPastTheBoundAreLeftOut) {
    PlotBuffer buffer;
    for (size_t i = 0; i < PlotBuffer::kMaxSeries + 5; ++i) {
        AddLine(buffer, 0, "id" + std::to_string(i) + "=1");
    }
    EXPECT_EQ(buffer.Series().size(), PlotBuffer::kMaxSeries);
    // The last five lines hold nothing but a refused name, so they add no sample either.
    EXPECT_EQ(buffer.Size(), PlotBuffer::kMaxSeries);
    EXPECT_TRUE(buffer.SeriesRefused());
    // A known name beside a refused one still makes a sample: id0 takes its 2 and only "fresh" is
    // left out.
    AddLine(buffer, 0, "id0=2 fresh=3");
    EXPECT_EQ(buffer.Size(), PlotBuffer::kMaxSeries + 1);
    buffer.Clear();
    EXPECT_FALSE(buffer.SeriesRefused());
}

TEST(PlotBuffer, ClearForgetsSamplesAndSeries) {
    PlotBuffer buffer;
    AddLine(buffer, 500, "a=1");
    buffer.Clear();
    EXPECT_EQ(buffer.Size(), 0u);
    EXPECT_TRUE(buffer.Series().empty());
    AddLine(buffer, 900, "b=1");
    // Numbering starts at 1 again after Clear, and the first arrival is that of the new first
    // sample.
    EXPECT_EQ(buffer.Number(0), 1u);
    EXPECT_EQ(buffer.FirstArrival(), 900);
}

TEST(PlotCsv, WritesTheHeldSamplesWithTheirArrivals) {
    PlotBuffer buffer;
    AddLine(buffer, 1767096000123, "t=12.5,\xF2\xE5\xEC\xEF=3000");
    AddLine(buffer, 1767096000223, "t=1.5e-3 q\"x=-2");
    AddLine(buffer, 1767096000323, "\xF2\xE5\xEC\xEF=0.1");
    // Every row has a field for every series, empty where the value is missing, so row 1 ends in a
    // comma. A name holding a quote is put in quotes with the inner one doubled, and the
    // Windows-1251 bytes pass unchanged.
    EXPECT_EQ(PlotCsv(buffer),
              "sample,time_ms,t,\xF2\xE5\xEC\xEF,\"q\"\"x\"\r\n"
              "1,1767096000123,12.5,3000,\r\n"
              "2,1767096000223,0.0015,,-2\r\n"
              "3,1767096000323,,0.1,\r\n");
}

TEST(PlotCsv, AnEmptyWindowIsTheHeaderOnly) {
    EXPECT_EQ(PlotCsv(PlotBuffer()), "sample,time_ms\r\n");
}

TEST(PlotCsv, NumbersReadBackExactly) {
    // Compared for exact equality: 1.0 / 3.0 needs 17 significant digits to come back as the same
    // double, so a shorter fixed precision would fail here.
    for (double value : {0.1, 1.0 / 3.0, -1e-300, 123456789012345.0, 2.5e17}) {
        EXPECT_EQ(std::stod(PlotNumberText(value)), value) << PlotNumberText(value);
    }
}

}  // namespace
