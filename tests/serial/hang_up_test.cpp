// A device that hangs up is noticed at once, without waiting for the once-a-second
// check: the same colours, close and reopen attempt as the check gives, and the packet
// being collected is not left behind.
#include <gtest/gtest.h>

#include <pty.h>
#include <termios.h>
#include <unistd.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include "platform/edit_field.h"
#include "platform/widget_helpers.h"
#include "rx/log_stream_view.h"
#include "serial/hang_up_watch.h"
#include "support/device_fixture.h"
#include "tx/send_state.h"

namespace {

const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);
constexpr int kDeadlineMs = 10000;

// A pseudo-terminal pair, closed at the end; closing the master hangs the slave up. Raw,
// as the program sets its port, so bytes sent make the slave readable at once.
struct Pty {
    int master = -1;
    int slave = -1;
    Pty() {
        struct termios raw {};
        ::cfmakeraw(&raw);
        ::openpty(&master, &slave, nullptr, &raw, nullptr);
    }
    ~Pty() {
        HangUp();
        ::close(slave);
    }
    void HangUp() {
        if (master >= 0) {
            ::close(master);
            master = -1;
        }
    }
};

// Returns once the event loop has polled fd and found it readable (bytes waiting, or a
// hang-up), and the calls queued in that turn have run: a notifier on fd that was to fire
// has fired by then, and what it queued is done. The witness watches a copy of fd, as Qt
// keeps one notifier of a kind per descriptor.
bool PolledReadable(int fd) {
    const int copy = ::dup(fd);
    if (copy < 0) {
        return false;
    }
    bool seen = false;
    {
        QSocketNotifier witness(copy, QSocketNotifier::Read);
        QObject::connect(&witness, &QSocketNotifier::activated, &witness, [&] {
            witness.setEnabled(false);
            QMetaObject::invokeMethod(
                &witness, [&] { seen = true; }, Qt::QueuedConnection);
        });
        seen = QTest::qWaitFor([&] { return seen; }, kDeadlineMs);
    }
    ::close(copy);
    return seen;
}

TEST(HangUpWatch, ReportsAHangUpOnceAndWaitingBytesNever) {
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    int reports = 0;
    HangUpWatch watch(nullptr, [&] { ++reports; });
    watch.Watch(pty.slave);
    ASSERT_EQ(::write(pty.master, "bytes", 5), 5);
    ASSERT_TRUE(PolledReadable(pty.slave));  // the bytes wait unread: no report of them
    EXPECT_EQ(reports, 0);
    pty.HangUp();
    EXPECT_TRUE(QTest::qWaitFor([&] { return reports > 0; }, kDeadlineMs));
    ASSERT_TRUE(PolledReadable(pty.slave));  // the kernel goes on reporting it, not us
    EXPECT_EQ(reports, 1);
}

TEST(HangUpWatch, AWatchMovedElsewhereReportsNothingOfTheOldDescriptor) {
    Pty pty;
    int reports = 0;
    HangUpWatch watch(nullptr, [&] { ++reports; });
    watch.Watch(pty.slave);
    watch.Watch(-1);
    pty.HangUp();
    ASSERT_TRUE(PolledReadable(pty.slave));
    EXPECT_EQ(reports, 0);
}

TEST(DescriptorHungUp, OnlyATerminalWhoseOtherEndHasGone) {
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    EXPECT_FALSE(DescriptorHungUp(pty.slave));
    ASSERT_EQ(::write(pty.master, "x", 1), 1);  // bytes waiting are no hang-up
    EXPECT_FALSE(DescriptorHungUp(pty.slave));
    pty.HangUp();
    EXPECT_TRUE(DescriptorHungUp(pty.slave));
    EXPECT_FALSE(DescriptorHungUp(-1));
}

class HangUp : public ProgramWithDevice {
  protected:
    void SetUp() override {
        Connect();
        // The check never runs in these tests: only the hang-up can close the port.
        form.CheckConnect->stop();
    }
    bool WaitForClose() {
        return QTest::qWaitFor([&] { return !form.state.PortOpen(); }, kDeadlineMs);
    }
    QString LogText() {
        form.FlushLogView();
        return form.MainWindow->toPlainText();
    }
};

struct LossCase {
    const char* name;
    bool autoConnect;
    QColor colour;
};
void PrintTo(const LossCase& row, std::ostream* out) {
    *out << row.name;
}

class HangUpLoss : public HangUp, public ::testing::WithParamInterface<LossCase> {};

TEST_P(HangUpLoss, RunsTheChecksStepsAtOnce) {
    form.AutoConnect->setChecked(GetParam().autoConnect);
    device.Unplug();
    ASSERT_TRUE(WaitForClose());
    EXPECT_EQ(Background(form.ComPort), GetParam().colour);
    EXPECT_EQ(form.state.connectRequested, 1);
    EXPECT_EQ(form.BTConnect->text(), QStringLiteral("Disconnect"));
    EXPECT_FALSE(form.ComPort->isEnabled());
    EXPECT_TRUE(program.env.messages.isEmpty());

    // The check's own next tick finds the same state and keeps it.
    form.CheckConnectTimer();
    EXPECT_FALSE(form.state.PortOpen());
    EXPECT_EQ(Background(form.ComPort), GetParam().colour);
}

INSTANTIATE_TEST_SUITE_P(
    , HangUpLoss,
    ::testing::Values(LossCase{"WithoutAutoConnectTheLinkTurnsRed", false, kRed},
                      LossCase{"WithAutoConnectTheFailedReopenTurnsYellow", true, kYellow}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HangUp, AutoConnectReopensWhenTheDeviceIsAlreadyBack) {
    // The device is back before the hang-up is handled: the reopen at once succeeds,
    // with the settling time the check's reopen has.
    form.AutoConnect->setChecked(true);
    device.PlugBack();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.reopenSettle->isActive(); }, kDeadlineMs));
    EXPECT_TRUE(form.state.PortOpen());
    EXPECT_EQ(Background(form.ComPort), QColor(0, 255, 0));
    form.PortWrite("hi", 2);
    ASSERT_TRUE(device.WaitForWritten(2));
    EXPECT_EQ(device.Written(), "hi");
}

TEST_F(HangUp, ThePacketBeingCollectedIsLoggedAndDrivesNoSend) {
    form.state.rxTimeoutMs = 10000;  // only the hang-up can complete it
    form.RBAfterAns->setChecked(true);
    form.MainStrCmd->setText(QStringLiteral("AT"));
    device.Answer("last words");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.state.rxCount == 10; }, kDeadlineMs));
    device.Unplug();
    ASSERT_TRUE(WaitForClose());
    EXPECT_EQ(form.state.rxCount, 0);
    EXPECT_EQ(LogText(), QStringLiteral("last words"));
    EXPECT_EQ(form.tx->queue.sendCount, 0);
}

}  // namespace
