// The line settings decided from the port bar's texts, before any open.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "serial/port_bar_settings.h"

namespace {

// Turns rows of port bar input into separate tests of LineSettingsFromPortBar: the rate text, the
// data-bits text and the stop-bit index go in, and complete settings or nothing come out. Each row
// is judged against the same kPrevious. No row expects its rate of 4800, so a rate wrongly carried
// over from the earlier open fails wherever settings are expected.
struct PortBarRow {
    const char* name;
    // GoogleTest finds this friend by argument-dependent lookup and prints the row's name in a
    // failure, not the bytes of the struct.
    friend void PrintTo(const PortBarRow& row, std::ostream* out) { *out << row.name; }
    PortBarChoice choice;
    // Empty means the texts are refused as a whole: a bad rate or data-bits text is not filled in
    // from kPrevious.
    std::optional<LineSettings> expected;
};

// The settings of an earlier open: two stop bits, which carry over when no item is chosen.
const LineSettings kPrevious{4800, 7, 0, TwoStopBits};

class LineSettingsFromPortBarRows : public ::testing::TestWithParam<PortBarRow> {};

TEST_P(LineSettingsFromPortBarRows, DecidesTheLine) {
    EXPECT_EQ(LineSettingsFromPortBar(GetParam().choice, kPrevious), GetParam().expected);
}

// Indexes 0, 1 and 2 pick a stop-bit setting; -1 and 3 lie on either side of that range and both
// give the TwoStopBits of kPrevious. Blanks around a rate are accepted, as " 250000 " shows. Data
// bits end at what a byte holds: 255 passes, 256 gives nothing. The names become part of the test
// names, so they must stay unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    PortBarSettings, LineSettingsFromPortBarRows,
    ::testing::Values(
        PortBarRow{"OneStopBit", {"9600", "8", 0}, LineSettings{9600, 8, 0, OneStopBit}},
        PortBarRow{
            "OneAndHalfStopBits", {"1200", "5", 1}, LineSettings{1200, 5, 0, OneAndHalfStopBits}},
        PortBarRow{"TwoStopBits", {"115200", "7", 2}, LineSettings{115200, 7, 0, TwoStopBits}},
        PortBarRow{"NoStopBitItemKeepsThePrevious",
                   {"9600", "8", -1},
                   LineSettings{9600, 8, 0, TwoStopBits}},
        PortBarRow{"StopBitIndexBeyondTheItemsKeepsThePrevious",
                   {"9600", "8", 3},
                   LineSettings{9600, 8, 0, TwoStopBits}},
        PortBarRow{"TypedCustomRate", {" 250000 ", "8", 0}, LineSettings{250000, 8, 0, OneStopBit}},
        // Which data-bit counts a line takes is the device's to say.
        PortBarRow{
            "NineDataBitsLeftToTheDevice", {"9600", "9", 0}, LineSettings{9600, 9, 0, OneStopBit}},
        PortBarRow{"OneAndHalfWithEightBitsLeftToTheDevice",
                   {"9600", "8", 1},
                   LineSettings{9600, 8, 0, OneAndHalfStopBits}},
        PortBarRow{"LargestDataBitsThatFitAByte",
                   {"9600", "255", 0},
                   LineSettings{9600, 255, 0, OneStopBit}},
        PortBarRow{"DataBitsBeyondAByte", {"9600", "256", 0}, std::nullopt},
        PortBarRow{"RateThatIsNoNumber", {"fast", "8", 0}, std::nullopt},
        PortBarRow{"RateZero", {"0", "8", 0}, std::nullopt},
        PortBarRow{"EmptyRate", {"", "8", 0}, std::nullopt},
        PortBarRow{"DataBitsThatAreNoNumber", {"9600", "eight", 0}, std::nullopt},
        PortBarRow{"EmptyDataBits", {"9600", "", 0}, std::nullopt}),
    [](const ::testing::TestParamInfo<PortBarRow>& info) { return std::string(info.param.name); });

}  // namespace
