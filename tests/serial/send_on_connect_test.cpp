// Sending right after a connection, with a pseudo-terminal as device: the command line or
// the loaded file in each send mode, after the user's connect and 2000 ms after an
// automatic reopen (the window live meanwhile), and nothing with SendAsReconn unticked.
#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/widget_helpers.h"
#include "rx/log_line.h"
#include "serial/serial_link.h"
#include "tx/send_mode_fixture.h"
#include "tx/send_state.h"

namespace {

constexpr int kDeadlineMs = 10000;

struct ConnectRow {
    const char* name;
    bool sendOnConnect;
    const char* commandLine;
    const char* file;  // loaded when not null
    QRadioButton* TForm1::*mode;
    Commands sent;
    bool timerStarted;
};

void PrintTo(const ConnectRow& row, std::ostream* out) {
    *out << row.name;
}

class SendOnConnect : public SendModeFixture, public ::testing::WithParamInterface<ConnectRow> {};

TEST_P(SendOnConnect, AConnectSendsWhatTheModeAndTheFileSay) {
    const ConnectRow& row = GetParam();
    form.SendAsReconn->setChecked(row.sendOnConnect);
    Command(row.commandLine);
    (form.*row.mode)->setChecked(true);
    if (row.file != nullptr) {
        LoadFile(row.file);
    }
    // The period timer as it stands once a periodic playback has reached its end.
    form.TimerPeriod->stop();
    form.ComPort->setEditText(QString::fromStdString(device.Path()));
    form.BTConnectClick();
    ASSERT_TRUE(form.PortOpen());
    EXPECT_EQ(form.TimerPeriod->isActive(), row.timerStarted);
    EXPECT_EQ(Received(), row.sent);
    EXPECT_TRUE(program.env.modalWindows.isEmpty());
    EXPECT_TRUE(Messages().isEmpty());
}

const ConnectRow kConnectRows[] = {
    {"Unticked", false, "AT", nullptr, &TForm1::RBManual, {}, false},
    {"CommandLine", true, "AT", nullptr, &TForm1::RBManual, {"AT"}, false},
    {"EmptyCommandLine", true, "", nullptr, &TForm1::RBManual, {}, false},
    {"CommandLineWhateverTheMode", true, "AT", nullptr, &TForm1::RBSel, {"AT"}, false},
    {"FileManual", true, "AT", "L1\nL2\n", &TForm1::RBManual, {"L1"}, false},
    {"FileAfterAnswer", true, "AT", "L1\nL2\n", &TForm1::RBAfterAns, {"L1"}, false},
    {"FileOnSelection", true, "AT", "L1\nL2\n", &TForm1::RBSel, {}, false},
    {"FilePeriodicStartsTheTimerOnly", true, "AT", "L1\nL2\n", &TForm1::RBPeriod, {}, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, SendOnConnect, ::testing::ValuesIn(kConnectRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The device is pulled in the middle of the user's connect: after the open, before the
// step after a connection sends to it.
class PulledDuringTheConnect : public SendModeFixture,
                               public ::testing::WithParamInterface<bool> {};

TEST_P(PulledDuringTheConnect, EndsLostWithoutAMessageAndComesBackWithAutoConnect) {
    const bool autoConnect = GetParam();
    form.AutoConnect->setChecked(autoConnect);
    form.SendAsReconn->setChecked(true);
    Command("AT");
    QObject scope;  // ends the connection below
    QObject::connect(form.link, &SerialLink::portChanged, &scope, [&] {
        if (form.link->IsOpen() && device.IsPlugged()) {
            device.Unplug();
        }
    });
    form.ComPort->setEditText(QString::fromStdString(device.Path()));
    form.BTConnectClick();
    EXPECT_TRUE(form.link->ConnectRequested());
    EXPECT_EQ(form.BTConnect->text(), QStringLiteral("Disconnect"));
    const QColor lost = autoConnect ? QColor(255, 255, 0) : QColor(255, 0, 0);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !form.PortOpen() && Background(form.ComPort) == lost; }, kDeadlineMs));
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('\n').toStdString();
    EXPECT_TRUE(program.env.modalWindows.isEmpty());
    if (!autoConnect) {
        return;
    }
    form.link->disconnect(&scope);  // the device stays from now on
    device.PlugBack();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.PortOpen(); }, kDeadlineMs));
    form.link->SettleTimer()->start(0);  // past the settling time: the command goes once
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !form.link->SettleTimer()->isActive(); }, kDeadlineMs));
    // The send tried on the pulled port is counted, but only this one reaches the device.
    ASSERT_TRUE(device.WaitForWritten(3));
    EXPECT_EQ(device.WrittenUpToNow(), "AT\r");
    EXPECT_TRUE(Messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(, PulledDuringTheConnect, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "WithAutoConnect" : "Alone");
});

class SendOnReconnect : public SendModeFixture {
  protected:
    void SetUp() override {
        form.CheckConnect->stop();  // the check runs only when the test calls it
        form.AutoConnect->setChecked(true);
        form.SendAsReconn->setChecked(true);
        form.VisTime->setChecked(true);
        Command("AT");
        Connect();
        Received();
        device.ClearWritten();
        device.Unplug();
        form.CheckConnectTimer();  // the port is closed
        ASSERT_FALSE(form.PortOpen());
        device.PlugBack();
        program.env.messages.clear();
    }

    int32_t ClockMs() const { return program.env.clock.time().msecsSinceStartOfDay(); }

    // What the device has got once every timer of the window that runs now (but the one
    // left to run) has ticked or stopped, and the event loop has then run what was due by
    // then (a zero-interval timer started last fires after it): a send decided by then is
    // in, however late its bytes arrive.
    std::string WrittenAfterEveryTick(const QTimer* leftToRun = nullptr) {
        QObject scope;  // ends the connections below
        std::map<QTimer*, bool> ticked;
        for (QTimer* timer : form.findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) {
            if (timer->isActive() && timer != leftToRun) {
                ticked[timer] = false;
                QObject::connect(timer, &QTimer::timeout, &scope,
                                 [&ticked, timer] { ticked[timer] = true; });
            }
        }
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return std::ranges::all_of(ticked, [](const auto& entry) {
                    return entry.second || !entry.first->isActive();
                });
            },
            kDeadlineMs));
        QTimer last;
        last.setSingleShot(true);
        bool fired = false;
        QObject::connect(&last, &QTimer::timeout, &scope, [&] { fired = true; });
        last.start(0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return fired; }, kDeadlineMs));
        return device.WrittenUpToNow();
    }
};

// The settling time runs on the reopen's own timer; a test lets it run out at once.
TEST_F(SendOnReconnect, TheReopenSendsOnceItsTwoSecondsHavePassed) {
    form.CheckConnectTimer();
    ASSERT_TRUE(form.PortOpen());
    ASSERT_TRUE(form.link->SettleTimer()->isActive());
    EXPECT_EQ(form.link->SettleTimer()->interval(), 2000);
    EXPECT_TRUE(form.link->SettleTimer()->isSingleShot());
    // The window never blocks for it (the open's own 5 ms pause aside).
    EXPECT_TRUE(std::ranges::all_of(program.env.waits, [](int ms) { return ms <= 5; }));
    // Held while the test looks: nothing goes out before the settling time has run out.
    form.link->SettleTimer()->start(10 * kDeadlineMs);
    EXPECT_EQ(WrittenAfterEveryTick(form.link->SettleTimer()), "");
    EXPECT_EQ(form.tx->queue.sendCount, 1);  // the connect's only

    program.env.Advance(2000);
    form.link->SettleTimer()->start(0);
    ASSERT_TRUE(device.WaitForWritten(3));
    EXPECT_EQ(device.Written(), "AT\r");
    const QString stamp = QString::fromStdString(
        TimeStampPrefix(LogDirection::TX, QTime::fromMSecsSinceStartOfDay(ClockMs())));
    EXPECT_EQ(Shown().last(), stamp + QStringLiteral("AT"));
    EXPECT_EQ(WrittenAfterEveryTick(), "AT\r");  // once
    EXPECT_EQ(form.tx->queue.sendCount, 2);
}

TEST_F(SendOnReconnect, WhatTheDeviceSaysWhileItSettlesIsLogged) {
    form.CheckConnectTimer();
    ASSERT_TRUE(form.link->SettleTimer()->isActive());
    Send("booting\r\n");
    Tick();
    Tick();
    EXPECT_TRUE(Shown().last().endsWith(QStringLiteral("booting")));
    EXPECT_TRUE(form.link->SettleTimer()->isActive());
    EXPECT_EQ(device.Written(), "");
}

// A settling reopen belongs to its connection: what ends it, ends the settling too.
TEST_F(SendOnReconnect, ADisconnectOrALossWhileSettlingSendsNothing) {
    // The loss first: after it the check reopens again; the disconnect ends it all.
    const std::vector<std::pair<const char*, std::function<void()>>> endings = {
        {"loss",
         [this] {
             device.Unplug();
             form.CheckConnectTimer();
             device.PlugBack();
         }},
        {"disconnect", [this] { form.BTConnectClick(); }},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        // Settling ends at the event loop's next turn, so the wait below passes the
        // moment it would have sent.
        form.link->SettleTimer()->setInterval(0);
        form.CheckConnectTimer();
        ASSERT_TRUE(form.PortOpen());
        ASSERT_TRUE(form.link->SettleTimer()->isActive());
        end();
        EXPECT_FALSE(form.link->SettleTimer()->isActive());
        EXPECT_EQ(WrittenAfterEveryTick(), "");
        EXPECT_EQ(form.tx->queue.sendCount, 1);
        EXPECT_TRUE(program.env.modalWindows.isEmpty());  // no send tried on a closed port
    }
}

TEST_F(SendOnReconnect, TheCheckBoxIsReadAtTheReopen) {
    form.SendAsReconn->setChecked(false);
    form.CheckConnectTimer();
    ASSERT_TRUE(form.PortOpen());
    ASSERT_TRUE(form.link->SettleTimer()->isActive());
    form.link->SettleTimer()->start(0);  // past the moment the send would come
    EXPECT_EQ(WrittenAfterEveryTick(), "");
    EXPECT_FALSE(form.link->SettleTimer()->isActive());
    EXPECT_EQ(form.tx->queue.sendCount, 1);  // the connect's only
}

TEST_F(SendOnReconnect, AReopenInAfterAnswerModeStartsTheChainAgain) {
    form.RBAfterAns->setChecked(true);
    LoadFile("L1\nL2\n");
    form.CheckConnectTimer();
    ASSERT_TRUE(device.WaitForWritten(3));
    EXPECT_EQ(device.Written(), "L1\r");
    device.ClearWritten();
    Send("ok");
    Tick();
    Tick();
    ASSERT_TRUE(device.WaitForWritten(3));
    EXPECT_EQ(device.Written(), "L2\r");
}

}  // namespace
