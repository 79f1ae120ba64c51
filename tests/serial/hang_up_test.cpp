// A device that hangs up is noticed at once, without waiting for the once-a-second
// check: the same colours, close and reopen attempt as the check gives, and the packet
// being collected is not left behind.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include "platform/edit_field.h"
#include "platform/widget_helpers.h"
#include "rx/log_stream_view.h"
#include "rx/receive_state.h"
#include "serial/hang_up_watch.h"
#include "serial/serial_link.h"
#include "support/device_fixture.h"
#include "support/pseudo_terminal.h"
#include "tx/send_state.h"

namespace {

const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);
constexpr int kDeadlineMs = 10000;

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
    PseudoTerminal pty;
    ASSERT_GE(pty.Slave(), 0);
    int reports = 0;
    HangUpWatch watch(nullptr, [&] { ++reports; });
    watch.Watch(pty.Slave());
    ASSERT_EQ(::write(pty.Master(), "bytes", 5), 5);
    ASSERT_TRUE(PolledReadable(pty.Slave()));  // the bytes wait unread: no report of them
    EXPECT_EQ(reports, 0);
    pty.HangUp();
    EXPECT_TRUE(QTest::qWaitFor([&] { return reports > 0; }, kDeadlineMs));
    ASSERT_TRUE(PolledReadable(pty.Slave()));  // the kernel goes on reporting it, not us
    EXPECT_EQ(reports, 1);
}

TEST(HangUpWatch, AWatchMovedElsewhereReportsNothingOfTheOldDescriptor) {
    PseudoTerminal pty;
    int reports = 0;
    HangUpWatch watch(nullptr, [&] { ++reports; });
    watch.Watch(pty.Slave());
    watch.Watch(-1);
    pty.HangUp();
    ASSERT_TRUE(PolledReadable(pty.Slave()));
    EXPECT_EQ(reports, 0);
}

// A report is queued when the notifier fires; a port closed and opened again before it
// runs must not be closed by the old descriptor's hang-up.
TEST(HangUpWatch, AReportStillQueuedWhenTheWatchMovesIsDropped) {
    PseudoTerminal gone;
    PseudoTerminal reopened;
    int reports = 0;
    HangUpWatch watch(nullptr, [&] { ++reports; });
    bool moved = false;
    // Sees the queued report arrive and moves the watch first, as a reopen between the
    // notifier and the report would.
    class MoveBeforeReport : public QObject {
      public:
        MoveBeforeReport(HangUpWatch& watch, int next, bool& moved)
            : watch(watch), next(next), moved(moved) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::MetaCall && !moved) {
                moved = true;
                watch.Watch(next);
            }
            return false;
        }
        HangUpWatch& watch;
        int next;
        bool& moved;
    } filter(watch, reopened.Slave(), moved);
    watch.installEventFilter(&filter);
    watch.Watch(gone.Slave());
    gone.HangUp();
    ASSERT_TRUE(QTest::qWaitFor([&] { return moved; }, kDeadlineMs));
    ASSERT_TRUE(PolledReadable(gone.Slave()));
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(watch.Watched(), reopened.Slave());
    reopened.HangUp();  // the new descriptor is still watched and reported
    EXPECT_TRUE(QTest::qWaitFor([&] { return reports == 1; }, kDeadlineMs));
}

TEST(DescriptorHungUp, OnlyATerminalWhoseOtherEndHasGone) {
    PseudoTerminal pty;
    ASSERT_GE(pty.Slave(), 0);
    EXPECT_FALSE(DescriptorHungUp(pty.Slave()));
    ASSERT_EQ(::write(pty.Master(), "x", 1), 1);  // bytes waiting are no hang-up
    EXPECT_FALSE(DescriptorHungUp(pty.Slave()));
    pty.HangUp();
    EXPECT_TRUE(DescriptorHungUp(pty.Slave()));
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
        return QTest::qWaitFor([&] { return !form.PortOpen(); }, kDeadlineMs);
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
    EXPECT_TRUE(form.link->ConnectRequested());
    EXPECT_EQ(form.BTConnect->text(), QStringLiteral("Disconnect"));
    EXPECT_FALSE(form.ComPort->isEnabled());
    EXPECT_TRUE(program.env.messages.isEmpty());

    // The check's own next tick finds the same state and keeps it.
    form.CheckConnectTimer();
    EXPECT_FALSE(form.PortOpen());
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.link->SettleTimer()->isActive(); }, kDeadlineMs));
    EXPECT_TRUE(form.PortOpen());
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.rx->rxCount == 10; }, kDeadlineMs));
    device.Unplug();
    ASSERT_TRUE(WaitForClose());
    EXPECT_EQ(form.rx->rxCount, 0);
    EXPECT_EQ(LogText(), QStringLiteral("last words"));
    EXPECT_EQ(form.tx->queue.sendCount, 0);
}

}  // namespace
