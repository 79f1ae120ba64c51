// The stand-in device itself: every serial and window test relies on it behaving as a
// device does.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QTimer>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "serial/custom_baud.h"
#include "serial/serial_port.h"
#include "support/fake_device.h"
#include "support/temp_dir.h"

namespace {

// readlink writes no terminating zero, so the string is built from the returned length. A path
// that is missing or is not a link gives an empty string.
std::string LinkTarget(const std::string& path) {
    char target[PATH_MAX] = {};
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
    return length > 0 ? std::string(target, static_cast<size_t>(length)) : std::string();
}

// stat follows the link, so this judges the terminal at its far end; a link pointing to nothing
// gives false.
bool IsCharacterDevice(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

class FakeDeviceBehaviour : public ::testing::Test {
  protected:
    TempWorkDir folder;
    // Built after the folder that holds its link and destroyed before it; the port, declared last,
    // goes first of all.
    FakeDevice device{folder.File("ttyFAKE0")};
    SerialPort port;
};

TEST_F(FakeDeviceBehaviour, IsALinkToAPseudoTerminal) {
    EXPECT_EQ(device.Path(), folder.File("ttyFAKE0"));
    // rfind from position 0 can match only at the start, so this is a prefix test: "/dev/pts/3"
    // gives 0, any other beginning gives npos.
    EXPECT_EQ(LinkTarget(device.Path()).rfind("/dev/pts/", 0), 0u);
    EXPECT_TRUE(IsCharacterDevice(device.Path()));
    EXPECT_TRUE(device.IsPlugged());
}

TEST_F(FakeDeviceBehaviour, UnplugRemovesTheDeviceAndPlugBackBringsANewOne) {
    device.Unplug();
    EXPECT_FALSE(device.IsPlugged());
    struct stat info {};
    EXPECT_NE(::stat(device.Path().c_str(), &info), 0);
    // errno still belongs to the stat just above; a system call put between the two could
    // overwrite it.
    EXPECT_EQ(errno, ENOENT);
    EXPECT_THROW(device.Answer("x"), std::runtime_error);
    EXPECT_THROW(device.Termios(), std::runtime_error);

    device.PlugBack();
    EXPECT_TRUE(device.IsPlugged());
    EXPECT_TRUE(IsCharacterDevice(device.Path()));
    EXPECT_EQ(LinkTarget(device.Path()).rfind("/dev/pts/", 0), 0u);
    // No temporary link is left beside it.
    std::vector<std::string> names;
    // The iterator also lists names starting with a dot, so a hidden leftover would fail the
    // comparison too.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path().toStdString())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"ttyFAKE0"});
}

TEST_F(FakeDeviceBehaviour, RecordsWhatWasWrittenUntilCleared) {
    ASSERT_EQ(port.Open(device.Path()), PortResult::Ok);
    ASSERT_EQ(port.Write("ab", 2, 9600), PortResult::Ok);
    ASSERT_TRUE(device.WaitForWritten(2));
    ASSERT_EQ(port.Write("cd", 2, 9600), PortResult::Ok);
    // The count is the total since the last clearing, not since the last wait: "ab" and "cd" make
    // 4.
    ASSERT_TRUE(device.WaitForWritten(4));
    EXPECT_EQ(device.Written(), "abcd");
    device.ClearWritten();
    EXPECT_EQ(device.Written(), "");
    // The four bytes cleared above no longer count, so this wait has to run out.
    EXPECT_FALSE(device.WaitForWritten(1, 50));
    ASSERT_EQ(port.Write("e", 1, 9600), PortResult::Ok);
    ASSERT_TRUE(device.WaitForWritten(1));
    EXPECT_EQ(device.Written(), "e");
}

TEST_F(FakeDeviceBehaviour, WaitingForWrittenBytesKeepsTimersRunning) {
    ASSERT_EQ(port.Open(device.Path()), PortResult::Ok);
    // The timer fires only while an event loop runs, so a wait that merely blocked would never see
    // these four bytes.
    QTimer::singleShot(10, [&] { port.Write("tick", 4, 9600); });
    ASSERT_TRUE(device.WaitForWritten(4));
    EXPECT_EQ(device.Written(), "tick");
}

TEST_F(FakeDeviceBehaviour, KeepsTheSettingsLeftOnItAfterAClose) {
    // A program that sets the line and closes it without setting it back.
    const int other = ::open(device.Path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(other, 0);
    termios line{};
    ASSERT_EQ(::tcgetattr(other, &line), 0);
    line.c_cflag |= CSTOPB;
    ASSERT_EQ(::tcsetattr(other, TCSANOW, &line), 0);
    // Set after tcsetattr, because line still carries the speed read earlier and applying it later
    // would undo 250000.
    ASSERT_TRUE(SetCustomBaud(other, 250000));
    ::close(other);
    // Read once the other descriptor is closed: the settings belong to the terminal, not to the
    // descriptor that made them.
    EXPECT_EQ(device.BaudRate(), 250000u);
    EXPECT_NE(device.Termios().c_cflag & CSTOPB, 0u);
}

TEST(FakeDeviceLifetime, DestructionRemovesTheLinkAndReleasesTheHolder) {
    TempWorkDir folder;
    const std::string path = folder.File("ttyFAKE1");
    {
        // The inner scope ends the device's life before the link is looked for.
        FakeDevice device(path);
        device.HoldByOtherProcess();
        SerialPort port;
        EXPECT_EQ(port.Open(path), PortResult::Busy);
    }
    EXPECT_FALSE(FileExists(path));
    // A new device on the same path is free again.
    FakeDevice device(path);
    SerialPort port;
    EXPECT_EQ(port.Open(path), PortResult::Ok);
}

}  // namespace
