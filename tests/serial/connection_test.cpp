// Connecting, disconnecting, losing and regaining the device, as the user sees it in
// the port bar, with a pseudo-terminal standing in for the device.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <termios.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include "platform/widget_helpers.h"
#include "support/device_fixture.h"

namespace {

const QString kOpenFailed =
    QStringLiteral("Что-то не открывается порт. Программа может работать только с COM1..COM9.");
const QColor kLime(0, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);

class Connection : public ProgramWithDevice {
  protected:
    QColor PortColour() const { return Background(form.ComPort); }

    bool PortControlsEnabled() const {
        return form.ComPort->isEnabled() && form.BaudRate->isEnabled() &&
               form.BTRescan->isEnabled() && form.ComBits->isEnabled() &&
               form.ComStopBits->isEnabled();
    }
    bool PortControlsDisabled() const {
        return !form.ComPort->isEnabled() && !form.BaudRate->isEnabled() &&
               !form.BTRescan->isEnabled() && !form.ComBits->isEnabled() &&
               !form.ComStopBits->isEnabled();
    }
};

TEST_F(Connection, ConnectLocksThePortBarAndDisconnectUnlocksIt) {
    Connect();
    EXPECT_TRUE(form.state.PortOpen());
    EXPECT_EQ(form.state.connectRequested, 1);
    EXPECT_EQ(form.BTConnect->text(), QStringLiteral("Disconnect"));
    EXPECT_TRUE(form.BTConnect->isEnabled());
    EXPECT_TRUE(PortControlsDisabled());
    EXPECT_TRUE(form.AutoConnect->isEnabled());
    EXPECT_TRUE(form.SendAsReconn->isEnabled());
    EXPECT_EQ(PortColour(), kLime);
    EXPECT_TRUE(program.env.messages.isEmpty());

    form.BTConnectClick();
    EXPECT_FALSE(form.state.PortOpen());
    EXPECT_EQ(form.state.connectRequested, 0);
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
    EXPECT_FALSE(form.state.PortOpen());
    EXPECT_EQ(form.state.connectRequested, 1);
    EXPECT_EQ(form.BTConnect->text(), QStringLiteral("Disconnect"));
    EXPECT_TRUE(PortControlsDisabled());

    form.CheckConnectTimer();  // a lost link stays red
    EXPECT_EQ(PortColour(), kRed);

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
    form.CheckConnectTimer();
    EXPECT_FALSE(form.state.PortOpen());
    EXPECT_EQ(PortColour(), kYellow);
    form.CheckConnectTimer();
    EXPECT_EQ(PortColour(), kYellow);
    EXPECT_TRUE(program.env.waits.empty() || program.env.waits.back() != 2000);

    device.PlugBack();
    form.CheckConnectTimer();
    EXPECT_TRUE(form.state.PortOpen());
    EXPECT_EQ(PortColour(), kLime);
    ASSERT_FALSE(program.env.waits.empty());
    EXPECT_EQ(program.env.waits.back(), 2000);
    EXPECT_EQ(form.BTConnect->text(), QStringLiteral("Disconnect"));
    EXPECT_TRUE(PortControlsDisabled());
    EXPECT_TRUE(program.env.messages.isEmpty());

    // The reopened port talks to the new device.
    form.PortWrite("hi", 2);
    ASSERT_TRUE(device.WaitForWritten(2));
    EXPECT_EQ(device.Written(), "hi");
}

TEST_F(Connection, AutoConnectWithoutAWishedConnectionPaintsTheNormalColour) {
    form.AutoConnect->setChecked(true);
    SetBackground(form.ComPort, kRed);
    form.CheckConnectTimer();
    EXPECT_EQ(PortColour(), WindowColour());
    EXPECT_FALSE(form.state.PortOpen());  // ticking AutoConnect never opens the port by itself
}

TEST_F(Connection, PortHeldByAnotherProgramIsReportedAndNothingLocks) {
    device.HoldByOtherProcess();
    TryConnect();
    EXPECT_EQ(program.env.messages, QStringList{kOpenFailed});
    EXPECT_FALSE(form.state.PortOpen());
    EXPECT_EQ(form.state.connectRequested, 0);
    EXPECT_EQ(form.BTConnect->text(), QStringLiteral("Connect"));
    EXPECT_TRUE(form.BTConnect->isEnabled());
    EXPECT_TRUE(PortControlsEnabled());
}

TEST_F(Connection, ConnectButtonStaysDisabledWhileItsMessageIsOpen) {
    device.HoldByOtherProcess();
    bool enabledDuringMessage = true;
    program.env.whileModal = [&] { enabledDuringMessage = form.BTConnect->isEnabled(); };
    TryConnect();
    ASSERT_EQ(program.env.messages.size(), 1);
    EXPECT_FALSE(enabledDuringMessage);
    EXPECT_TRUE(form.BTConnect->isEnabled());
}

TEST_F(Connection, EmptyPortNameGivesExactlyOneMessage) {
    program.ConnectTo("");
    EXPECT_EQ(program.env.messages, QStringList{QStringLiteral("Выбери порт!")});
    EXPECT_FALSE(form.state.PortOpen());
    EXPECT_TRUE(form.BTConnect->isEnabled());
}

TEST_F(Connection, RegularFileIsRefusedAndLeftUntouched) {
    const std::string path = program.folder.File("notes.txt");
    WriteFileBytes(path, "keep me\n");
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    program.ConnectTo(path);
    EXPECT_EQ(program.env.messages, QStringList{kOpenFailed});
    EXPECT_FALSE(form.state.PortOpen());
    EXPECT_EQ(ReadFileBytes(path), "keep me\n");
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

struct LineRow {
    const char* what;
    QString baud;  // typed into BaudRate
    QString bits;
    QString stopBits;
    bool opens;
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
    ASSERT_EQ(form.state.PortOpen(), row.opens);
    EXPECT_TRUE(form.BTConnect->isEnabled());
    if (!row.opens) {
        EXPECT_EQ(program.env.messages, QStringList{kOpenFailed});
        EXPECT_TRUE(PortControlsEnabled());
        return;
    }
    const termios line = device.Termios();
    EXPECT_EQ(device.BaudRate(), row.expectedBaud);
    // A pseudo-terminal always reports 8 data bits, whatever it was given; the size the
    // program asked for is checked on the settings it applied.
    EXPECT_EQ(form.state.lineSettings.byteSize, row.expectedDataBits);
    EXPECT_EQ((line.c_cflag & CSTOPB) != 0, row.expectedTwoStop);
    EXPECT_EQ(line.c_cflag & PARENB, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    PortBar, LineSettingsReachTheDevice,
    ::testing::Values(LineRow{"OneStopBit", "9600", "8", "1", true, 9600, 8, false},
                      LineRow{"TwoStopBits", "9600", "8", "2", true, 9600, 8, true},
                      LineRow{"OneAndHalfWithFiveBits", "1200", "5", "1,5", true, 1200, 5, true},
                      LineRow{"OneAndHalfWithEightBitsRefused", "1200", "8", "1,5", false, 0, 0,
                              false},
                      LineRow{"TypedRate250000", "250000", "8", "1", true, 250000, 8, false},
                      LineRow{"TypedRate3000000", "3000000", "7", "1", true, 3000000, 7, false},
                      LineRow{"RateThatIsNoNumber", "fast", "8", "1", false, 0, 0, false},
                      LineRow{"DataBitsOutOfRange", "9600", "9", "1", false, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.what); });

class PortList : public ::testing::Test {
  protected:
    ProgramUnderTest program;
    TForm1& form = program.form;

    QStringList Items() const {
        QStringList items;
        for (int i = 0; i < form.ComPort->count(); ++i) {
            items << form.ComPort->itemText(i);
        }
        return items;
    }
    void AddTtyDevice(const QString& name) {
        QDir(program.folder.Path()).mkpath("sys/" + name + "/device");
    }
};

TEST_F(PortList, StartUpScanIsSilent) {
    EXPECT_TRUE(program.env.messages.isEmpty());
}

TEST_F(PortList, RescanWithNoPortsWarnsAndOffersComNames) {
    form.BTRescanClick();
    EXPECT_EQ(program.env.messages,
              QStringList({":-(",
                           "Запустите программу от имени администратора или выберите порт "
                           "вручную"}));
    EXPECT_EQ(Items(), QStringList({"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8",
                                    "COM9"}));
    EXPECT_EQ(form.ComPort->currentText(), QString());
}

TEST_F(PortList, RescanListsExactlyTheSystemPortsAndSelectsTheFirst) {
    AddTtyDevice("ttyUSB10");
    AddTtyDevice("ttyUSB2");
    AddTtyDevice("ttyACM0");
    form.BTRescanClick();
    form.BTRescanClick();  // a second scan keeps no old item
    EXPECT_TRUE(program.env.messages.isEmpty());
    EXPECT_EQ(Items(), QStringList({"/dev/ttyACM0", "/dev/ttyUSB2", "/dev/ttyUSB10"}));
    EXPECT_EQ(form.ComPort->currentText(), QStringLiteral("/dev/ttyACM0"));
}

}  // namespace
