// The line's error counters: the counts since a zero point, when a counter has risen, the
// tally across a restart of the driver's counters, the tooltip's text, and what a
// pseudo-terminal answers when asked for counters.
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <ostream>

#include "serial/line_errors.h"
#include "serial/serial_port.h"
#include "support/fake_device.h"
#include "support/temp_dir.h"

// Failures print the counts, not their bytes.
void PrintTo(const LineErrorCounts& c, std::ostream* out) {
    *out << "{framing " << c.framing << ", parity " << c.parity << ", overrun " << c.overrun
         << ", buffer overrun " << c.bufferOverrun << ", breaks " << c.breaks << "}";
}

namespace {

// The driver's counts at the zero point: none of them 0, so a counter can go back.
constexpr LineErrorCounts kAtZero{10, 20, 30, 40, 50};

struct CountsCase {
    const char* name;
    friend void PrintTo(const CountsCase& row, std::ostream* out) { *out << row.name; }
    LineErrorCounts now;
    std::optional<LineErrorCounts> since;  // nothing: the counters started again
    bool rose;                             // a counter is above its zero point
};

class CountsSinceZero : public ::testing::TestWithParam<CountsCase> {};

TEST_P(CountsSinceZero, DifferenceAndRise) {
    const CountsCase& c = GetParam();
    EXPECT_EQ(CountsSince(kAtZero, c.now), c.since);
    EXPECT_EQ(AnyCountRose(kAtZero, c.now), c.rose);
}

INSTANTIATE_TEST_SUITE_P(
    Readings, CountsSinceZero,
    ::testing::Values(
        CountsCase{"NoChange", kAtZero, LineErrorCounts{}, false},
        CountsCase{"FramingRises", {13, 20, 30, 40, 50}, LineErrorCounts{3, 0, 0, 0, 0}, true},
        CountsCase{"ParityRises", {10, 21, 30, 40, 50}, LineErrorCounts{0, 1, 0, 0, 0}, true},
        CountsCase{"OverrunRises", {10, 20, 35, 40, 50}, LineErrorCounts{0, 0, 5, 0, 0}, true},
        CountsCase{
            "BufferOverrunRises", {10, 20, 30, 47, 50}, LineErrorCounts{0, 0, 0, 7, 0}, true},
        CountsCase{"BreaksRise", {10, 20, 30, 40, 52}, LineErrorCounts{0, 0, 0, 0, 2}, true},
        CountsCase{"AllRise", {11, 22, 33, 44, 55}, LineErrorCounts{1, 2, 3, 4, 5}, true},
        CountsCase{"PastTheSignedLimit",  // the kernel's int counters run on, unsigned here
                   {0x80000005u, 20, 30, 40, 50},
                   LineErrorCounts{0x80000005u - 10, 0, 0, 0, 0},
                   true},
        CountsCase{"ACounterWentBack", {10, 20, 30, 40, 49}, std::nullopt, false},
        CountsCase{"AllStartedAgain", {0, 0, 0, 0, 0}, std::nullopt, false},
        CountsCase{"OneWentBackAnotherRose", {9, 21, 30, 40, 50}, std::nullopt, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineErrorTally, CountsFromTheConnectionAndRisesOncePerChange) {
    LineErrorTally tally(kAtZero);
    EXPECT_EQ(tally.SinceConnection(), LineErrorCounts{});
    EXPECT_FALSE(tally.Take(kAtZero));
    EXPECT_TRUE(tally.Take({10, 22, 30, 40, 51}));
    EXPECT_EQ(tally.SinceConnection(), (LineErrorCounts{0, 2, 0, 0, 1}));
    EXPECT_FALSE(tally.Take({10, 22, 30, 40, 51}));  // the same reading again
    EXPECT_EQ(tally.SinceConnection(), (LineErrorCounts{0, 2, 0, 0, 1}));
}

TEST(LineErrorTally, ACounterGoingBackIsANewZeroPointAndKeepsWhatWasCounted) {
    LineErrorTally tally(kAtZero);
    ASSERT_TRUE(tally.Take({12, 20, 30, 40, 50}));
    // The device was registered anew: its counters start from 0.
    EXPECT_FALSE(tally.Take({1, 0, 0, 0, 0}));
    EXPECT_EQ(tally.SinceConnection(), (LineErrorCounts{2, 0, 0, 0, 0}));
    EXPECT_TRUE(tally.Take({2, 0, 4, 0, 0}));
    EXPECT_EQ(tally.SinceConnection(), (LineErrorCounts{3, 0, 4, 0, 0}));
    // Below the reading before, though not below the zero point of
    // the restart: started again too.
    EXPECT_FALSE(tally.Take({2, 0, 3, 0, 0}));
    EXPECT_EQ(tally.SinceConnection(), (LineErrorCounts{3, 0, 4, 0, 0}));
    EXPECT_TRUE(tally.Take({2, 1, 3, 0, 0}));
    EXPECT_EQ(tally.SinceConnection(), (LineErrorCounts{3, 1, 4, 0, 0}));
}

TEST(LineErrorsToolTip, NamesEveryCounterWithItsCount) {
    EXPECT_EQ(LineErrorsToolTip({}),
              "Ошибки линии с подключения: кадр 0, чётность 0, переполнение UART 0, "
              "переполнение буфера драйвера 0, обрыв (break) 0");
    EXPECT_EQ(LineErrorsToolTip({1, 22, 333, 4444, 4294967295u}),
              "Ошибки линии с подключения: кадр 1, чётность 22, переполнение UART 333, "
              "переполнение буфера драйвера 4444, обрыв (break) 4294967295");
}

// What the kernel answers; the window's tests cannot see it through their seam.
class DriverCounters : public ::testing::Test {
  protected:
    TempWorkDir folder;
    FakeDevice device{folder.File("ttyFAKE0")};
    SerialPort port;
    // Counts a query left alone are seen as such.
    const LineErrorCounts untouched{1, 2, 3, 4, 5};
    LineErrorCounts counts = untouched;
};

TEST_F(DriverCounters, APseudoTerminalKeepsNone) {
    ASSERT_EQ(port.Open(device.Path()), PortResult::Ok);
    const PortResult result = port.ErrorCounts(counts);
    EXPECT_NE(result, PortResult::Ok);
    EXPECT_TRUE(port.LastErrno() == EINVAL || port.LastErrno() == ENOTTY) << port.LastErrno();
    EXPECT_EQ(result,
              port.LastErrno() == EINVAL ? PortResult::BadSettings : PortResult::NotTerminal);
    EXPECT_EQ(counts, untouched);
    EXPECT_TRUE(port.IsOpen());
}

TEST_F(DriverCounters, AClosedPortIsAskedNothing) {
    EXPECT_EQ(port.ErrorCounts(counts), PortResult::Failed);
    EXPECT_EQ(port.LastErrno(), EBADF);
    EXPECT_EQ(counts, untouched);
}

}  // namespace
