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
#include <string>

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

TEST(DeviceIdentityDeathTest, TheTerminalTheProgramRunsInIsNoPort) {
    // Started from a shell, the program has a terminal of its own, and /dev/tty is that
    // terminal: set raw and locked, the shell and the user's window would be left so.
    // A process of its own (the test binary started again) with a pseudo-terminal as its
    // controlling terminal plays that program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto openOwnTerminal = [] {
        const PseudoTerminal terminal;
        if (::setsid() < 0 || ::ioctl(terminal.Slave(), TIOCSCTTY, 0) != 0) {
            std::_Exit(2);
        }
        const UniqueFd own(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
        if (!own.IsOpen()) {
            std::_Exit(3);  // the stand-in has not become the terminal it should be
        }
        SerialPort port;
        const PortResult result = port.Open("/dev/tty");
        std::_Exit(result == PortResult::NotTerminal && !port.IsOpen() ? 0 : 1);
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
