// Packets going out from the event loop, with a pseudo-terminal as device: the window
// goes on answering and receiving while the line takes nothing, packets asked for
// meanwhile wait their turn and leave whole and in order, a line that takes no byte for
// a second gives its packet up, closing the port drops the queue, and the queue's bound.
#include <QFrame>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "rx/receive_fixture.h"
#include "rx/rx_render.h"
#include "serial/serial_link.h"
#include "tx/send_state.h"

namespace {

using namespace std::string_literals;

const QString kQueueFull = QStringLiteral("Пакет не отправлен: очередь отправки заполнена.");

// 2047 characters and the CR of the tail: the biggest packet there is.
const std::string kBig(2047, 'a');

class SendQueue : public ReceiveFixture {
  protected:
    void SetUp() override {
        Connect();
        device.StopReading();
    }

    void SendCommand(const std::string& command) {
        form.MainStrCmd->setText(QString::fromStdString(command));
        form.ButtonSendClick();
    }

    bool GoingOut() const { return form.tx->queue.outgoing.Active(); }
    size_t Waiting() const { return form.tx->queue.waiting.Size(); }
    bool Idle() const { return !GoingOut() && Waiting() == 0; }
};

TEST_F(SendQueue, WindowAnswersAndReceivesWhileTheLineTakesNothing) {
    SendCommand(kBig);
    // The click has returned with the packet under way, logged and counted.
    EXPECT_TRUE(GoingOut());
    EXPECT_EQ(Shown(), QStringList{ViewText(kBig + "\r")});
    EXPECT_EQ(form.LSend->text(), QStringLiteral("Send: 1"));
    EXPECT_EQ(form.tx->queue.txTotalBytes, 2048u);

    // Timers and clicks are handled, and the receive tick logs every answer.
    bool timerRan = false;
    QTimer::singleShot(0, &form, [&] { timerRan = true; });
    int cleared = 0;
    QObject::connect(form.BTClrStat, &QPushButton::clicked, &form, [&] { ++cleared; });
    device.Answer("one");
    ASSERT_TRUE(WaitFor([&] { return timerRan && Shown().size() == 2; }));
    QTest::mouseClick(form.BTClrStat, Qt::LeftButton);
    EXPECT_EQ(cleared, 1);
    device.Answer("two");
    ASSERT_TRUE(WaitFor([&] { return Shown().size() == 3; }));
    EXPECT_TRUE(Shown()[1].startsWith(QStringLiteral("on")));
    EXPECT_TRUE(Shown()[2].startsWith(QStringLiteral("tw")));
    EXPECT_EQ(form.rx->rxTotalBytes, 6u);
    EXPECT_EQ(form.link->Port().QueuedInput(), 0);
    EXPECT_TRUE(GoingOut());
    EXPECT_EQ(device.Written(), "");

    device.ResumeReading();
    ASSERT_TRUE(device.WaitForWritten(2048));
    EXPECT_EQ(device.Written(), kBig + "\r");
    EXPECT_TRUE(WaitFor([&] { return Idle(); }));
}

TEST_F(SendQueue, SendsWhileOneGoesOutWaitTheirTurnAndLeaveWholeInOrder) {
    SendCommand(kBig);
    SendCommand("B");
    form.SendPortData("C");
    // Only the first has had its turn: the others are neither logged nor counted yet.
    EXPECT_EQ(Waiting(), 2u);
    EXPECT_EQ(Shown(), QStringList{ViewText(kBig + "\r")});
    EXPECT_EQ(form.tx->queue.sendCount, 1);
    EXPECT_EQ(form.tx->queue.txTotalBytes, 2048u);

    device.ResumeReading();
    ASSERT_TRUE(device.WaitForWritten(2048 + 2 + 2));
    ASSERT_TRUE(WaitFor([&] { return Idle(); }));
    EXPECT_EQ(device.Written(), kBig + "\rB\rC\r");
    EXPECT_EQ(Shown(), (QStringList{ViewText(kBig + "\r"), ViewText("B\r"), ViewText("C\r")}));
    EXPECT_EQ(form.LSend->text(), QStringLiteral("Send: 3"));
    EXPECT_EQ(form.StaticText3->text(), QStringLiteral("TX: 2052 RX: 0"));
}

TEST_F(SendQueue, LineThatTakesNoByteForASecondGivesThePacketUp) {
    SendCommand(kBig);
    SendCommand("B");
    // The writer reads the environment's clock: a second without a byte taken ends the
    // first packet, and the next one has its turn.
    program.env.Advance(1000);
    ASSERT_TRUE(WaitFor([&] { return Waiting() == 0; }));
    EXPECT_EQ(form.tx->queue.sendCount, 2);
    EXPECT_EQ(Shown(), (QStringList{ViewText(kBig + "\r"), ViewText("B\r")}));

    // The given-up packet's bytes are gone; the device gets the next one whole.
    device.ResumeReading();
    ASSERT_TRUE(device.WaitForWritten(2));
    ASSERT_TRUE(WaitFor([&] { return Idle(); }));
    EXPECT_EQ(device.Written(), "B\r");
}

// A given-up packet's entry is marked in the view, as entries with line errors are, and
// the packet is counted in the statistics panel's tooltip until the statistics are
// cleared; the log file holds the entry as it holds any sent one. The entry is found
// where it is although entries came after it, and one the filter dropped is counted all
// the same.
TEST_F(SendQueue, GivenUpPacketIsMarkedAndCounted) {
    const QString oneGivenUp =
        QStringLiteral("Пакетов не отправлено (линия не принимала байты): 1");
    form.StartLogClick();
    const std::string logFile = program.folder.File(form.rx->logFileName);
    SendCommand(kBig);
    device.Answer("late");
    ASSERT_TRUE(WaitFor([&] { return Shown().size() == 2; }));
    EXPECT_EQ(form.PStats->toolTip(), QString());
    program.env.Advance(1000);
    ASSERT_TRUE(WaitFor([&] { return !GoingOut(); }));

    const LogLineStore& store = form.MainWindow->Store();
    ASSERT_EQ(store.LineCount(), 2);
    EXPECT_TRUE(store.At(0).marked);
    EXPECT_FALSE(store.At(1).marked);
    EXPECT_EQ(form.PStats->toolTip(), oneGivenUp);
    EXPECT_EQ(form.LSend->text(), QStringLiteral("Send: 1"));
    EXPECT_EQ(ReadFileBytes(logFile), kBig + "\r\r\nlate\0\r\n"s);

    // Dropped by the filter: nothing to mark, but counted.
    form.FiltrLog->setText(QStringLiteral("nothing matches"));
    SendCommand(kBig);
    program.env.Advance(1000);
    ASSERT_TRUE(WaitFor([&] { return !GoingOut(); }));
    EXPECT_EQ(form.PStats->toolTip(),
              QStringLiteral("Пакетов не отправлено (линия не принимала байты): 2"));
    EXPECT_EQ(store.LineCount(), 2);

    form.BTClrStatClick();
    EXPECT_EQ(form.PStats->toolTip(), QString());

    // A packet that leaves is not marked.
    form.FiltrLog->clear();
    device.ResumeReading();
    SendCommand("B");
    ASSERT_TRUE(device.WaitForWritten(2));
    ASSERT_TRUE(WaitFor([&] { return Idle(); }));
    ASSERT_EQ(store.LineCount(), 3);
    EXPECT_FALSE(store.At(2).marked);
    EXPECT_EQ(form.PStats->toolTip(), QString());
}

TEST_F(SendQueue, ClosingThePortDropsEveryPacket) {
    SendCommand(kBig);
    SendCommand("B");
    form.BTConnectClick();  // disconnect
    ASSERT_FALSE(form.PortOpen());
    EXPECT_TRUE(Idle());
    device.ResumeReading();
    Connect();
    SendCommand("C");
    ASSERT_TRUE(device.WaitForWritten(2));
    ASSERT_TRUE(WaitFor([&] { return Idle(); }));
    EXPECT_EQ(device.Written(), "C\r");
}

// However the port closes under a packet that has not left, its sent entry is marked and
// the packet counted, as a given-up one is: the log never shows it as sent unmarked.
struct PortCloses {
    const char* name;
    std::function<void(TForm1&, FakeDevice&)> close;
};

void PrintTo(const PortCloses& row, std::ostream* out) {
    *out << row.name;
}

class ClosedUnderAPacket : public SendQueue, public ::testing::WithParamInterface<PortCloses> {};

TEST_P(ClosedUnderAPacket, MarksItsEntryAndCountsIt) {
    // A packet that left stays unmarked.
    device.ResumeReading();
    SendCommand("A");
    ASSERT_TRUE(device.WaitForWritten(2));
    ASSERT_TRUE(WaitFor([&] { return Idle(); }));
    device.StopReading();
    SendCommand(kBig);
    ASSERT_TRUE(GoingOut());
    GetParam().close(form, device);
    ASSERT_TRUE(WaitFor([&] { return !form.PortOpen(); }));

    EXPECT_TRUE(Idle());
    const LogLineStore& store = form.MainWindow->Store();
    ASSERT_EQ(store.LineCount(), 2);
    EXPECT_FALSE(store.At(0).marked);
    EXPECT_TRUE(store.At(1).marked);
    EXPECT_EQ(form.tx->queue.givenUpPackets, 1);
    EXPECT_EQ(form.PStats->toolTip(),
              QStringLiteral("Пакетов не отправлено (линия не принимала байты): 1"));
    EXPECT_TRUE(program.env.messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ClosedUnderAPacket,
    ::testing::Values(PortCloses{"DisconnectedByTheUser",
                                 [](TForm1& form, FakeDevice&) { form.BTConnectClick(); }},
                      PortCloses{"DeviceUnplugged",
                                 [](TForm1&, FakeDevice& device) { device.Unplug(); }}),
    [](const ::testing::TestParamInfo<PortCloses>& info) { return std::string(info.param.name); });

TEST_F(SendQueue, RequestBeyondTheQueuesBoundIsRefusedVisibly) {
    SendCommand(kBig);
    for (size_t i = 0; i < PacketQueue::kMaxWaiting; ++i) {
        SendCommand('w' + std::to_string(i));
    }
    ASSERT_TRUE(program.env.messages.isEmpty());
    SendCommand("refused");
    EXPECT_EQ(program.env.messages, QStringList{kQueueFull});
    EXPECT_EQ(Waiting(), PacketQueue::kMaxWaiting);
    // A refused request is not recorded either.
    ASSERT_FALSE(form.tx->history.Listed().empty());
    EXPECT_EQ(form.tx->history.Listed().front(),
              'w' + std::to_string(PacketQueue::kMaxWaiting - 1));
}

}  // namespace
