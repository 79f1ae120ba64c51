// Reading the line back after it was set: which settings the driver kept values of its
// own for, from two records compared and on a pseudo-terminal, which takes some settings
// and quietly keeps its own for others.
#include <gtest/gtest.h>

#include <termios.h>

#include <optional>
#include <string>

#include "serial/line_readback.h"
#include "serial/serial_port.h"
#include "support/fake_device.h"
#include "support/temp_dir.h"

namespace {

// The record the port hands the driver for settings.
termios WantedLine(const LineSettings& settings) {
    // EXPECT is used because the ASSERT macros return without a value and so do not compile in a
    // function that returns one. The rate is not checked here: the comparison gets it as a
    // separate number.
    termios line{};
    MakeRawLine(line);
    EXPECT_TRUE(FrameLine(line, settings));
    EXPECT_TRUE(ControlFlow(line, settings.flowControl));
    return line;
}

// One comparison without a device: wanted becomes a termios record, driver edits a copy of it, and
// the two records are compared together with their rates.
struct CompareRow {
    const char* name;
    friend void PrintTo(const CompareRow& row, std::ostream* out) { *out << row.name; }
    LineSettings wanted;
    // What the driver does to the record it is given.
    void (*driver)(termios&);
    // Empty when the rate could not be read back; the wanted rate is then reported as in force and
    // does not count as a difference.
    std::optional<uint32_t> readBaud;
    LineSettings expectedInForce;
    // Kept apart from expectedInForce because the two can disagree: two stop bits with 5 data bits
    // read back as one and a half, yet everything counts as taken.
    bool allTaken;
};

class CompareReadBackRows : public ::testing::TestWithParam<CompareRow> {};

TEST_P(CompareReadBackRows, TellsWhatIsInForce) {
    const CompareRow& row = GetParam();
    const termios wanted = WantedLine(row.wanted);
    // The copy starts equal to the wanted record, so any difference in the flags comes from the
    // row's driver function alone.
    termios readBack = wanted;
    row.driver(readBack);
    const LineReadBack result =
        CompareReadBack(wanted, row.wanted.baudRate, readBack, row.readBaud);
    EXPECT_EQ(result.inForce, row.expectedInForce);
    EXPECT_EQ(result.AllTaken(), row.allTaken);
}

void TakesAll(termios&) {}
// CSIZE is a field of several bits, so it is cleared whole before CS8 goes in. PARODD, CMSPAR and
// CSTOPB stay as they were: without PARENB the first two must not be read as a parity, while a
// kept CSTOPB still counts as a stop-bit choice.
void PseudoTerminal(termios& line) {
    line.c_cflag = (line.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
}
// Only the sticky flag goes. Mark is PARENB, PARODD and CMSPAR, so odd parity is left; space is
// PARENB and CMSPAR, so even parity is left.
void NoStickyParity(termios& line) {
    line.c_cflag &= ~static_cast<tcflag_t>(CMSPAR);
}
void OneStopBitOnly(termios& line) {
    line.c_cflag &= ~static_cast<tcflag_t>(CSTOPB);
}
// With CRTSCTS gone and no software flags set, the line has no flow control at all, which is what
// the row expects in force.
void NoHardwareFlowControl(termios& line) {
    line.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
}

constexpr FlowControl kNoFlow = FlowControl::None;

// Rates are compared exactly, with no tolerance: 249600 read back for 250000 is only 0.16 % off
// but still counts as not taken. Each row otherwise changes one thing in the driver, so a failing
// name points to the setting that was misread.
INSTANTIATE_TEST_SUITE_P(
    LineReadBack, CompareReadBackRows,
    ::testing::Values(CompareRow{"EverythingTaken",
                                 {9600, 8, NoParity, OneStopBit, kNoFlow},
                                 TakesAll,
                                 9600,
                                 {9600, 8, NoParity, OneStopBit, kNoFlow},
                                 true},
                      CompareRow{"EveryChoiceTaken",
                                 {250000, 7, SpaceParity, TwoStopBits, FlowControl::XonXoff},
                                 TakesAll,
                                 250000,
                                 {250000, 7, SpaceParity, TwoStopBits, FlowControl::XonXoff},
                                 true},
                      CompareRow{"EightBitsAndNoParityKeptByTheDriver",
                                 {9600, 7, EvenParity, OneStopBit, kNoFlow},
                                 PseudoTerminal,
                                 9600,
                                 {9600, 8, NoParity, OneStopBit, kNoFlow},
                                 false},
                      CompareRow{"MarkParityWithoutStickyParityIsOdd",
                                 {9600, 8, MarkParity, OneStopBit, kNoFlow},
                                 NoStickyParity,
                                 9600,
                                 {9600, 8, OddParity, OneStopBit, kNoFlow},
                                 false},
                      CompareRow{"SpaceParityWithoutStickyParityIsEven",
                                 {9600, 8, SpaceParity, OneStopBit, kNoFlow},
                                 NoStickyParity,
                                 9600,
                                 {9600, 8, EvenParity, OneStopBit, kNoFlow},
                                 false},
                      CompareRow{"RateRoundedByTheAdapter",
                                 {250000, 8, NoParity, OneStopBit, kNoFlow},
                                 TakesAll,
                                 249600,
                                 {249600, 8, NoParity, OneStopBit, kNoFlow},
                                 false},
                      CompareRow{"UnknownRateIsTakenAsSet",
                                 {250000, 8, NoParity, OneStopBit, kNoFlow},
                                 TakesAll,
                                 std::nullopt,
                                 {250000, 8, NoParity, OneStopBit, kNoFlow},
                                 true},
                      CompareRow{"TwoStopBitsDropped",
                                 {9600, 8, NoParity, TwoStopBits, kNoFlow},
                                 OneStopBitOnly,
                                 9600,
                                 {9600, 8, NoParity, OneStopBit, kNoFlow},
                                 false},
                      // The stop-bit flag stays, but with 8 data bits it means two stop bits.
                      CompareRow{"OneAndAHalfStopBitsBecomeTwoWithEightDataBits",
                                 {1200, 5, NoParity, OneAndHalfStopBits, kNoFlow},
                                 PseudoTerminal,
                                 1200,
                                 {1200, 8, NoParity, TwoStopBits, kNoFlow},
                                 false},
                      // Two stop bits with 5 data bits are sent as one and a half: no difference.
                      CompareRow{"TwoStopBitsWithFiveDataBitsAreTaken",
                                 {1200, 5, NoParity, TwoStopBits, kNoFlow},
                                 TakesAll,
                                 1200,
                                 {1200, 5, NoParity, OneAndHalfStopBits, kNoFlow},
                                 true},
                      CompareRow{"HardwareFlowControlDropped",
                                 {9600, 8, NoParity, OneStopBit, FlowControl::RtsCts},
                                 NoHardwareFlowControl,
                                 9600,
                                 {9600, 8, NoParity, OneStopBit, kNoFlow},
                                 false}),
    [](const ::testing::TestParamInfo<CompareRow>& info) { return std::string(info.param.name); });

// There is no driver function here, since the kernel's pseudo-terminal does the changing;
// expectedInForce is what it leaves of wanted.
struct DeviceRow {
    const char* name;
    friend void PrintTo(const DeviceRow& row, std::ostream* out) { *out << row.name; }
    LineSettings wanted;
    LineSettings expectedInForce;
};

class ReadBackFromPseudoTerminal : public ::testing::TestWithParam<DeviceRow> {
  protected:
    // Every row opens a new device, so settings applied by one row cannot show up in the read-back
    // of another.
    void SetUp() override { ASSERT_EQ(port.Open(device.Path()), PortResult::Ok); }

    // The folder must come first because the device's path is built from it; on destruction the
    // port goes first, while its device still exists.
    TempWorkDir folder;
    FakeDevice device{folder.File("ttyFAKE0")};
    SerialPort port;
};

// The kernel gives every pseudo-terminal 8 data bits and no parity, and keeps the rest.
TEST_P(ReadBackFromPseudoTerminal, TellsTheSettingsItKeptItsOwnFor) {
    const DeviceRow& row = GetParam();
    // Apply answers Ok even for rows whose settings the driver changes, so the difference shows
    // only in ReadBack.
    ASSERT_EQ(port.Apply(row.wanted), PortResult::Ok);
    EXPECT_EQ(port.ReadBack().wanted, row.wanted);
    EXPECT_EQ(port.ReadBack().inForce, row.expectedInForce);
    // Closing drops the record, so the settings of a finished connection cannot be taken for those
    // of a closed port.
    port.Close();
    EXPECT_EQ(port.ReadBack(), LineReadBack{});
}

// Rows with several settings show that one change leaves the others alone: 115200 baud with even
// parity and XON/XOFF loses only the parity.
INSTANTIATE_TEST_SUITE_P(
    SerialPort, ReadBackFromPseudoTerminal,
    ::testing::Values(DeviceRow{"EightBitsWithoutParityTaken",
                                {9600, 8, NoParity, OneStopBit, kNoFlow},
                                {9600, 8, NoParity, OneStopBit, kNoFlow}},
                      DeviceRow{"CustomRateTwoStopBitsAndFlowControlTaken",
                                {250000, 8, NoParity, TwoStopBits, FlowControl::RtsCts},
                                {250000, 8, NoParity, TwoStopBits, FlowControl::RtsCts}},
                      DeviceRow{"SevenDataBitsBecomeEight",
                                {9600, 7, NoParity, OneStopBit, kNoFlow},
                                {9600, 8, NoParity, OneStopBit, kNoFlow}},
                      DeviceRow{"ParityIsDropped",
                                {115200, 8, EvenParity, OneStopBit, FlowControl::XonXoff},
                                {115200, 8, NoParity, OneStopBit, FlowControl::XonXoff}},
                      DeviceRow{"FiveBitsWithOneAndAHalfBecomeEightWithTwo",
                                {1200, 5, NoParity, OneAndHalfStopBits, kNoFlow},
                                {1200, 8, NoParity, TwoStopBits, kNoFlow}}),
    [](const ::testing::TestParamInfo<DeviceRow>& info) { return std::string(info.param.name); });

// Follows the read-back through three stages: empty after the open, filled by a successful Apply,
// and unchanged by a refused one.
TEST(LineReadBackOfAPort, RefusedSettingsLeaveTheLastReadBack) {
    TempWorkDir folder;
    FakeDevice device(folder.File("ttyFAKE0"));
    SerialPort port;
    ASSERT_EQ(port.Open(device.Path()), PortResult::Ok);
    EXPECT_EQ(port.ReadBack(), LineReadBack{});
    // Seven data bits are chosen because a pseudo-terminal turns them into eight. The read-back
    // then differs from the empty one and reports a difference, so a reset or an overwrite by the
    // refused call would be noticed.
    const LineSettings seven{9600, 7, NoParity, OneStopBit};
    ASSERT_EQ(port.Apply(seven), PortResult::Ok);
    const LineReadBack before = port.ReadBack();
    EXPECT_FALSE(before.AllTaken());
    // Nine data bits are refused as bad settings, so the record must still describe the 7-bit
    // request, which is what the line is running on.
    ASSERT_EQ(port.Apply(LineSettings{9600, 9, NoParity, OneStopBit}), PortResult::BadSettings);
    EXPECT_EQ(port.ReadBack(), before);
}

}  // namespace
