// Which devices are opened as ports, decided from their identity before any open.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/unique_fd.h"
#include "serial/device_identity.h"
#include "serial/serial_port.h"
#include "support/pseudo_terminal.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct IdentityRow {
    const char* name;
    friend void PrintTo(const IdentityRow& row, std::ostream* out) { *out << row.name; }
    mode_t type;  // S_IFCHR, S_IFREG, ...
    unsigned major;
    unsigned minor;
    DeviceKind expected;
    bool opens;
};

// A tty class look-alike: each entry holds its device numbers in "dev", as sysfs does.
class IdentifyDeviceRows : public ::testing::TestWithParam<IdentityRow> {
  protected:
    void SetUp() override {
        for (const auto& [name, numbers] :
             {std::pair{"ttyS0", "4:64\n"}, std::pair{"ttyUSB0", "188:0\n"},
              std::pair{"tty", "5:0\n"}, std::pair{"console", "5:1\n"},
              std::pair{"ptmx", "5:2\n"}}) {
            fs::create_directories(fs::path(root) / name);
            WriteFileBytes(root + "/" + name + "/dev", numbers);
        }
        fs::create_directories(fs::path(root) / "broken");  // an entry without "dev"
    }

    TempWorkDir folder;
    const std::string root = folder.File("tty");
};

TEST_P(IdentifyDeviceRows, DecidesFromTypeAndNumbers) {
    const IdentityRow& row = GetParam();
    struct stat info {};
    info.st_mode = row.type | 0666;
    info.st_rdev = makedev(row.major, row.minor);
    const DeviceKind kind = IdentifyDevice(info, root);
    EXPECT_EQ(kind, row.expected);
    EXPECT_EQ(OpensAsPort(kind), row.opens);
}

INSTANTIATE_TEST_SUITE_P(
    DeviceIdentity, IdentifyDeviceRows,
    ::testing::Values(
        IdentityRow{"SerialPortOfTheTtyClass", S_IFCHR, 4, 64, DeviceKind::Terminal, true},
        IdentityRow{"UsbAdapterOfTheTtyClass", S_IFCHR, 188, 0, DeviceKind::Terminal, true},
        IdentityRow{"ConsoleOfTheTtyClass", S_IFCHR, 5, 1, DeviceKind::Terminal, true},
        IdentityRow{"PseudoTerminalWithoutSysfsEntry", S_IFCHR, 136, 3, DeviceKind::PseudoTerminal,
                    true},
        IdentityRow{"PseudoTerminalLastMajor", S_IFCHR, 143, 70000, DeviceKind::PseudoTerminal,
                    true},
        IdentityRow{"MajorAfterThePseudoTerminals", S_IFCHR, 144, 0, DeviceKind::OtherDevice,
                    false},
        IdentityRow{"PseudoTerminalMasterMajor", S_IFCHR, 128, 0, DeviceKind::OtherDevice, false},
        IdentityRow{"MultiplexerThoughInTheClass", S_IFCHR, 5, 2, DeviceKind::Multiplexer, false},
        IdentityRow{"OwnTerminalThoughInTheClass", S_IFCHR, 5, 0, DeviceKind::OwnTerminal, false},
        IdentityRow{"DevNull", S_IFCHR, 1, 3, DeviceKind::OtherDevice, false},
        IdentityRow{"DevZero", S_IFCHR, 1, 5, DeviceKind::OtherDevice, false},
        IdentityRow{"NumbersThatArePrefixOfAnEntry", S_IFCHR, 4, 6, DeviceKind::OtherDevice, false},
        IdentityRow{"MinorOfNoEntry", S_IFCHR, 4, 65, DeviceKind::OtherDevice, false},
        IdentityRow{"RegularFileWithTerminalNumbers", S_IFREG, 4, 64,
                    DeviceKind::NotCharacterDevice, false},
        IdentityRow{"BlockDevice", S_IFBLK, 8, 0, DeviceKind::NotCharacterDevice, false},
        IdentityRow{"Folder", S_IFDIR, 0, 0, DeviceKind::NotCharacterDevice, false},
        IdentityRow{"NamedPipe", S_IFIFO, 0, 0, DeviceKind::NotCharacterDevice, false}),
    [](const ::testing::TestParamInfo<IdentityRow>& info) { return std::string(info.param.name); });

TEST(DeviceIdentity, WithoutTheTtyClassOnlyPseudoTerminalsOpen) {
    TempWorkDir folder;
    struct stat info {};
    info.st_mode = S_IFCHR | 0666;
    info.st_rdev = makedev(4, 64);
    EXPECT_EQ(IdentifyDevice(info, folder.File("absent")), DeviceKind::OtherDevice);
    info.st_rdev = makedev(136, 0);
    EXPECT_EQ(IdentifyDevice(info, folder.File("absent")), DeviceKind::PseudoTerminal);
}

TEST(DeviceIdentity, DevNullIsRefusedWithTheSystemTtyClass) {
    SerialPort port;
    EXPECT_EQ(port.Open("/dev/null"), PortResult::NotTerminal);
    EXPECT_EQ(port.LastErrno(), ENOTTY);
    EXPECT_FALSE(port.IsOpen());
}

struct ControllingRow {
    const char* name;
    friend void PrintTo(const ControllingRow& row, std::ostream* out) { *out << row.name; }
    const char* stat;  // the line of /proc/self/stat; nullptr: no such file
    std::optional<std::pair<unsigned, unsigned>> expected;  // major, minor
};

class ControllingTerminalRows : public ::testing::TestWithParam<ControllingRow> {};

TEST_P(ControllingTerminalRows, ReadFromTheProcessStatus) {
    const ControllingRow& row = GetParam();
    const TempWorkDir folder;
    const std::string path = folder.File("stat");
    if (row.stat != nullptr) {
        WriteFileBytes(path, row.stat);
    }
    const std::optional<dev_t> terminal = ControllingTerminal(path);
    ASSERT_EQ(terminal.has_value(), row.expected.has_value());
    if (terminal) {
        EXPECT_EQ(::major(*terminal), row.expected->first);
        EXPECT_EQ(::minor(*terminal), row.expected->second);
    }
}

INSTANTIATE_TEST_SUITE_P(
    DeviceIdentity, ControllingTerminalRows,
    ::testing::Values(
        ControllingRow{"None", "42 (quillon) S 1 42 42 0 -1 4194560 97\n", std::nullopt},
        ControllingRow{"PseudoTerminal", "42 (quillon) S 1 42 42 34819 42 4194560\n",
                       std::pair{136u, 3u}},
        ControllingRow{"MinorBeyondOneByte", "42 (quillon) S 1 42 42 1083436 42 0\n",
                       std::pair{136u, 300u}},
        ControllingRow{"SerialConsole", "42 (getty) S 1 42 42 1088 42 0\n", std::pair{4u, 64u}},
        ControllingRow{"NameWithBlanksAndParentheses",
                       "42 (a) S 9 9 9 1088 (b) R 1 42 42 34819 42 0\n", std::pair{136u, 3u}},
        ControllingRow{"CutShort", "42 (quillon) S 1 42\n", std::nullopt},
        ControllingRow{"NoFile", nullptr, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceIdentityDeathTest, TheTerminalTheProgramRunsInIsNoPortByAnyName) {
    // Started from a shell, the program has a terminal of its own, and /dev/tty is that
    // terminal, as are its own node and the links to it: set raw and locked, the shell
    // and the user's window would be left so. A process of its own (the test binary
    // started again) with a pseudo-terminal as its controlling terminal plays that
    // program; the exit code tells the first name that opened.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto openOwnTerminal = [] {
        const PseudoTerminal terminal;
        const PseudoTerminal other;
        if (::setsid() < 0 || ::ioctl(terminal.Slave(), TIOCSCTTY, 0) != 0) {
            std::_Exit(20);
        }
        const UniqueFd own(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
        if (!own.IsOpen()) {
            std::_Exit(21);  // the stand-in has not become the terminal it should be
        }
        const TempWorkDir folder;
        const std::string link = folder.File("ttyUSB0");
        if (::symlink(terminal.SlavePath().c_str(), link.c_str()) != 0) {
            std::_Exit(22);
        }
        const std::vector<std::string> names = {"/dev/tty", terminal.SlavePath(),
                                                "/proc/self/fd/" + std::to_string(own.Get()), link};
        for (size_t i = 0; i < names.size(); ++i) {
            SerialPort port;
            if (port.Open(names[i]) != PortResult::NotTerminal || port.IsOpen()) {
                std::_Exit(static_cast<int>(i) + 1);
            }
        }
        // Any other terminal is a port as before.
        SerialPort port;
        std::_Exit(port.Open(other.SlavePath()) == PortResult::Ok ? 0 : 10);
    };
    EXPECT_EXIT(openOwnTerminal(), ::testing::ExitedWithCode(0), "");
}

// Whether the inotify descriptor has an open of the watched node to report.
bool OpenReported(int inotify) {
    pollfd ready{inotify, POLLIN, 0};
    if (::poll(&ready, 1, 0) != 1) {
        return false;
    }
    alignas(inotify_event) char buffer[4096];
    const ssize_t got = ::read(inotify, buffer, sizeof buffer);
    for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if ((event->mask & IN_OPEN) != 0) {
            return true;
        }
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    return false;
}

TEST(DeviceIdentity, NullDeviceIsRefusedWithoutBeingOpened) {
    // A node of its own for /dev/null's device, so that an open of exactly this node,
    // and by nobody else, is what the watch reports.
    TempWorkDir folder;
    const std::string node = folder.File("null");
    if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
    }
    const UniqueFd inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    ASSERT_TRUE(inotify.IsOpen());
    ASSERT_GE(::inotify_add_watch(inotify.Get(), node.c_str(), IN_OPEN), 0);

    SerialPort port;
    EXPECT_EQ(port.Open(node), PortResult::NotTerminal);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(OpenReported(inotify.Get()));

    // The watch does see an open of the node: the check above could have failed.
    const UniqueFd opened(::open(node.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(opened.IsOpen());
    EXPECT_TRUE(OpenReported(inotify.Get()));
}

}  // namespace
