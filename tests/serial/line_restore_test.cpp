// The port sets the line back as it found it when it closes, so the next program (a
// terminal, a getty, the same program's next open) finds the port as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <utility>

#include "serial/custom_baud.h"
#include "serial/serial_port.h"
#include "support/fake_device.h"
#include "support/temp_dir.h"

namespace {

// The whole line as another program would see it.
struct LineNow {
    termios attributes{};
    LineSpeeds speeds;
};

LineNow ReadLine(const std::string& path) {
    LineNow line;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::tcgetattr(fd, &line.attributes), 0);
    const std::optional<LineSpeeds> speeds = ReadSpeeds(fd);
    EXPECT_TRUE(speeds.has_value());
    line.speeds = speeds.value_or(LineSpeeds{});
    ::close(fd);
    return line;
}

void ExpectSameLine(const LineNow& actual, const LineNow& expected) {
    EXPECT_EQ(actual.attributes.c_iflag, expected.attributes.c_iflag);
    EXPECT_EQ(actual.attributes.c_oflag, expected.attributes.c_oflag);
    EXPECT_EQ(actual.attributes.c_cflag, expected.attributes.c_cflag);
    EXPECT_EQ(actual.attributes.c_lflag, expected.attributes.c_lflag);
    EXPECT_EQ(std::memcmp(actual.attributes.c_cc, expected.attributes.c_cc, NCCS), 0);
    EXPECT_EQ(actual.speeds, expected.speeds);
}

// Ways another program may have left the line before the port is opened.
void Cooked(int fd) {
    termios line{};
    ASSERT_EQ(::tcgetattr(fd, &line), 0);
    line.c_iflag |= ICRNL | IXON;
    line.c_oflag |= OPOST | ONLCR;
    line.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
    line.c_cflag |= CRTSCTS | HUPCL | CSTOPB;
    line.c_cflag &= ~static_cast<tcflag_t>(CLOCAL);
    line.c_cc[VMIN] = 1;
    line.c_cc[VTIME] = 5;
    ASSERT_EQ(::cfsetspeed(&line, B19200), 0);
    ASSERT_EQ(::tcsetattr(fd, TCSANOW, &line), 0);
}
void CustomRate(int fd) {
    ASSERT_TRUE(SetCustomBaud(fd, 31250));
}
void SeparateInputSpeed(int fd) {
    termios line{};
    ASSERT_EQ(::tcgetattr(fd, &line), 0);
    ASSERT_EQ(::cfsetospeed(&line, B9600), 0);
    ASSERT_EQ(::cfsetispeed(&line, B1200), 0);
    ASSERT_EQ(::tcsetattr(fd, TCSANOW, &line), 0);
}

struct FoundLineRow {
    const char* name;
    friend void PrintTo(const FoundLineRow& row, std::ostream* out) { *out << row.name; }
    void (*leave)(int fd);
};

class LineSetBack : public ::testing::TestWithParam<FoundLineRow> {
  protected:
    void SetUp() override {
        const int fd = ::open(device.Path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        GetParam().leave(fd);
        ::close(fd);
        found = ReadLine(device.Path());
    }
    // Opens the port and sets a line unlike any the rows leave behind.
    void OpenAndSet(SerialPort& port) {
        ASSERT_EQ(port.Open(device.Path()), PortResult::Ok);
        ASSERT_EQ(port.Apply(LineSettings{250000, 8, NoParity, OneStopBit}), PortResult::Ok);
        ASSERT_EQ(device.BaudRate(), 250000u);
    }

    TempWorkDir folder;
    FakeDevice device{folder.File("ttyFAKE0")};
    LineNow found;
};

TEST_P(LineSetBack, ByClose) {
    SerialPort port;
    OpenAndSet(port);
    port.Close();
    ExpectSameLine(ReadLine(device.Path()), found);
}

TEST_P(LineSetBack, ByDestructionOfAMovedPortOnly) {
    {
        SerialPort first;
        OpenAndSet(first);
        SerialPort moved(std::move(first));
        first.Close();  // holds nothing any more: the line stays as the moved port set it
        EXPECT_EQ(device.BaudRate(), 250000u);
    }
    ExpectSameLine(ReadLine(device.Path()), found);
}

TEST_P(LineSetBack, AfterSettingsTheLineRefused) {
    // The window closes a port whose line settings were refused at once.
    SerialPort port;
    ASSERT_EQ(port.Open(device.Path()), PortResult::Ok);
    ASSERT_EQ(port.Apply(LineSettings{9600, 9, NoParity, OneStopBit}), PortResult::BadSettings);
    port.Close();
    ExpectSameLine(ReadLine(device.Path()), found);
}

TEST_P(LineSetBack, AsFoundBeforeTheFirstOfTwoOpens) {
    // A second open closes first: what it finds is the line as it was, not the raw line
    // of the first.
    SerialPort port;
    OpenAndSet(port);
    OpenAndSet(port);
    port.Close();
    ExpectSameLine(ReadLine(device.Path()), found);
}

INSTANTIATE_TEST_SUITE_P(SerialPort, LineSetBack,
                         ::testing::Values(FoundLineRow{"CookedTerminal", Cooked},
                                           FoundLineRow{"CustomRate", CustomRate},
                                           FoundLineRow{"SeparateInputSpeed", SeparateInputSpeed}),
                         [](const ::testing::TestParamInfo<FoundLineRow>& info) {
                             return std::string(info.param.name);
                         });

TEST(LineSetBackOfAGoneDevice, CloseStillReleasesThePort) {
    TempWorkDir folder;
    FakeDevice device(folder.File("ttyFAKE0"));
    SerialPort port;
    ASSERT_EQ(port.Open(device.Path()), PortResult::Ok);
    device.Unplug();
    port.Close();  // the line cannot be set back: the close goes on regardless
    EXPECT_FALSE(port.IsOpen());
    device.PlugBack();
    EXPECT_EQ(port.Open(device.Path()), PortResult::Ok);
}

}  // namespace
