// Opening the device: raw mode, exclusivity, refusing what is no terminal, and losing
// and regaining the device.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QTest>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/unique_fd.h"
#include "serial/serial_port.h"
#include "support/fake_device.h"
#include "support/temp_dir.h"
#include "support/unprivileged_user.h"

namespace {

// These tests open a SerialPort on a fake terminal and on paths that must be refused, and check
// the result code together with the state left behind. The OpenDevice tests share a temporary
// folder, a device reached through a link in it, and a port, and cover raw mode, exclusive
// holding, moves, unplugging and plugging back. The refused paths form a table: each row makes its
// path inside the fixture's PathPlace, then one test body opens it and compares the result and,
// where given, the errno. The last test checks that a refused regular file keeps its bytes and
// modification time.
const LineSettings k9600{9600, 8, 0, OneStopBit};

// Puts the terminal at path into the cooked, flow-controlled mode a fresh terminal has,
// so that what Open sets is seen, not what was there.
void MakeLineCooked(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    termios line{};
    ASSERT_EQ(::tcgetattr(fd, &line), 0);
    // Left on, these flags would alter binary traffic: ICRNL turns a received 0x0D into 0x0A,
    // ONLCR sends 0x0A as 0x0D 0x0A, and IXON swallows 0x11 and 0x13.
    line.c_iflag |= ICRNL | IXON | IXOFF;
    line.c_oflag |= OPOST | ONLCR;
    line.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
    line.c_cflag |= CRTSCTS | PARENB | HUPCL;
    line.c_cflag &= ~static_cast<tcflag_t>(CLOCAL);
    line.c_cc[VMIN] = 1;
    line.c_cc[VTIME] = 5;
    ASSERT_EQ(::tcsetattr(fd, TCSANOW, &line), 0);
    ::close(fd);
}

class OpenDevice : public ::testing::Test {
  protected:
    // Order matters: the device needs a path in the folder, and members are destroyed in reverse,
    // so the port closes first and the folder goes last.
    TempWorkDir folder;
    FakeDevice device{folder.File("ttyFAKE0")};
    SerialPort port;
};

TEST_F(OpenDevice, SetsRawModeWithoutFlowControl) {
    MakeLineCooked(device.Path());
    ASSERT_EQ(port.Open(device.Path()), PortResult::Ok);
    EXPECT_TRUE(port.IsOpen());
    const termios line = device.Termios();
    EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(line.c_oflag & OPOST, 0u);
    EXPECT_EQ(line.c_iflag & (ICRNL | IXON | IXOFF | IXANY), 0u);
    EXPECT_EQ(line.c_cflag & (CRTSCTS | PARENB), 0u);
    EXPECT_EQ(line.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    // Zero for both makes a read return at once with whatever is queued. The helper left 1 and 5,
    // so the zeros come from Open.
    EXPECT_EQ(line.c_cc[VMIN], 0);
    EXPECT_EQ(line.c_cc[VTIME], 0);
    // Reads never wait, whatever the line says.
    EXPECT_NE(::fcntl(port.Descriptor(), F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(::fcntl(port.Descriptor(), F_GETFD) & FD_CLOEXEC, 0);
}

TEST_F(OpenDevice, SecondPortOnTheSameDeviceIsBusyUntilTheFirstCloses) {
    ASSERT_EQ(port.Open(device.Path()), PortResult::Ok);
    SerialPort second;
    // A refused Open must close its own descriptor without clearing the exclusive flag, which
    // belongs to the terminal and is shared by every descriptor on it.
    EXPECT_EQ(second.Open(device.Path()), PortResult::Busy);
    EXPECT_FALSE(second.IsOpen());
    // The refused open leaves the holder's exclusive flag alone.
    int exclusive = 0;
    ASSERT_EQ(::ioctl(port.Descriptor(), TIOCGEXCL, &exclusive), 0);
    EXPECT_NE(exclusive, 0);
    port.Close();
    EXPECT_EQ(second.Open(device.Path()), PortResult::Ok);
}

TEST_F(OpenDevice, PortHeldByAnotherProcessIsBusyUntilReleased) {
    device.HoldByOtherProcess();
    EXPECT_EQ(port.Open(device.Path()), PortResult::Busy);
    EXPECT_FALSE(port.IsOpen());
    device.ReleaseOtherProcess();
    EXPECT_EQ(port.Open(device.Path()), PortResult::Ok);
}

TEST_F(OpenDevice, PortHeldWithTheExclusiveFlagAloneIsBusy) {
    // Another program that took the terminal with TIOCEXCL but no lock; as root the
    // kernel lets a second open through, so the flag itself must be respected.
    const int holder = ::open(device.Path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::ioctl(holder, TIOCEXCL), 0);
    EXPECT_EQ(port.Open(device.Path()), PortResult::Busy);
    EXPECT_FALSE(port.IsOpen());
    // The flag lives in the terminal, so closing the holder alone would leave it set while another
    // descriptor still has the terminal open.
    ASSERT_EQ(::ioctl(holder, TIOCNXCL), 0);
    ::close(holder);
    EXPECT_EQ(port.Open(device.Path()), PortResult::Ok);
}

TEST_F(OpenDevice, DeviceBehindALongPathOpens) {
    // Over 300 characters, in folders whose names the system takes.
    std::filesystem::path deep = folder.Path().toStdString();
    // Each pass adds a slash and 60 letters, so a folder path of 20 characters grows to 325 in
    // five passes.
    while (deep.string().size() < 300) {
        deep /= std::string(60, 'd');
    }
    std::filesystem::create_directories(deep);
    const std::string path = (deep / "ttyDEEP").string();
    ASSERT_GT(path.size(), 300u);
    FakeDevice far(path);
    ASSERT_EQ(port.Open(path), PortResult::Ok);
    ASSERT_EQ(port.Apply(k9600), PortResult::Ok);
    EXPECT_EQ(far.BaudRate(), 9600u);
}

TEST_F(OpenDevice, ReopeningClosesWhatWasHeldBefore) {
    ASSERT_EQ(port.Open(device.Path()), PortResult::Ok);
    // If Open kept the old descriptor while trying the new one, the port would be its own rival
    // and get Busy.
    ASSERT_EQ(port.Open(device.Path()), PortResult::Ok);
    port.Close();
    SerialPort other;
    EXPECT_EQ(other.Open(device.Path()), PortResult::Ok);
}

TEST_F(OpenDevice, MovedPortKeepsTheDeviceAndDestructionReleasesIt) {
    {
        SerialPort first;
        ASSERT_EQ(first.Open(device.Path()), PortResult::Ok);
        SerialPort moved(std::move(first));
        // A move must empty its source: first and moved are destroyed at the end of the block and
        // would otherwise close the descriptor that port now owns.
        EXPECT_FALSE(first.IsOpen());
        ASSERT_TRUE(moved.IsOpen());
        port = std::move(moved);
        EXPECT_FALSE(moved.IsOpen());
        EXPECT_EQ(port.Apply(k9600), PortResult::Ok);
        SerialPort other;
        EXPECT_EQ(other.Open(device.Path()), PortResult::Busy);
    }
    port = SerialPort();  // the assignment closes what port held
    SerialPort other;
    EXPECT_EQ(other.Open(device.Path()), PortResult::Ok);
}

TEST_F(OpenDevice, UnpluggedDeviceFailsTheProbeAndEveryOperation) {
    ASSERT_EQ(port.Open(device.Path()), PortResult::Ok);
    ASSERT_EQ(port.Apply(k9600), PortResult::Ok);
    device.Unplug();
    EXPECT_FALSE(device.IsPlugged());
    // Apply serves as the probe for a lost device: on a hung-up terminal the kernel answers EIO,
    // which becomes Gone rather than the general Failed.
    EXPECT_EQ(port.Apply(k9600), PortResult::Gone);
    EXPECT_EQ(port.LastErrno(), EIO);
    EXPECT_EQ(port.QueuedInput(), -1);
    char buffer[16];
    // Read gives 0 both for a lost device and for an empty queue, so a caller has to tell them
    // apart by QueuedInput, which gives -1 here, or by Apply.
    EXPECT_EQ(port.Read(buffer, sizeof buffer), 0);
    EXPECT_NE(port.Write("x", 1, 9600), PortResult::Ok);
    // The device node is gone, as when an adapter is pulled.
    port.Close();
    EXPECT_EQ(port.Open(device.Path()), PortResult::NotFound);
}

TEST_F(OpenDevice, PluggedBackDeviceOpensAgainAndTalks) {
    ASSERT_EQ(port.Open(device.Path()), PortResult::Ok);
    device.Unplug();
    // The hung-up descriptor stays dead when the device returns, so the order is to notice the
    // loss, close, and open the path anew.
    ASSERT_EQ(port.Apply(k9600), PortResult::Gone);
    port.Close();
    device.PlugBack();
    ASSERT_EQ(port.Open(device.Path()), PortResult::Ok);
    ASSERT_EQ(port.Apply(k9600), PortResult::Ok);
    ASSERT_EQ(port.Write("hi", 2, 9600), PortResult::Ok);
    ASSERT_TRUE(device.WaitForWritten(2));
    EXPECT_EQ(device.Written(), "hi");
    device.Answer("yo");
    ASSERT_TRUE(QTest::qWaitFor([&] { return port.QueuedInput() == 2; }, 10000));
    char buffer[8] = {};
    ASSERT_EQ(port.Read(buffer, sizeof buffer), 2);
    EXPECT_EQ(std::string(buffer, 2), "yo");
}

TEST(ClosedPort, RefusesEveryOperationQuietly) {
    SerialPort port;
    EXPECT_FALSE(port.IsOpen());
    // With no descriptor the answer is Failed, not Gone, so a port that was never opened is not
    // taken for a lost device.
    EXPECT_EQ(port.Apply(k9600), PortResult::Failed);
    EXPECT_EQ(port.Write("x", 1, 9600), PortResult::Failed);
    EXPECT_EQ(port.QueuedInput(), -1);
    char buffer[4];
    EXPECT_EQ(port.Read(buffer, sizeof buffer), 0);
    port.Discard();
    port.Close();
    EXPECT_FALSE(port.IsOpen());
}

// Where a row makes its path: a temporary folder, and a device with a holder of its
// exclusive flag for the rows that need a terminal.
class PathPlace {
  public:
    QString Path() const { return folder.Path(); }
    std::string File(const std::string& name) const { return folder.File(name); }
    // A terminal in the folder, kept until the row ends.
    std::string Device() {
        device.emplace(folder.File("ttyFAKE0"));
        return device->Path();
    }
    // The node of such a terminal, open to everyone (the folder is not), but taken by
    // another descriptor with the exclusive flag alone.
    std::string DeviceHeldExclusively() {
        const std::string path = std::filesystem::read_symlink(Device()).string();
        ::chmod(path.c_str(), 0666);
        holder.Reset(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK));
        // ASSERT macros need a function returning void, so a failed setup is thrown instead, and
        // GoogleTest reports it as a failed test.
        if (!holder.IsOpen() || ::ioctl(holder.Get(), TIOCEXCL) != 0) {
            throw std::runtime_error("cannot hold the device");
        }
        return path;
    }
    // This runs before the members are destroyed, so the holder is still open and can clear the
    // flag; then holder, device and folder go in that order.
    ~PathPlace() {
        if (holder.IsOpen()) {
            ::ioctl(holder.Get(), TIOCNXCL);
        }
    }

  private:
    TempWorkDir folder;
    std::optional<FakeDevice> device;
    UniqueFd holder;
};

// The row stores a function rather than a path, as rows are built before the tests run, while the
// folder exists only within a test.
struct RefusedPathRow {
    const char* name;
    friend void PrintTo(const RefusedPathRow& row, std::ostream* out) { *out << row.name; }
    // Makes the path in the folder and returns it.
    std::function<std::string(PathPlace&)> make;
    PortResult expected;
    int error = 0;  // the system's error told with it; 0: not checked
    // Opened by a user without root, so the kernel's checks of rights apply.
    bool unprivileged = false;
};

class RefusedPaths : public ::testing::TestWithParam<RefusedPathRow> {
  protected:
    PathPlace place;
};

TEST_P(RefusedPaths, AreNeverOpened) {
    const RefusedPathRow& row = GetParam();
    // The path is made before any switch of user, because filling the folder and changing rights
    // on the device need the rights of their owner.
    const std::string path = row.make(place);
    SerialPort port;
    std::optional<UnprivilegedUser> nobody;
    if (row.unprivileged) {
        nobody.emplace();
        if (!nobody->Problem().empty()) {
            GTEST_SKIP() << "cannot run unprivileged: " << nobody->Problem();
        }
    }
    EXPECT_EQ(port.Open(path), row.expected);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.Descriptor(), -1);
    if (row.error != 0) {
        EXPECT_EQ(port.LastErrno(), row.error) << std::strerror(port.LastErrno());
    }
}

// Rows differ by why the path is refused. A name that leads nowhere is NotFound; something that
// exists but is no usable terminal is NotTerminal, /dev/ptmx and /dev/tty included. The 300-letter
// name exceeds the 255 bytes Linux allows for one name. The NUL row appends five counted
// characters to a real device path, so code that passed it on as a C string would stop at the NUL
// and open the device. The last two rows set unprivileged, since root passes both the file mode
// and the exclusive flag.
INSTANTIATE_TEST_SUITE_P(
    SerialPort, RefusedPaths,
    ::testing::Values(
        RefusedPathRow{"MissingFile", [](PathPlace& f) { return f.File("ttyNONE"); },
                       PortResult::NotFound},
        RefusedPathRow{"MissingFolder", [](PathPlace& f) { return f.File("none/ttyS0"); },
                       PortResult::NotFound},
        RefusedPathRow{"EmptyName", [](PathPlace&) { return std::string(); }, PortResult::NotFound},
        RefusedPathRow{"DanglingLink",
                       [](PathPlace& f) {
                           ::symlink("/dev/pts/does-not-exist", f.File("link").c_str());
                           return f.File("link");
                       },
                       PortResult::NotFound},
        RefusedPathRow{"Folder", [](PathPlace& f) { return f.Path().toStdString(); },
                       PortResult::NotTerminal},
        RefusedPathRow{"NamedPipe",
                       [](PathPlace& f) {
                           ::mkfifo(f.File("pipe").c_str(), 0600);
                           // Opening a pipe for reading or writing alone normally waits for the
                           // other end, so an Open that waits like this would hang on this row.
                           return f.File("pipe");
                       },
                       PortResult::NotTerminal},
        RefusedPathRow{"CharacterDeviceThatIsNoTerminal",
                       [](PathPlace&) { return std::string("/dev/null"); },
                       PortResult::NotTerminal},
        RefusedPathRow{"EndlessSourceOfBytes", [](PathPlace&) { return std::string("/dev/zero"); },
                       PortResult::NotTerminal},
        RefusedPathRow{"Multiplexer", [](PathPlace&) { return std::string("/dev/ptmx"); },
                       PortResult::NotTerminal},
        RefusedPathRow{"AliasOfTheOwnTerminal", [](PathPlace&) { return std::string("/dev/tty"); },
                       PortResult::NotTerminal},
        RefusedPathRow{"LinkLoop",
                       [](PathPlace& f) {
                           ::symlink("second", f.File("first").c_str());
                           ::symlink("first", f.File("second").c_str());
                           return f.File("first");
                       },
                       PortResult::Failed, ELOOP},
        RefusedPathRow{"NameWithALineBreak", [](PathPlace& f) { return f.File("tty\nUSB0"); },
                       PortResult::NotFound},
        RefusedPathRow{"NameWithANulAfterADevice",
                       [](PathPlace& f) { return f.Device() + std::string("\0tail", 5); },
                       PortResult::NotFound, ENOENT},
        RefusedPathRow{"NameLongerThanTheSystemTakes",
                       [](PathPlace& f) { return f.File(std::string(300, 'x')); },
                       PortResult::Failed, ENAMETOOLONG},
        RefusedPathRow{"TerminalTheUserMayNotOpen",
                       [](PathPlace& f) {
                           // Device returns a link inside the private folder. Using the node
                           // behind it makes mode 0600 the reason for EACCES, not the folder,
                           // which another user cannot pass through either.
                           const std::string node =
                               std::filesystem::read_symlink(f.Device()).string();
                           ::chmod(node.c_str(), 0600);
                           return node;
                       },
                       PortResult::Denied, EACCES, true},
        RefusedPathRow{"TerminalInAnotherProgramsExclusiveMode",
                       [](PathPlace& f) { return f.DeviceHeldExclusively(); }, PortResult::Busy,
                       EBUSY, true}),
    [](const ::testing::TestParamInfo<RefusedPathRow>& info) {
        return std::string(info.param.name);
    });

TEST(RegularFile, IsRefusedAndLeftUntouched) {
    TempWorkDir folder;
    const std::string path = folder.File("notes.txt");
    // The length is given because the text holds a NUL: 8 + 2 + 5 + 1 + 1 = 17 bytes, where a
    // plain C string would end after 15.
    const std::string bytes("precious\r\nbytes\0\xff", 17);
    WriteFileBytes(path, bytes);
    // A time in the past, so any write would show however coarse the clock.
    const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    // The times are set after the bytes are written, as writing would renew them; past[1] is the
    // modification time.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), past, 0), 0);

    SerialPort port;
    EXPECT_EQ(port.Open(path), PortResult::NotTerminal);
    EXPECT_FALSE(port.IsOpen());
    // Nothing was left open to write through.
    EXPECT_EQ(port.Apply(k9600), PortResult::Failed);
    EXPECT_EQ(port.Write("x", 1, 9600), PortResult::Failed);

    EXPECT_EQ(ReadFileBytes(path), bytes);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mtim.tv_sec, past[1].tv_sec);
    EXPECT_EQ(info.st_mtim.tv_nsec, 0);
    EXPECT_EQ(info.st_size, static_cast<off_t>(bytes.size()));
}

}  // namespace
