// Parity, flow control and the modem lines: how they set the line, and how they are kept.
#include <gtest/gtest.h>

#include <termios.h>

#include "serial/line_options.h"
#include "serial/serial_port.h"
#include "support/fake_device.h"
#include "support/temp_dir.h"

namespace {

// Checks how parity and flow choices become termios flags, how options map to modem lines and to
// stored text pairs, and how a port on a pseudo-terminal answers requests its driver cannot meet.
// The first two tables run FrameLine and ControlFlow on records in memory and mask the result down
// to the flags under test, so other bits do not matter. The pair and modem-line tests compare
// plain values, and the last fixture opens a SerialPort on a fake device. Tests share no state, so
// they can run in any order.
struct ParityRow {
    const char* name;
    friend void PrintTo(const ParityRow& row, std::ostream* out) { *out << row.name; }
    uint8_t parity;
    bool accepted;
    tcflag_t cflagBits;  // PARENB, PARODD, CMSPAR
    tcflag_t iflagBits;  // INPCK, IGNPAR
};

class ParityRows : public ::testing::TestWithParam<ParityRow> {};

// The record starts with 7 data bits and sticky parity, so a row passes only if FrameLine clears
// stale bits as well as setting its own: for NoParity, PARENB, CMSPAR, INPCK and IGNPAR must all
// go.
TEST_P(ParityRows, FramesTheLineOrRefusesWithoutChange) {
    const ParityRow& row = GetParam();
    termios line{};
    // Whatever was there before: other parity bits and the check.
    line.c_cflag = CS7 | PARENB | CMSPAR | CREAD;
    line.c_iflag = INPCK | IGNPAR;
    const termios before = line;
    LineSettings settings{9600, 8, row.parity, OneStopBit};
    EXPECT_EQ(FrameLine(line, settings), row.accepted);
    if (!row.accepted) {
        EXPECT_EQ(line.c_cflag, before.c_cflag);
        EXPECT_EQ(line.c_iflag, before.c_iflag);
        return;
    }
    EXPECT_EQ(line.c_cflag & (PARENB | PARODD | CMSPAR), row.cflagBits);
    // PARMRK is in the mask though no row expects it, so setting it would fail the accepted rows.
    EXPECT_EQ(line.c_iflag & (INPCK | IGNPAR | PARMRK), row.iflagBits);
    EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
}

// A byte that fails the check is dropped (IGNPAR), never turned into a NUL or marked.
INSTANTIATE_TEST_SUITE_P(
    LineOptions, ParityRows,
    ::testing::Values(
        ParityRow{"NoneChecksNothing", NoParity, true, 0, 0},
        ParityRow{"Odd", OddParity, true, PARENB | PARODD, INPCK | IGNPAR},
        ParityRow{"Even", EvenParity, true, PARENB, INPCK | IGNPAR},
        ParityRow{"MarkIsStickyOdd", MarkParity, true, PARENB | CMSPAR | PARODD, INPCK | IGNPAR},
        ParityRow{"SpaceIsStickyEven", SpaceParity, true, PARENB | CMSPAR, INPCK | IGNPAR},
        ParityRow{"UnknownRefused", 5, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct FlowRow {
    const char* name;
    friend void PrintTo(const FlowRow& row, std::ostream* out) { *out << row.name; }
    FlowControl flow;
    tcflag_t cflagBits;  // CRTSCTS
    tcflag_t iflagBits;  // IXON, IXOFF, IXANY
};

class FlowRows : public ::testing::TestWithParam<FlowRow> {};

TEST_P(FlowRows, SetsExactlyItsOwnFlags) {
    const FlowRow& row = GetParam();
    // Two starting records: one without flow flags, one with all of them set. The second shows
    // that the flags of an earlier choice are cleared, not just added to.
    for (const tcflag_t before : {tcflag_t{0}, tcflag_t{IXON | IXOFF | IXANY}}) {
        termios line{};
        line.c_iflag = before;
        line.c_cflag = before != 0 ? CRTSCTS : 0;
        ASSERT_TRUE(ControlFlow(line, row.flow));
        EXPECT_EQ(line.c_cflag & CRTSCTS, row.cflagBits);
        EXPECT_EQ(line.c_iflag & (IXON | IXOFF | IXANY), row.iflagBits);
        // The record was zeroed, so these characters can only come from ControlFlow. Left at 0,
        // the line would not react to the usual XON and XOFF bytes.
        if (row.flow == FlowControl::XonXoff) {
            EXPECT_EQ(line.c_cc[VSTART], 0x11);
            EXPECT_EQ(line.c_cc[VSTOP], 0x13);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(LineOptions, FlowRows,
                         ::testing::Values(FlowRow{"None", FlowControl::None, 0, 0},
                                           FlowRow{"RtsCts", FlowControl::RtsCts, CRTSCTS, 0},
                                           FlowRow{"XonXoffWithoutAny", FlowControl::XonXoff, 0,
                                                   IXON | IXOFF}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineOptions, RtsCtsKeepsRtsAssertedWhateverTheChoice) {
    EXPECT_EQ(ModemLinesFor({}), (ModemLines{false, false}));
    EXPECT_EQ(ModemLinesFor({NoParity, FlowControl::None, true, false}), (ModemLines{true, false}));
    EXPECT_EQ(ModemLinesFor({NoParity, FlowControl::XonXoff, false, true}),
              (ModemLines{false, true}));
    // RTS is asked to be off here, yet comes out on, because RTS/CTS flow control needs it; DTR
    // still follows the option.
    EXPECT_EQ(ModemLinesFor({NoParity, FlowControl::RtsCts, false, false}),
              (ModemLines{false, true}));
}

TEST(LineOptions, PairsRoundTripAndUnknownValuesReadAsDefaults) {
    for (const LineOptions& options :
         {LineOptions{}, LineOptions{MarkParity, FlowControl::RtsCts, true, false},
          LineOptions{SpaceParity, FlowControl::XonXoff, false, true},
          LineOptions{OddParity, FlowControl::None, true, true}}) {
        EXPECT_EQ(LineOptionsFromPairs(LineOptionsToPairs(options)), options);
    }
    // Pins the stored words themselves: a round trip alone would still pass if both directions
    // changed a spelling together.
    EXPECT_EQ(LineOptionsToPairs({EvenParity, FlowControl::XonXoff, true, false}),
              (SettingPairs{{"line.parity", "even"},
                            {"line.flow", "xonxoff"},
                            {"line.dtr", "1"},
                            {"line.rts", "0"}}));
    EXPECT_EQ(LineOptionsFromPairs({}), LineOptions{});
    // Each key falls back on its own, and matching is case-sensitive: "EVEN" reads as no parity,
    // while the valid "1" for line.rts is still kept.
    EXPECT_EQ(LineOptionsFromPairs({{"line.parity", "EVEN"},
                                    {"line.flow", "hardware"},
                                    {"line.dtr", "yes"},
                                    {"line.rts", "1"}}),
              (LineOptions{NoParity, FlowControl::None, false, true}));
}

// The order of the members matters: the device needs the folder for its path, and destruction runs
// backwards, so the port goes before the device and the device before the folder.
class ModemLinesOnAPseudoTerminal : public ::testing::Test {
  protected:
    TempWorkDir folder;
    FakeDevice device{folder.File("ttyFAKE0")};
    SerialPort port;
};

// A pseudo-terminal has no modem lines: asking for them neither fails the open nor a
// change while open.
TEST_F(ModemLinesOnAPseudoTerminal, AreToleratedAtOpenAndWhileOpen) {
    ASSERT_EQ(port.Open(device.Path(), kTtyClassRoot, ModemLines{true, true}), PortResult::Ok);
    EXPECT_EQ(port.SetModemLines({false, true}), PortResult::Ok);
    EXPECT_EQ(port.SetModemLines({false, false}), PortResult::Ok);
    EXPECT_TRUE(port.IsOpen());
    port.Close();
    // On a closed port the same call fails, so the Ok above means a tolerated request on an open
    // port, not an answer given regardless.
    EXPECT_EQ(port.SetModemLines({true, false}), PortResult::Failed);
}

// Which error comes back is left open; what counts is that the refusal is reported and the port
// stays open.
TEST_F(ModemLinesOnAPseudoTerminal, LowLatencyIsRefusedWhereTheDriverHasNone) {
    ASSERT_EQ(port.Open(device.Path()), PortResult::Ok);
    EXPECT_NE(port.RequestLowLatency(), PortResult::Ok);
    EXPECT_TRUE(port.IsOpen());
}

}  // namespace
