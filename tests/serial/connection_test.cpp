// Connecting, disconnecting, losing and regaining the device, as the user sees it in
// the port bar, with a pseudo-terminal standing in for the device.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/widget_helpers.h"
#include "serial/serial_link.h"
#include "support/device_fixture.h"
#include "support/unprivileged_user.h"

namespace {

// The message of a failed connect: the fixed text, then the reason on a line of its own.
QString OpenFailed(const QString& reason) {
    return QStringLiteral("Что-то не открывается порт.\n") + reason;
}
// Decodes the bytes the way Qt decodes file names, so that a path with letters such as "порт"
// compares equal to the one in a message.
QString Path(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}
// One text for every refused setting: a bad rate, data bits out of range and stop bits that do not
// go with the data bits are not told apart.
const QString kBadSettings = QStringLiteral(
    "Порт не принимает эти настройки линии (скорость, биты данных, стоповые биты, чётность, "
    "управление потоком).");

// The first line of a file, as /proc gives it.
std::string FirstLine(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    // A file that cannot be read leaves the line empty; ParentOf then finds no bracket and gives
    // -1.
    std::getline(file, line);
    return line;
}
// The parent of a process, from the fourth field of /proc/PID/stat.
pid_t ParentOf(pid_t pid) {
    const std::string stat = FirstLine("/proc/" + std::to_string(pid) + "/stat");
    // The process name stands in brackets and may itself hold blanks and brackets, so the fields
    // are counted from the last one. In "42 (a) b) S 7" this leaves " S 7", and the parent is 7.
    const size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) {
        return -1;
    }
    char state = 0;
    int parent = -1;
    // Both the state letter and the number must be read; otherwise the result is -1, which equals
    // no real process id.
    return std::sscanf(stat.c_str() + nameEnd + 1, " %c %d", &state, &parent) == 2 ? parent : -1;
}

// Lime is an open port, red a lost one that nobody retries, yellow a lost one that AutoConnect
// keeps trying. Without a wished connection the box has the window's own colour.
const QColor kLime(0, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);

class Connection : public ProgramWithDevice {
  protected:
    QColor PortColour() const { return Background(form.ComPort); }
    // The messages as readable text, for failures that print them.
    std::string Messages() const {
        return program.env.messages.join(QStringLiteral("\n---\n")).toStdString();
    }

    bool PortControlsEnabled() const {
        return form.ComPort->isEnabled() && form.BaudRate->isEnabled() &&
               form.BTRescan->isEnabled() && form.ComBits->isEnabled() &&
               form.ComStopBits->isEnabled();
    }
    // Not the same as a negated PortControlsEnabled, which would already be true with a single
    // control disabled; here all five must be locked.
    bool PortControlsDisabled() const {
        return !form.ComPort->isEnabled() && !form.BaudRate->isEnabled() &&
               !form.BTRescan->isEnabled() && !form.ComBits->isEnabled() &&
               !form.ComStopBits->isEnabled();
    }
};

TEST_F(Connection, ConnectLocksThePortBarAndDisconnectUnlocksIt) {
    Connect();
    EXPECT_TRUE(form.PortOpen());
    EXPECT_TRUE(form.link->ConnectRequested());
    EXPECT_EQ(form.BTConnect->text(), QStringLiteral("Disconnect"));
    // The button must stay usable while the port bar is locked, since it is now the way to
    // disconnect.
    EXPECT_TRUE(form.BTConnect->isEnabled());
    EXPECT_TRUE(PortControlsDisabled());
    EXPECT_TRUE(form.AutoConnect->isEnabled());
    EXPECT_TRUE(form.SendAsReconn->isEnabled());
    EXPECT_EQ(PortColour(), kLime);
    EXPECT_TRUE(program.env.messages.isEmpty());

    form.BTConnectClick();
    EXPECT_FALSE(form.PortOpen());
    EXPECT_FALSE(form.link->ConnectRequested());
    EXPECT_EQ(form.BTConnect->text(), QStringLiteral("Connect"));
    EXPECT_TRUE(PortControlsEnabled());
    EXPECT_EQ(PortColour(), WindowColour());
    // The port is really released: another open of the device succeeds.
    SerialPort other;
    EXPECT_EQ(other.Open(device.Path()), PortResult::Ok);
}

TEST_F(Connection, UnpluggedDeviceTurnsRedAndStaysWantedUntilDisconnect) {
    Connect();
    device.Unplug();
    // The once-a-second check notices it within a second or so.
    EXPECT_TRUE(QTest::qWaitFor([&] { return PortColour() == kRed; }, 10000));
    EXPECT_FALSE(form.PortOpen());
    // Two separate states: PortOpen tells whether the device is there, ConnectRequested whether
    // the user wants it. A loss clears the first and keeps the second, which is why the button
    // still says Disconnect and the port bar stays locked.
    EXPECT_TRUE(form.link->ConnectRequested());
    EXPECT_EQ(form.BTConnect->text(), QStringLiteral("Disconnect"));
    EXPECT_TRUE(PortControlsDisabled());

    form.CheckConnectTimer();  // a lost link stays red
    EXPECT_EQ(PortColour(), kRed);

    // With the port gone but still wanted, a click withdraws the wish; it does not try to open the
    // port, so no message appears.
    form.BTConnectClick();
    EXPECT_EQ(form.BTConnect->text(), QStringLiteral("Connect"));
    EXPECT_EQ(PortColour(), WindowColour());
    EXPECT_TRUE(PortControlsEnabled());
    EXPECT_TRUE(program.env.messages.isEmpty());
}

TEST_F(Connection, AutoConnectRetriesYellowAndReopensLimeBehindTheSameLink) {
    form.AutoConnect->setChecked(true);
    Connect();
    device.Unplug();
    // Called directly, so the check happens now and the test need not wait for the timer. The
    // first call notices the loss and the next one is a retry that fails; both must leave the box
    // yellow.
    form.CheckConnectTimer();
    EXPECT_FALSE(form.PortOpen());
    EXPECT_EQ(PortColour(), kYellow);
    form.CheckConnectTimer();
    EXPECT_EQ(PortColour(), kYellow);
    // Failed retries must not start the settling time; it belongs to a port that has opened.
    EXPECT_FALSE(form.link->SettleTimer()->isActive());

    device.PlugBack();
    form.CheckConnectTimer();
    EXPECT_TRUE(form.PortOpen());
    EXPECT_EQ(PortColour(), kLime);
    EXPECT_TRUE(form.link->SettleTimer()->isActive());  // the device's settling time
    EXPECT_EQ(form.BTConnect->text(), QStringLiteral("Disconnect"));
    EXPECT_TRUE(PortControlsDisabled());
    EXPECT_TRUE(program.env.messages.isEmpty());

    // The reopened port talks to the new device.
    form.PortWrite("hi", 2);
    ASSERT_TRUE(device.WaitForWritten(2));
    EXPECT_EQ(device.Written(), "hi");
}

// Something else than the device takes the port's name while it is away.
struct StandInRow {
    const char* name;
    std::function<void(const std::string&)> make;  // makes it at the path
    bool regularFile;                              // its bytes are checked
};

// Connection already brings the GoogleTest base class, so the row comes in through
// WithParamInterface.
class SomethingElseBack : public Connection, public ::testing::WithParamInterface<StandInRow> {};

TEST_P(SomethingElseBack, IsNeverOpenedAndTheDeviceItselfIsAwaited) {
    form.AutoConnect->setChecked(true);
    Connect();
    device.Unplug();
    // Unplugging leaves the name in place; it has to go before something else can be made there.
    ASSERT_EQ(::unlink(device.Path().c_str()), 0);
    // A failed ASSERT inside make leaves just that function: the failure is recorded, but the test
    // goes on from here.
    GetParam().make(device.Path());
    // Three rounds, because a refusal must hold on every later retry as well as on the first.
    for (int tick = 0; tick < 3; ++tick) {
        form.CheckConnectTimer();
        ASSERT_FALSE(form.PortOpen());
        EXPECT_EQ(PortColour(), kYellow);
        // Touched meanwhile (the name itself, not what a link leads to).
        ASSERT_EQ(::utimensat(AT_FDCWD, device.Path().c_str(), nullptr, AT_SYMLINK_NOFOLLOW), 0);
        QTest::qWait(0);  // a return the watch reports is looked at, and refused again
    }
    EXPECT_FALSE(form.PortOpen());
    // The reason for the refusal is kept on the link, while the list of messages stays empty:
    // retries must not bother the user with a dialog.
    EXPECT_EQ(form.link->ReopenFailure(),
              Path(device.Path()) + QStringLiteral(" — не последовательный порт."));
    // Shows that nothing was written to the file while it stood under the port's name.
    if (GetParam().regularFile) {
        EXPECT_EQ(ReadFileBytes(device.Path()), "keep me\n");
    }
    EXPECT_TRUE(program.env.messages.isEmpty()) << Messages();

    // The device itself behind the name again: the watch brings it back.
    ASSERT_EQ(::unlink(device.Path().c_str()), 0);
    device.PlugBack();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.PortOpen(); }, 10000));
    EXPECT_EQ(PortColour(), kLime);
    form.PortWrite("hi", 2);
    ASSERT_TRUE(device.WaitForWritten(2));
    EXPECT_EQ(device.Written(), "hi");
}

// The three kinds fail for different reasons. A regular file and a pipe are no character devices
// at all; /dev/null is one, reached through a link, so a check of the file type alone would let it
// pass as a port.
INSTANTIATE_TEST_SUITE_P(
    PortBar, SomethingElseBack,
    ::testing::Values(
        StandInRow{"RegularFile",
                   [](const std::string& path) { WriteFileBytes(path, "keep me\n"); }, true},
        StandInRow{"NamedPipe",
                   [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
                   false},
        StandInRow{
            "LinkToTheNullDevice",
            [](const std::string& path) { ASSERT_EQ(::symlink("/dev/null", path.c_str()), 0); },
            false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Connection, LineChoicesMadeAsTheDeviceGoesAreThoseOfItsReopen) {
    form.AutoConnect->setChecked(true);
    Connect();
    device.Unplug();
    // Chosen before the loss is noticed: the modem lines go to a device that is gone.
    form.SetLineOptions(LineOptions{OddParity, FlowControl::XonXoff, true, true});
    // Waits for both signs of the loss, the closed port and the yellow box, before the device
    // returns; otherwise it could be back before the loss was noticed, and no reopen would be
    // tested.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !form.PortOpen() && PortColour() == kYellow; }, 10000));
    device.PlugBack();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.PortOpen(); }, 10000));
    // Read from the device's side after the reopen. Odd parity must show as PARODD without CMSPAR,
    // since the two bits together would ask for mark parity.
    const termios line = device.Termios();
    // A pseudo-terminal drops the parity bit itself and keeps the kind of parity.
    EXPECT_EQ(line.c_cflag & (PARODD | CMSPAR), static_cast<tcflag_t>(PARODD));
    // Both bits are wanted, as XON/XOFF is chosen for both directions.
    EXPECT_EQ(line.c_iflag & (IXON | IXOFF), static_cast<tcflag_t>(IXON | IXOFF));
    EXPECT_EQ(form.link->Settings().parity, OddParity);
    EXPECT_TRUE(program.env.messages.isEmpty()) << Messages();
}

TEST_F(Connection, AutoConnectWithoutAWishedConnectionPaintsTheNormalColour) {
    form.AutoConnect->setChecked(true);
    // Stands for a colour left over from earlier; a single check must paint it over even though
    // nothing is connected.
    SetBackground(form.ComPort, kRed);
    form.CheckConnectTimer();
    EXPECT_EQ(PortColour(), WindowColour());
    EXPECT_FALSE(form.PortOpen());  // ticking AutoConnect never opens the port by itself
}

TEST_F(Connection, PortHeldByAnotherProgramIsReportedWithItsHolderAndNothingLocks) {
    device.HoldByOtherProcess();
    TryConnect();
    ASSERT_EQ(program.env.messages.size(), 1) << Messages();
    // The holder is the child the fake device started: its name is this program's, its
    // process id is told, and this process itself (which keeps the device open for the
    // test) is not.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral(" (\\S+) \\(PID (\\d+)\\)\\.$"))
            .match(program.env.messages[0]);
    // Without a match the captures are empty and the id would read as 0, so the test stops here.
    ASSERT_TRUE(match.hasMatch()) << Messages();
    const pid_t holder = match.captured(2).toInt();
    EXPECT_NE(holder, ::getpid());
    // Tells the holder by its parent, because its id is different on every run.
    EXPECT_EQ(ParentOf(holder), ::getpid());
    // The kernel cuts this name to 15 characters, so it is compared with the name /proc gives for
    // this process and not with the program's file name.
    EXPECT_EQ(match.captured(1).toStdString(), FirstLine("/proc/self/comm"));
    // Built anew from the captured name and id, so the whole message can be compared although both
    // vary.
    EXPECT_EQ(program.env.messages[0],
              OpenFailed(QStringLiteral("Порт %1 занят другой программой: %2 (PID %3).")
                             .arg(Path(device.Path()), match.captured(1))
                             .arg(holder)));
    EXPECT_FALSE(form.PortOpen());
    // Unlike a loss after a good connect, a failed first connect leaves no wish behind, and the
    // port bar is free for another choice.
    EXPECT_FALSE(form.link->ConnectRequested());
    EXPECT_EQ(form.BTConnect->text(), QStringLiteral("Connect"));
    EXPECT_TRUE(form.BTConnect->isEnabled());
    EXPECT_TRUE(PortControlsEnabled());
}

TEST_F(Connection, MissingDeviceIsReportedAsMissing) {
    // Nothing creates this name in the test's own folder, so the path is sure to be missing.
    const std::string path = program.folder.File("ttyNONE");
    program.ConnectTo(path);
    EXPECT_EQ(program.env.messages,
              QStringList{OpenFailed(QStringLiteral("Устройства %1 нет: проверьте, подключено ли "
                                                    "оно и верно ли указано имя порта.")
                                         .arg(Path(path)))})
        << Messages();
    EXPECT_FALSE(form.PortOpen());
}

TEST_F(Connection, PortWithoutAccessTellsWhichGroupGrantsItAndHow) {
    // The device node itself, readable and writable by its owner alone.
    const std::string node = std::filesystem::read_symlink(device.Path()).string();
    // Mode 0 shuts out even the owner, so the open also fails for a plain user who owns the node.
    // Root would still get in, which is why the rest runs as an unprivileged user.
    ASSERT_EQ(::chmod(node.c_str(), 0), 0);
    std::string user;
    {
        const UnprivilegedUser unprivileged;
        // Where the user cannot be changed the refusal cannot be brought about, so the test is
        // skipped instead of failed.
        if (!unprivileged.Problem().empty()) {
            GTEST_SKIP() << "cannot run unprivileged: " << unprivileged.Problem();
        }
        // Asked inside the block, while the effective user is still the unprivileged one: that is
        // the name the advice in the message must give.
        if (const passwd* entry = ::getpwuid(::geteuid())) {
            user = entry->pw_name;  // nobody, where the tests run as root
        }
        // Has to stay inside the block too, as the system checks access against the effective user
        // at the moment of opening. The node is used directly, so the message names it and not the
        // link.
        program.ConnectTo(node);
    }
    EXPECT_FALSE(form.PortOpen());
    EXPECT_EQ(program.env.messages,
              QStringList{OpenFailed(QStringLiteral("Нет доступа к %1. Порт открывают члены "
                                                    "группы dialout: добавьте себя в неё "
                                                    "командой «sudo usermod -a -G dialout %2» и "
                                                    "войдите в систему заново.")
                                         .arg(Path(node), QString::fromStdString(user)))})
        << Messages();
}

TEST_F(Connection, PortNamedInCyrillicConnectsAndTalks) {
    // A second device with a name of its own, because the fixture's device has a different path.
    FakeDevice cyrillic(program.folder.File("порт"));
    program.ConnectTo(cyrillic.Path());
    ASSERT_TRUE(form.PortOpen()) << Messages();
    EXPECT_EQ(PortColour(), kLime);
    form.PortWrite("hi", 2);
    ASSERT_TRUE(cyrillic.WaitForWritten(2));
    EXPECT_EQ(cyrillic.Written(), "hi");
}

TEST_F(Connection, FailedOpenKeepsTheSettingsOfTheLastGoodOne) {
    form.BaudRate->setEditText(QStringLiteral("9600"));
    form.ComStopBits->setEditText(QStringLiteral("2"));
    Connect();
    form.BTConnectClick();
    const LineSettings good = form.link->Settings();
    // Taken after the disconnect, so it also shows that closing the port keeps the settings.
    EXPECT_EQ(good, (LineSettings{9600, 8, 0, TwoStopBits}));

    device.HoldByOtherProcess();
    form.BaudRate->setEditText(QStringLiteral("1200"));
    form.ComStopBits->setEditText(QStringLiteral("1"));
    // This attempt differs from the good one in rate and stop bits, so either leaking into the
    // kept settings would be seen in the comparison below.
    TryConnect();
    ASSERT_FALSE(form.PortOpen());
    EXPECT_EQ(form.link->Settings(), good);
    // With no stop-bit item chosen, the stop bits of the last good open carry over, not
    // those of the failed one.
    device.ReleaseOtherProcess();
    // Matches none of the choices. The rate still comes from its own box, so the result mixes 1200
    // from the screen with two stop bits from the last good open.
    form.ComStopBits->setEditText(QStringLiteral("x"));
    Connect();
    EXPECT_EQ(form.link->Settings(), (LineSettings{1200, 8, 0, TwoStopBits}));
    EXPECT_NE(device.Termios().c_cflag & CSTOPB, 0u);
}

TEST_F(Connection, AutoConnectRetriesABusyPortQuietlyUntilItIsFree) {
    form.AutoConnect->setChecked(true);
    Connect();
    device.Unplug();
    form.CheckConnectTimer();
    // The order matters: the device is back but taken before the next check runs, so that check
    // meets a busy port and not a missing or a free one.
    device.PlugBack();
    device.HoldByOtherProcess();  // another program probes the device as it comes back
    form.CheckConnectTimer();
    EXPECT_FALSE(form.PortOpen());
    EXPECT_EQ(PortColour(), kYellow);
    device.ReleaseOtherProcess();
    form.CheckConnectTimer();
    EXPECT_TRUE(form.PortOpen());
    EXPECT_EQ(PortColour(), kLime);
    // A click on Connect with the same busy port gives a message; the automatic retry must stay
    // silent.
    EXPECT_TRUE(program.env.messages.isEmpty()) << Messages();
}

TEST_F(Connection, ConnectButtonStaysDisabledWhileItsMessageIsOpen) {
    device.HoldByOtherProcess();
    // Starts as true, so the test also fails if the callback below is never run.
    bool enabledDuringMessage = true;
    program.env.whileModal = [&] { enabledDuringMessage = form.BTConnect->isEnabled(); };
    TryConnect();
    ASSERT_EQ(program.env.messages.size(), 1);
    EXPECT_FALSE(enabledDuringMessage);
    EXPECT_TRUE(form.BTConnect->isEnabled());
}

TEST_F(Connection, EmptyPortNameGivesExactlyOneMessage) {
    program.ConnectTo("");
    // The list is compared whole: the text stands without the usual first line of a failed open,
    // and a second message would be noticed.
    EXPECT_EQ(program.env.messages, QStringList{QStringLiteral("Выбери порт!")});
    EXPECT_FALSE(form.PortOpen());
    EXPECT_TRUE(form.BTConnect->isEnabled());
}

TEST_F(Connection, RegularFileIsRefusedAndLeftUntouched) {
    const std::string path = program.folder.File("notes.txt");
    WriteFileBytes(path, "keep me\n");
    struct stat before {};
    // The time of the last change is kept as well as the bytes, since writing the same content
    // again would leave the bytes equal.
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    program.ConnectTo(path);
    EXPECT_EQ(program.env.messages,
              QStringList{OpenFailed(Path(path) + QStringLiteral(" — не последовательный порт."))})
        << Messages();
    EXPECT_FALSE(form.PortOpen());
    EXPECT_EQ(ReadFileBytes(path), "keep me\n");
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    // Seconds alone would miss a change made within the same second.
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

struct LineRow {
    const char* what;
    QString baud;  // typed into BaudRate
    QString bits;
    QString stopBits;
    bool opens;
    // In rows that must be refused this and the two fields after it are fillers; the test returns
    // before it compares them.
    uint32_t expectedBaud;
    uint8_t expectedDataBits;
    bool expectedTwoStop;

    friend void PrintTo(const LineRow& row, std::ostream* out) { *out << row.what; }
};

class LineSettingsReachTheDevice : public Connection,
                                   public ::testing::WithParamInterface<LineRow> {};

TEST_P(LineSettingsReachTheDevice, AsChosenInThePortBar) {
    const LineRow& row = GetParam();
    form.BaudRate->setEditText(row.baud);
    form.ComBits->setEditText(row.bits);
    form.ComStopBits->setEditText(row.stopBits);
    TryConnect();
    // Stops on the wrong outcome, because the two branches below check quite different things.
    ASSERT_EQ(form.PortOpen(), row.opens);
    EXPECT_TRUE(form.BTConnect->isEnabled());
    if (!row.opens) {
        // GoogleTest makes a new fixture for each row, so no port was opened before this one and
        // the settings compared below are still the defaults.
        EXPECT_EQ(program.env.messages, QStringList{OpenFailed(kBadSettings)}) << Messages();
        EXPECT_TRUE(PortControlsEnabled());
        // A refused line leaves the settings of the last good open as they were.
        EXPECT_EQ(form.link->Settings(), LineSettings{});
        return;
    }
    const termios line = device.Termios();
    // Compared as a plain number: 250000, for one, has no speed constant in termios, so such rates
    // could not be checked through the usual flags.
    EXPECT_EQ(device.BaudRate(), row.expectedBaud);
    // A pseudo-terminal always reports 8 data bits, whatever it was given; the size the
    // program asked for is checked on the settings it applied.
    EXPECT_EQ(form.link->Settings().byteSize, row.expectedDataBits);
    // Termios has one flag for more than one stop bit, so 1,5 with five data bits is expected to
    // set it just as 2 does.
    EXPECT_EQ((line.c_cflag & CSTOPB) != 0, row.expectedTwoStop);
    EXPECT_EQ(line.c_cflag & PARENB, 0u);
}

// The refused rows cover a rate that is a word, zero or empty, nine data bits, and one and a half
// stop bits with eight data bits; the same 1,5 is accepted with five. The accepted rates reach
// from 1 to 2147483647, the largest signed 32-bit number.
INSTANTIATE_TEST_SUITE_P(
    PortBar, LineSettingsReachTheDevice,
    ::testing::Values(
        LineRow{"OneStopBit", "9600", "8", "1", true, 9600, 8, false},
        LineRow{"TwoStopBits", "9600", "8", "2", true, 9600, 8, true},
        LineRow{"OneAndHalfWithFiveBits", "1200", "5", "1,5", true, 1200, 5, true},
        LineRow{"OneAndHalfWithEightBitsRefused", "1200", "8", "1,5", false, 0, 0, false},
        LineRow{"TypedRate250000", "250000", "8", "1", true, 250000, 8, false},
        LineRow{"TypedRate3000000", "3000000", "7", "1", true, 3000000, 7, false},
        LineRow{"RateThatIsNoNumber", "fast", "8", "1", false, 0, 0, false},
        LineRow{"RateZero", "0", "8", "1", false, 0, 0, false},
        LineRow{"EmptyRate", "", "8", "1", false, 0, 0, false},
        LineRow{"LowestRate", "1", "8", "1", true, 1, 8, false},
        LineRow{"LargestSignedRate", "2147483647", "8", "1", true, 2147483647u, 8, false},
        LineRow{"DataBitsOutOfRange", "9600", "9", "1", false, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.what); });

class PortList : public ::testing::Test {
  protected:
    ProgramUnderTest program;
    // Refers into the member above, which therefore has to be declared first.
    TForm1& form = program.form;

    QStringList Items() const {
        QStringList items;
        for (int i = 0; i < form.ComPort->count(); ++i) {
            items << form.ComPort->itemText(i);
        }
        return items;
    }
    void AddTtyDevice(const QString& name) {
        // The device entry inside the folder is what makes a name count as a port; ttyNoDevice
        // further down lacks it and must not be listed.
        QDir(program.folder.Path()).mkpath("sys/" + name + "/device");
    }
};

TEST_F(PortList, StartUpScanIsSilent) {
    // There are no ports here either, the same state in which the button warns; building the form
    // must scan without a message.
    EXPECT_TRUE(program.env.messages.isEmpty());
}

TEST_F(PortList, RescanWithNoPortsWarnsAndOffersComNames) {
    form.BTRescanClick();
    EXPECT_EQ(program.env.messages,
              QStringList({":-(",
                           "Последовательные порты не найдены. В Linux они появляются в /dev: "
                           "ttyS* — порты на плате, ttyUSB* — адаптеры USB, ttyACM* — платы и "
                           "модемы с USB; система перечисляет их в /sys/class/tty. Подключите "
                           "устройство и нажмите ReScan или введите имя порта вручную."}));
    EXPECT_EQ(Items(), QStringList({"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8",
                                    "COM9"}));
    // The COM names are merely offered: none is selected, so the user has to choose before
    // connecting.
    EXPECT_EQ(form.ComPort->currentText(), QString());
}

TEST_F(PortList, RescanListsExactlyTheSystemPortsAndSelectsTheFirst) {
    AddTtyDevice("ttyUSB10");
    AddTtyDevice("ttyUSB2");
    AddTtyDevice("ttyACM0");
    form.BTRescanClick();
    form.BTRescanClick();  // a second scan keeps no old item
    EXPECT_TRUE(program.env.messages.isEmpty());
    // Numbers in the names are ordered by value. Plain text order would put ttyUSB10 before
    // ttyUSB2, and the order in which the folders were made plays no part.
    EXPECT_EQ(Items(), QStringList({"/dev/ttyACM0", "/dev/ttyUSB2", "/dev/ttyUSB10"}));
    EXPECT_EQ(form.ComPort->currentText(), QStringLiteral("/dev/ttyACM0"));
}

TEST_F(PortList, RescanOfACrowdedTreeWithOddNamesListsEveryPort) {
    constexpr int kEntries = 2000;
    // First in the expected order although its folder is made last, as a blank sorts before the
    // letters of the other names.
    QStringList expected{QStringLiteral("/dev/tty with blanks")};
    for (int n = 0; n < kEntries; ++n) {
        AddTtyDevice(QStringLiteral("ttyUSB%1").arg(n));
        expected << QStringLiteral("/dev/ttyUSB%1").arg(n);
    }
    AddTtyDevice(QStringLiteral("tty with blanks"));
    // Made without a device entry, so the exact comparison below fails if the scan lists it.
    QDir(program.folder.Path()).mkpath(QStringLiteral("sys/ttyNoDevice"));
    form.BTRescanClick();
    EXPECT_TRUE(program.env.messages.isEmpty());
    EXPECT_EQ(Items(), expected);
    EXPECT_EQ(form.ComPort->currentText(), expected.front());
    // The name with blanks is a path like any other: it is opened as it stands.
    form.BTConnectClick();
    // The selected name has no node under /dev, so one message comes. Its end must show the path
    // with both blanks intact; a name cut at the first blank would give another text.
    ASSERT_EQ(program.env.messages.size(), 1);
    EXPECT_TRUE(program.env.messages.front().endsWith(
        QStringLiteral("Устройства /dev/tty with blanks нет: проверьте, подключено ли оно и "
                       "верно ли указано имя порта.")))
        << program.env.messages.front().toStdString();
}

}  // namespace
