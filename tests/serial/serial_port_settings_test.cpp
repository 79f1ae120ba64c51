// Line settings: how they are framed, and which of them reach the device.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <QTest>
#include <string>

#include "serial/serial_port.h"
#include "support/fake_device.h"
#include "support/temp_dir.h"

namespace {

// Framing on its own: a pseudo-terminal always shows 8 data bits, so the data-bit
// counts can only be checked here.
struct FrameRow {
    const char* name;
    friend void PrintTo(const FrameRow& row, std::ostream* out) { *out << row.name; }
    uint8_t byteSize;
    uint8_t stopBits;
    bool accepted;
    // In refused rows this is 0 and is not read; those compare with the flags from before instead.
    tcflag_t expectedBits;  // CSIZE and CSTOPB when accepted
};

// FrameLine works on a termios in memory, so this fixture holds neither a device nor a port.
class FrameLineRows : public ::testing::TestWithParam<FrameRow> {};

TEST_P(FrameLineRows, SetsSizeAndStopBitsOrRefusesWithoutChange) {
    const FrameRow& row = GetParam();
    termios line{};
    // Whatever was there before: 8 bits, two stop bits, parity.
    line.c_cflag = CS8 | CSTOPB | PARENB | PARODD | CREAD | CLOCAL;
    const tcflag_t before = line.c_cflag;
    // The old bits must be cleared before the new ones go in: on Linux CS8 covers the bits of CS6,
    // so setting CS6 over it would still read as 8 bits.
    EXPECT_EQ(FrameLine(line, LineSettings{9600, row.byteSize, 0, row.stopBits}), row.accepted);
    if (row.accepted) {
        EXPECT_EQ(line.c_cflag & (CSIZE | CSTOPB), row.expectedBits);
        EXPECT_EQ(line.c_cflag & (PARENB | PARODD), 0u);
        // CREAD and CLOCAL are not part of the framing and have to survive, or the line would stop
        // receiving or start to heed the modem lines.
        EXPECT_EQ(line.c_cflag & (CREAD | CLOCAL), static_cast<tcflag_t>(CREAD | CLOCAL));
    } else {
        EXPECT_EQ(line.c_cflag, before);
    }
}

// One and a half stop bits goes with five data bits alone. termios has the single flag CSTOPB for
// more than one stop bit, so that row expects CS5 | CSTOPB; with 6, 7 or 8 bits the flag would
// mean two, and the request is refused. Sizes 4 and 9 sit just outside the accepted 5 to 8.
INSTANTIATE_TEST_SUITE_P(
    LineSettings, FrameLineRows,
    ::testing::Values(FrameRow{"FiveBits", 5, OneStopBit, true, CS5},
                      FrameRow{"SixBits", 6, OneStopBit, true, CS6},
                      FrameRow{"SevenBits", 7, OneStopBit, true, CS7},
                      FrameRow{"EightBits", 8, OneStopBit, true, CS8},
                      FrameRow{"SevenBitsTwoStop", 7, TwoStopBits, true, CS7 | CSTOPB},
                      FrameRow{"EightBitsTwoStop", 8, TwoStopBits, true, CS8 | CSTOPB},
                      FrameRow{"OneAndHalfWithFiveBits", 5, OneAndHalfStopBits, true, CS5 | CSTOPB},
                      FrameRow{"OneAndHalfWithSixBitsRefused", 6, OneAndHalfStopBits, false, 0},
                      FrameRow{"OneAndHalfWithSevenBitsRefused", 7, OneAndHalfStopBits, false, 0},
                      FrameRow{"OneAndHalfWithEightBitsRefused", 8, OneAndHalfStopBits, false, 0},
                      FrameRow{"FourBitsRefused", 4, OneStopBit, false, 0},
                      FrameRow{"NineBitsRefused", 9, OneStopBit, false, 0},
                      FrameRow{"ZeroBitsRefused", 0, OneStopBit, false, 0},
                      FrameRow{"UnknownStopBitsRefused", 8, 3, false, 0}),
    [](const ::testing::TestParamInfo<FrameRow>& info) { return std::string(info.param.name); });

class DeviceSettings : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(port.Open(device.Path()), PortResult::Ok); }

    TempWorkDir folder;
    FakeDevice device{folder.File("ttyFAKE0")};
    SerialPort port;
};

struct StopBitRow {
    const char* name;
    friend void PrintTo(const StopBitRow& row, std::ostream* out) { *out << row.name; }
    LineSettings settings;
    PortResult expected;
    // For a refused row this is the stop-bit state set up beforehand, which must still be there
    // afterwards.
    bool twoStopBitsOnDevice;
};

// DeviceSettings is a plain fixture also used with TEST_F, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second Test base.
class StopBitsOnDevice : public DeviceSettings, public ::testing::WithParamInterface<StopBitRow> {};

TEST_P(StopBitsOnDevice, ReachTheDeviceOrAreRefused) {
    const StopBitRow& row = GetParam();
    // Two stop bits first, so a refusal shows it left the line alone.
    ASSERT_EQ(port.Apply(LineSettings{9600, 8, 0, TwoStopBits}), PortResult::Ok);
    // The line starts in the state the row expects at the end. FourDataBitsRefusedLineUnchanged
    // starts with two stop bits and asks for one; after BadSettings CSTOPB must still be set. The
    // refused one and a half with eight bits starts with one, so a stray CSTOPB would show.
    if (!row.twoStopBitsOnDevice) {
        ASSERT_EQ(port.Apply(LineSettings{9600, 8, 0, OneStopBit}), PortResult::Ok);
    }
    EXPECT_EQ(port.Apply(row.settings), row.expected);
    EXPECT_EQ((device.Termios().c_cflag & CSTOPB) != 0, row.twoStopBitsOnDevice);
    EXPECT_EQ(device.Termios().c_cflag & PARENB, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    SerialPort, StopBitsOnDevice,
    ::testing::Values(
        StopBitRow{"One", {9600, 8, 0, OneStopBit}, PortResult::Ok, false},
        StopBitRow{"Two", {9600, 8, 0, TwoStopBits}, PortResult::Ok, true},
        StopBitRow{
            "OneAndHalfWithFiveBits", {9600, 5, 0, OneAndHalfStopBits}, PortResult::Ok, true},
        StopBitRow{"OneAndHalfWithEightBitsRefused",
                   {9600, 8, 0, OneAndHalfStopBits},
                   PortResult::BadSettings,
                   false},
        StopBitRow{"FourDataBitsRefusedLineUnchanged",
                   {9600, 4, 0, OneStopBit},
                   PortResult::BadSettings,
                   true},
        StopBitRow{"NineDataBitsRefusedLineUnchanged",
                   {9600, 9, 0, OneStopBit},
                   PortResult::BadSettings,
                   true},
        StopBitRow{
            "BaudZeroRefusedLineUnchanged", {0, 8, 0, OneStopBit}, PortResult::BadSettings, true}),
    [](const ::testing::TestParamInfo<StopBitRow>& info) { return std::string(info.param.name); });

struct BaudRow {
    const char* name;
    friend void PrintTo(const BaudRow& row, std::ostream* out) { *out << row.name; }
    uint32_t baud;
};

class BaudRatesOnDevice : public DeviceSettings, public ::testing::WithParamInterface<BaudRow> {};

TEST_P(BaudRatesOnDevice, ReachTheDevice) {
    const uint32_t baud = GetParam().baud;
    ASSERT_EQ(port.Apply(LineSettings{baud, 8, 0, OneStopBit}), PortResult::Ok);
    EXPECT_EQ(device.BaudRate(), baud);
    EXPECT_EQ(device.Termios().c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
}

// Rates such as 9600 have a B constant in termios, while 250000 and 31250 have none and must be
// set as plain numbers. The rate 5000000 lies above B4000000, the highest Linux constant.
// 2147483647 is 2^31 - 1 and 4294967295 is 2^32 - 1, so a step through a signed int would turn the
// latter into -1. The lowest rate is 1, as 0 is refused in the stop-bit table.
INSTANTIATE_TEST_SUITE_P(
    SerialPort, BaudRatesOnDevice,
    ::testing::Values(BaudRow{"Standard1200", 1200}, BaudRow{"Standard9600", 9600},
                      BaudRow{"Standard115200", 115200}, BaudRow{"Custom250000", 250000},
                      BaudRow{"Custom31250", 31250}, BaudRow{"HighStandard921600", 921600},
                      BaudRow{"HighStandard3000000", 3000000},
                      BaudRow{"CustomAbove4000000", 5000000}, BaudRow{"LowestRate", 1},
                      BaudRow{"LargestSignedRate", 2147483647u},
                      BaudRow{"LargestRate", 4294967295u}),
    [](const ::testing::TestParamInfo<BaudRow>& info) { return std::string(info.param.name); });

TEST_F(DeviceSettings, SwitchingBetweenCustomAndStandardRatesLeavesNothingBehind) {
    ASSERT_EQ(port.Apply(LineSettings{250000, 8, 0, OneStopBit}), PortResult::Ok);
    EXPECT_EQ(device.BaudRate(), 250000u);
    ASSERT_EQ(port.Apply(LineSettings{9600, 8, 0, TwoStopBits}), PortResult::Ok);
    EXPECT_EQ(device.BaudRate(), 9600u);
    const termios standard = device.Termios();
    // After a custom rate the line must carry the standard code B9600 again, as programs that know
    // just plain termios expect.
    EXPECT_EQ(::cfgetospeed(&standard), static_cast<speed_t>(B9600));
    // The input speed follows the output speed again.
    EXPECT_EQ(standard.c_cflag & CIBAUD, 0u);
    EXPECT_NE(standard.c_cflag & CSTOPB, 0u);
    ASSERT_EQ(port.Apply(LineSettings{100000, 8, 0, TwoStopBits}), PortResult::Ok);
    EXPECT_EQ(device.BaudRate(), 100000u);
    ASSERT_EQ(port.Apply(LineSettings{123456, 8, 0, OneStopBit}), PortResult::Ok);
    EXPECT_EQ(device.BaudRate(), 123456u);
    EXPECT_EQ(device.Termios().c_cflag & CSTOPB, 0u);
}

TEST_F(DeviceSettings, StandardRateSetsTheInputSpeedToo) {
    // Another program left a separate input speed of 1200 baud on the line.
    const int other = ::open(device.Path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(other, 0);
    termios line{};
    ASSERT_EQ(::tcgetattr(other, &line), 0);
    // CIBAUD holds the input speed code in the same layout as the output code, moved up. Where
    // CIBAUD is 0x100F0000 it has 16 trailing zeros, so the code for 1200 baud is shifted by 16.
    const int inputShift = __builtin_ctz(CIBAUD);
    line.c_cflag = (line.c_cflag & ~static_cast<tcflag_t>(CIBAUD)) |
                   ((static_cast<tcflag_t>(B1200) << inputShift) & CIBAUD);
    ASSERT_EQ(::tcsetattr(other, TCSANOW, &line), 0);
    ::close(other);
    // Makes sure the terminal kept the separate input speed; without this the later check for 0
    // would pass even if Apply left CIBAUD alone.
    ASSERT_NE(device.Termios().c_cflag & CIBAUD, 0u);

    ASSERT_EQ(port.Apply(LineSettings{9600, 8, 0, OneStopBit}), PortResult::Ok);
    // Zero in CIBAUD means the input speed equals the output speed, so 9600 now holds both ways.
    EXPECT_EQ(device.Termios().c_cflag & CIBAUD, 0u);
    EXPECT_EQ(device.BaudRate(), 9600u);
}

// The probe applies the same settings every second: it must not disturb the line.
TEST_F(DeviceSettings, ProbeKeepsInputWaitingAndTheLineAsItWas) {
    const LineSettings settings{250000, 8, 0, TwoStopBits};
    ASSERT_EQ(port.Apply(settings), PortResult::Ok);
    device.Answer("waiting");
    ASSERT_TRUE(QTest::qWaitFor([&] { return port.QueuedInput() == 7; }, 10000));
    const termios before = device.Termios();
    ASSERT_EQ(port.Apply(settings), PortResult::Ok);
    // Applying equal settings must not flush: the 7 bytes of "waiting" arrived before the second
    // Apply and have to be there still.
    EXPECT_EQ(port.QueuedInput(), 7);
    const termios after = device.Termios();
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(device.BaudRate(), 250000u);
    char buffer[16] = {};
    ASSERT_EQ(port.Read(buffer, sizeof buffer), 7);
    EXPECT_EQ(std::string(buffer, 7), "waiting");
}

}  // namespace
