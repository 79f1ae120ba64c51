// The port bar with real adapters' ways: the port list with what each port is, the
// reopen of the same adapter under a new number, the line choices of the context menu,
// and the latency warning, on a fake sysfs and by-id tree with pseudo-terminals as the
// devices.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <optional>
#include <vector>

#include "app/accessible_names.h"
#include "fake_port_tree.h"
#include "platform/widget_helpers.h"
#include "serial/latency.h"
#include "serial/port_list_view.h"
#include "serial/port_messages.h"
#include "serial/port_tooltip.h"
#include "serial/serial_link.h"
#include "support/fake_device.h"
#include "support/window_fixture.h"

namespace {

const char kFtdiA[] = "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
const char kFtdiB[] = "usb-FTDI_FT232R_USB_UART_A907QX2C-if00-port0";
const QColor kLime(0, 255, 0);
const QColor kYellow(255, 255, 0);

QString Text(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

class PortBar : public ::testing::Test {
  protected:
    PortBar() {
        form.link->Tree().dev = fake.tree.dev;
        form.link->Tree().byId = fake.tree.byId;
        fake.AddUsbDevice({"usb1/1-1", "0403", "6001", "FTDI", "FT232R USB UART", "A50285BI"});
        fake.AddUsbDevice({"usb1/1-2", "0403", "6001", "FTDI", "FT232R USB UART", "A907QX2C"});
    }

    // A pseudo-terminal behind dev/name that sysfs shows as a port of the USB device at
    // busPath.
    void Plug(std::optional<FakeDevice>& slot, const std::string& name, const std::string& busPath,
              const std::string& byId) {
        slot.emplace(Dev(name));
        fake.AddUsbPort(name, busPath, "00", FakePortTree::DevNumbersOf(slot->Path()), byId);
    }
    // The adapter is pulled: the node, its sysfs entry and its by-id link go.
    void Pull(std::optional<FakeDevice>& slot, const std::string& name) {
        slot.reset();
        fake.RemovePort(name);
    }
    std::string Dev(const std::string& name) const { return fake.tree.dev + "/" + name; }
    // A rate the program never sets, to tell whether it opened the device since; set as
    // another program would, which leaves it on the line when it closes.
    static void SetMarkRate(const std::string& path) {
        const int other = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(other, 0);
        termios line{};
        ASSERT_EQ(::tcgetattr(other, &line), 0);
        ASSERT_EQ(::cfsetspeed(&line, B4800), 0);
        ASSERT_EQ(::tcsetattr(other, TCSANOW, &line), 0);
        ::close(other);
    }

    // The port bar's context menu as a right click on source opens it.
    QMenu* OpenMenu(QWidget* source) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                source->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(source, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_NE(menu, nullptr);
        return menu;
    }
    // Chooses the menu entry named so, as a click on it does, and closes the menu.
    void Choose(QWidget* source, const char* entry) {
        QMenu* menu = OpenMenu(source);
        ASSERT_NE(menu, nullptr);
        auto* action = menu->findChild<QAction*>(QString::fromLatin1(entry));
        ASSERT_NE(action, nullptr) << entry;
        ASSERT_TRUE(action->isEnabled()) << entry;
        action->trigger();
        menu->close();
    }

    ProgramUnderTest program;
    TForm1& form = program.form;
    FakePortTree fake{program.folder, program.folder.File("sys")};
    std::optional<FakeDevice> first;
    std::optional<FakeDevice> second;
    std::optional<FakeDevice> third;
};

TEST_F(PortBar, ListShowsWhatEachPortIsAndTheFieldHoldsThePath) {
    Plug(first, "ttyUSB2", "usb1/1-1", kFtdiA);
    fake.AddLegacyPort("ttyS0", "4");
    form.BTRescanClick();
    ASSERT_EQ(form.ComPort->count(), 2);
    EXPECT_EQ(form.ComPort->itemText(0), Text(Dev("ttyS0")));
    EXPECT_EQ(form.ComPort->itemData(0, kPortDetailsRole).toString(), QString());
    EXPECT_EQ(form.ComPort->itemText(1), Text(Dev("ttyUSB2")));
    EXPECT_EQ(form.ComPort->itemData(1, kPortDetailsRole).toString(),
              Text("FTDI FT232R USB UART  A50285BI  " + fake.tree.byId + "/" + kFtdiA));
    EXPECT_EQ(form.ComPort->currentText(), Text(Dev("ttyS0")));
    // The lines of the list: the path, then what is known of the port two blanks apart.
    std::vector<QString> lines;
    for (int i = 0; i < form.ComPort->count(); ++i) {
        lines.push_back(PortListLine(form.ComPort->itemText(i),
                                     form.ComPort->itemData(i, kPortDetailsRole).toString()));
    }
    EXPECT_EQ(lines,
              (std::vector<QString>{Text(Dev("ttyS0")),
                                    Text(Dev("ttyUSB2") + "  FTDI FT232R USB UART  A50285BI  " +
                                         fake.tree.byId + "/" + kFtdiA)}));
    // The list opens wide enough for its longest line, wider than the field.
    EXPECT_GT(form.ComPort->view()->minimumWidth(), 300);

    // The tooltip names the full path of the port chosen and what it is.
    form.ComPort->setCurrentIndex(1);
    EXPECT_EQ(
        form.ComPort->toolTip(),
        QStringLiteral("Port\n") + Text(Dev("ttyUSB2")) + "\n" +
            Text("FTDI FT232R USB UART  A50285BI  " + fake.tree.byId + "/" + kFtdiA) +
            QStringLiteral("\nЧётность: нет; управление потоком: нет; DTR: выкл.; RTS: выкл."));
    form.ComPort->setEditText(QString());
    EXPECT_EQ(form.ComPort->toolTip(), QStringLiteral("Port"));
}

TEST_F(PortBar, SameAdapterIsReopenedUnderItsNewNumberAndAnotherNever) {
    Plug(first, "ttyUSB0", "usb1/1-1", kFtdiA);
    form.BTRescanClick();
    ASSERT_EQ(form.ComPort->currentText(), Text(Dev("ttyUSB0")));
    form.AutoConnect->setChecked(true);
    QTest::mouseClick(form.BTConnect, Qt::LeftButton);
    ASSERT_TRUE(form.PortOpen());

    Pull(first, "ttyUSB0");
    form.CheckConnectTimer();
    EXPECT_FALSE(form.PortOpen());
    EXPECT_EQ(Background(form.ComPort), kYellow);

    // Another adapter takes the old number: it is never opened in its place.
    Plug(second, "ttyUSB0", "usb1/1-2", kFtdiB);
    SetMarkRate(second->Path());
    form.CheckConnectTimer();
    EXPECT_FALSE(form.PortOpen());
    EXPECT_EQ(Background(form.ComPort), kYellow);
    EXPECT_EQ(form.ComPort->currentText(), Text(Dev("ttyUSB0")));
    EXPECT_EQ(second->BaudRate(), 4800u);  // an open would have set the port bar's 1200

    // The adapter comes back under a new number: reopened there, and the field says so.
    Plug(third, "ttyUSB1", "usb1/1-1", kFtdiA);
    form.CheckConnectTimer();
    ASSERT_TRUE(form.PortOpen());
    EXPECT_EQ(Background(form.ComPort), kLime);
    EXPECT_EQ(form.ComPort->currentText(), Text(Dev("ttyUSB1")));
    EXPECT_TRUE(program.env.messages.isEmpty());
    form.PortWrite("hi", 2);
    ASSERT_TRUE(third->WaitForWritten(2));
    EXPECT_EQ(third->Written(), "hi");
    EXPECT_EQ(second->Written(), "");
}

TEST_F(PortBar, ReopenOfAnAdapterAwaySaysSoAlsoWhileAnotherHasItsNumber) {
    Plug(first, "ttyUSB0", "usb1/1-1", kFtdiA);
    form.BTRescanClick();
    form.AutoConnect->setChecked(true);
    QTest::mouseClick(form.BTConnect, Qt::LeftButton);
    ASSERT_TRUE(form.PortOpen());
    Pull(first, "ttyUSB0");
    const QString away = AdapterAwayReason(Dev("ttyUSB0"));
    for (const bool otherPlugged : {false, true}) {
        if (otherPlugged) {
            Plug(second, "ttyUSB0", "usb1/1-2", kFtdiB);
        }
        form.CheckConnectTimer();
        EXPECT_FALSE(form.PortOpen());
        EXPECT_TRUE(
            form.ComPort->toolTip().endsWith(QStringLiteral("\n") + ReopenFailureText(away)))
            << form.ComPort->toolTip().toStdString();
        EXPECT_EQ(form.ComPort->accessibleDescription(),
                  LinkDescription(LinkState::Reopening) + QStringLiteral(". ") + away);
    }
}

TEST_F(PortBar, StableNameTypedByTheUserStaysAcrossTheReplug) {
    Plug(first, "ttyUSB0", "usb1/1-1", kFtdiA);
    const std::string stable = fake.tree.byId + "/" + kFtdiA;
    form.AutoConnect->setChecked(true);
    program.ConnectTo(stable);
    ASSERT_TRUE(form.PortOpen());
    Pull(first, "ttyUSB0");
    form.CheckConnectTimer();
    Plug(second, "ttyUSB1", "usb1/1-1", kFtdiA);
    form.CheckConnectTimer();
    ASSERT_TRUE(form.PortOpen());
    EXPECT_EQ(form.ComPort->currentText(), Text(stable));
}

struct MenuRow {
    const char* name;
    friend void PrintTo(const MenuRow& row, std::ostream* out) { *out << row.name; }
    std::vector<const char*> entries;
    // What the device reports. A pseudo-terminal clears PARENB whatever it is given, so
    // even parity shows by its check alone; the other bits stay as the program set them.
    tcflag_t cflagBits;  // PARODD, CMSPAR, CRTSCTS
    tcflag_t iflagBits;  // INPCK, IGNPAR, IXON, IXOFF
};

class PortBarMenuRows : public PortBar, public ::testing::WithParamInterface<MenuRow> {};

TEST_P(PortBarMenuRows, ChoicesReachTheDeviceAtTheNextOpen) {
    Plug(first, "ttyUSB0", "usb1/1-1", kFtdiA);
    form.BTRescanClick();
    for (const char* entry : GetParam().entries) {
        Choose(form.BTConnect, entry);
    }
    QTest::mouseClick(form.BTConnect, Qt::LeftButton);
    ASSERT_TRUE(form.PortOpen());
    const termios line = first->Termios();
    EXPECT_EQ(line.c_cflag & (PARODD | CMSPAR | CRTSCTS), GetParam().cflagBits);
    EXPECT_EQ(line.c_iflag & (INPCK | IGNPAR | IXON | IXOFF), GetParam().iflagBits);
    EXPECT_TRUE(program.env.messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    PortBar, PortBarMenuRows,
    ::testing::Values(MenuRow{"NothingChosenIsThePlainLine", {}, 0, 0},
                      MenuRow{"Even", {"ParityEven"}, 0, INPCK | IGNPAR},
                      MenuRow{"Odd", {"ParityOdd"}, PARODD, INPCK | IGNPAR},
                      MenuRow{"Mark", {"ParityMark"}, PARODD | CMSPAR, INPCK | IGNPAR},
                      MenuRow{"Space", {"ParitySpace"}, CMSPAR, INPCK | IGNPAR},
                      MenuRow{"BackToNone", {"ParityOdd", "ParityNone"}, 0, 0},
                      MenuRow{"RtsCts", {"FlowRtsCts"}, CRTSCTS, 0},
                      MenuRow{"XonXoff", {"FlowXonXoff"}, 0, IXON | IXOFF},
                      MenuRow{"OddWithRtsCtsAndDtr",
                              {"ParityOdd", "FlowRtsCts", "LineDtr"},
                              PARODD | CRTSCTS,
                              INPCK | IGNPAR}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PortBar, MenuWhileOpenChangesTheLinesAtOnceAndTheFramingAtTheNextOpen) {
    Plug(first, "ttyUSB0", "usb1/1-1", kFtdiA);
    form.BTRescanClick();
    QTest::mouseClick(form.BTConnect, Qt::LeftButton);
    ASSERT_TRUE(form.PortOpen());
    // The port field is locked while open; the connect button still offers the menu.
    Choose(form.BTConnect, "LineDtr");
    Choose(form.BTConnect, "LineRts");
    Choose(form.BTConnect, "ParityEven");
    EXPECT_TRUE(form.PortOpen());  // a device without modem lines is no failure
    EXPECT_EQ(first->Termios().c_iflag & INPCK, 0u);
    EXPECT_TRUE(form.ComPort->toolTip().endsWith(
        QStringLiteral("Чётность: чётная (even); управление потоком: нет; DTR: вкл.; RTS: вкл.\n"
                       "Чётность и управление потоком изменятся при следующем подключении.")))
        << form.ComPort->toolTip().toStdString();

    // RTS/CTS drives RTS itself: the RTS entry is then shown on and cannot be chosen.
    Choose(form.BTConnect, "FlowRtsCts");
    QMenu* menu = OpenMenu(form.BTConnect);
    ASSERT_NE(menu, nullptr);
    auto* rts = menu->findChild<QAction*>(QStringLiteral("LineRts"));
    ASSERT_NE(rts, nullptr);
    EXPECT_FALSE(rts->isEnabled());
    EXPECT_TRUE(rts->isChecked());
    EXPECT_TRUE(menu->findChild<QAction*>(QStringLiteral("FlowRtsCts"))->isChecked());
    EXPECT_TRUE(menu->findChild<QAction*>(QStringLiteral("ParityEven"))->isChecked());
    menu->close();

    form.BTConnectClick();
    form.BTConnectClick();
    ASSERT_TRUE(form.PortOpen());
    EXPECT_NE(first->Termios().c_iflag & INPCK, 0u);
    EXPECT_NE(first->Termios().c_cflag & CRTSCTS, 0u);
}

TEST_F(PortBar, PortFieldKeepsItsEditingEntriesAboveTheLineChoices) {
    QMenu* menu = OpenMenu(form.ComPort->lineEdit());
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> entries = menu->actions();
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const QAction* action) {
        return action->text().startsWith(QCoreApplication::translate("QLineEdit", "&Paste"));
    }));
    EXPECT_TRUE(entries.back()->objectName() == QStringLiteral("LineRts"));
    EXPECT_NE(menu->findChild<QAction*>(QStringLiteral("ParityNone")), nullptr);
    EXPECT_TRUE(menu->findChild<QAction*>(QStringLiteral("ParityNone"))->isChecked());
    menu->close();
}

// The latency rule: a timer that holds bytes longer than TimeRX splits packets, unless
// it is as low as a timer goes.
struct LatencyRow {
    const char* name;
    friend void PrintTo(const LatencyRow& row, std::ostream* out) { *out << row.name; }
    std::optional<int> timerMs;
    int32_t rxTimeoutMs;
    bool splits;
};

class LatencyRows : public ::testing::TestWithParam<LatencyRow> {};

TEST_P(LatencyRows, Decides) {
    EXPECT_EQ(LatencySplitsPackets(GetParam().timerMs, GetParam().rxTimeoutMs), GetParam().splits);
}

INSTANTIATE_TEST_SUITE_P(Latency, LatencyRows,
                         ::testing::Values(LatencyRow{"NoTimer", std::nullopt, 0, false},
                                           LatencyRow{"FtdiDefaultAboveTimeRx", 16, 5, true},
                                           LatencyRow{"FtdiDefaultAtTimeRxZero", 16, 0, true},
                                           LatencyRow{"EqualToTimeRx", 16, 16, false},
                                           LatencyRow{"BelowTimeRx", 16, 20, false},
                                           LatencyRow{"LowestWithTimeRxZero", 1, 0, false},
                                           LatencyRow{"TwoWithTimeRxOne", 2, 1, true},
                                           LatencyRow{"NegativeTimeRx", 1, -5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LatencyNoteText, TellsTheCommandForRootAndForOthers) {
    EXPECT_EQ(LatencyNoteText({16, "/sys/class/tty/ttyUSB0/device/latency_timer", false}),
              QStringLiteral("Пакеты могут делиться: адаптер задерживает принятые байты до 16 мс "
                             "(latency_timer), дольше TimeRX. Уменьшить задержку: echo 1 | sudo "
                             "tee /sys/class/tty/ttyUSB0/device/latency_timer"));
    EXPECT_TRUE(LatencyNoteText({16, "/t", true}).endsWith(QStringLiteral(": echo 1 > /t")));
}

struct LatencyOpenRow {
    const char* name;
    friend void PrintTo(const LatencyOpenRow& row, std::ostream* out) { *out << row.name; }
    const char* timer;  // nullptr: the port has no timer
    bool warned;
};

class LatencyAtOpen : public PortBar, public ::testing::WithParamInterface<LatencyOpenRow> {};

// A pseudo-terminal takes no low-latency request, as a driver that refuses it.
TEST_P(LatencyAtOpen, WarnsOnceInTheTooltipWhileThePortIsOpen) {
    Plug(first, "ttyUSB0", "usb1/1-1", kFtdiA);
    const std::string timerPath = LatencyTimerPath(fake.tree.ttyClass, "ttyUSB0");
    if (GetParam().timer != nullptr) {
        WriteFileBytes(timerPath, std::string(GetParam().timer) + "\n");
    }
    form.BTRescanClick();
    QTest::mouseClick(form.BTConnect, Qt::LeftButton);
    ASSERT_TRUE(form.PortOpen());
    const QString warning = QStringLiteral("Пакеты могут делиться");
    EXPECT_EQ(form.ComPort->toolTip().contains(warning), GetParam().warned)
        << form.ComPort->toolTip().toStdString();
    if (GetParam().warned) {
        EXPECT_TRUE(
            form.ComPort->toolTip().endsWith(LatencyNoteText({16, timerPath, ::geteuid() == 0})));
    }
    EXPECT_TRUE(program.env.messages.isEmpty());
    form.BTConnectClick();
    EXPECT_FALSE(form.ComPort->toolTip().contains(warning));
}

INSTANTIATE_TEST_SUITE_P(PortBar, LatencyAtOpen,
                         ::testing::Values(LatencyOpenRow{"FtdiDefault", "16", true},
                                           LatencyOpenRow{"AlreadyLow", "1", false},
                                           LatencyOpenRow{"NoTimer", nullptr, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
