// A packet whose completing tick is left out: the tick after a read that emptied the
// port would only have completed the packet, so the receive timer rests, and the next
// bytes, the next batch or a send complete it as that tick would have, its time stamp
// included; when none comes first, that tick runs at its time all the same.
#include <QCheckBox>
#include <QRadioButton>
#include <QTimer>

#include "receive_fixture.h"
#include "rx/log_line.h"
#include "rx/receive_rules.h"

using namespace std::string_literals;

namespace {

class DeferredCompletion : public ReceiveFixture {
  protected:
    void SetUp() override {
        Connect();
        form.VisTime->setChecked(true);
    }
    // The stamp of a received entry completed ms after the recording clock's now.
    std::string StampIn(int ms) {
        return TimeStampPrefix(LogDirection::RX, program.env.clock.time().addMSecs(ms));
    }
    std::vector<std::string> Lines() {
        form.FlushLogView();
        std::vector<std::string> lines;
        for (const QString& line : form.rx->view.Lines()) {
            lines.push_back(line.toStdString());
        }
        return lines;
    }
};

TEST_F(DeferredCompletion, TheBatchCompletesThePacketWithTheStampOfTheLeftOutTick) {
    Send("hello\r\n");
    Tick();
    const std::string stamp = StampIn(1);
    EXPECT_FALSE(form.RxTimer->isActive());
    EXPECT_EQ(form.rx->rxCount, 7);  // still buffered: nothing has completed it yet
    program.env.Advance(40);
    EXPECT_EQ(Lines(), std::vector<std::string>{stamp + "hello"});
    EXPECT_EQ(form.rx->rxCount, 0);
}

// An isolated line wakes the window for its read only: the batch that draws it is sure
// to come, and nothing else is set to run the left-out tick meanwhile.
TEST_F(DeferredCompletion, AnIsolatedLineSetsNoTimerBesideItsBatch) {
    Send("line\r\n");
    Tick();
    EXPECT_FALSE(form.RxTimer->isActive());
    EXPECT_FALSE(form.rx->leftPacketTimer.isActive());
    EXPECT_TRUE(form.rx->batchTimer.isActive());
}

// A batch drawn within the millisecond before the left-out tick, its timer started by an
// earlier packet, leaves the packet for that tick; then nothing more comes, neither bytes
// nor a batch, and the packet is completed all the same, in both modes, with the stamp
// of its tick.
TEST_F(DeferredCompletion, ABatchJustBeforeTheLeftOutTickLeavesItToThatTick) {
    for (const DataMode mode : {DataMode::ASCII, DataMode::HEX}) {
        SCOPED_TRACE(mode == DataMode::HEX ? "HEX" : "ASCII");
        form.BTLogClick();
        (mode == DataMode::HEX ? form.RBHEX : form.RBASCII)->setChecked(true);
        Send("A\r");
        Tick();
        Send("\nB\r\n");
        Tick(40);
        const std::string stamp = StampIn(1);
        ASSERT_EQ(form.rx->rxCount, 4);
        form.FlushLogView();
        ASSERT_EQ(form.rx->rxCount, 4);
        EXPECT_FALSE(form.rx->batchTimer.isActive());
        EXPECT_FALSE(form.RxTimer->isActive());
        EXPECT_TRUE(form.rx->leftPacketTimer.isActive());  // the left-out tick at its time
        ASSERT_TRUE(WaitFor([&] { return form.rx->rxCount == 0; }));
        const std::string second = mode == DataMode::HEX ? "0A 42 0D 0A" : "B";
        ASSERT_EQ(Lines().size(), 2u);
        EXPECT_EQ(Lines()[1], stamp + second);
    }
}

// Bytes that wake the port after the left-out tick are a packet of their own; the one
// before keeps the stamp of the tick that would have completed it.
TEST_F(DeferredCompletion, BytesAfterTheLeftOutTickStartTheirOwnPacket) {
    Send("one");
    Tick();
    const std::string first = StampIn(1);
    Send("two");
    Tick(5);
    EXPECT_EQ(form.rx->rxCount, 3);
    Tick();
    EXPECT_EQ(Lines(), (std::vector<std::string>{first + "one", StampIn(0) + "two"}));
}

// Bytes read by the tick at the left-out tick's own time join the packet, as that tick
// would have read them; with reads in consecutive ticks the timer ticks on to complete it.
TEST_F(DeferredCompletion, BytesReadAtTheLeftOutTickJoinThePacket) {
    Send("AB");
    Tick();
    Send("CD\r\n");
    Tick();
    EXPECT_EQ(form.rx->rxCount, 6);
    program.env.Advance(40);
    EXPECT_EQ(Lines(), std::vector<std::string>{});
    Tick();
    EXPECT_EQ(Lines(), std::vector<std::string>{StampIn(0) + "ABCD"});
}

// The inactivity time raised while a packet waits: it waits for the new time, as the
// ticks would have made it.
TEST_F(DeferredCompletion, ARaisedInactivityTimeHoldsTheLeftPacket) {
    Send("abc");
    Tick();
    form.state.rxTimeoutMs = 50;
    Tick(5);
    EXPECT_EQ(Lines(), std::vector<std::string>{});
    EXPECT_TRUE(form.RxTimer->isActive());
    Tick(50);
    EXPECT_EQ(Lines(), std::vector<std::string>{StampIn(0) + "abc"});
}

// The week clock falls back at Monday midnight between the left-out tick and the batch.
TEST_F(DeferredCompletion, TheWeeklyFallBackDoesNotHoldTheLeftPacket) {
    program.env.clock = QDateTime(QDate(2027, 1, 3), QTime(23, 59, 59, 990));  // a Sunday
    Send("late");
    Tick();
    const std::string stamp = StampIn(1);
    program.env.Advance(40);
    ASSERT_LT(WeekMilliseconds(program.env.clock), 100);
    EXPECT_EQ(Lines(), std::vector<std::string>{stamp + "late"});
}

// A send takes in what the device sent before its purge: the packet left for later was
// read before the command, so it is logged first with its own stamp.
TEST_F(DeferredCompletion, ASendLogsTheLeftPacketFirst) {
    Send("answer");
    Tick();
    const std::string received = StampIn(1);
    program.env.Advance(3);
    form.MainStrCmd->setText(QStringLiteral("cmd"));
    form.ButtonSendClick();
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], received + "answer");
    EXPECT_EQ(lines[1], TimeStampPrefix(LogDirection::TX, program.env.clock.time()) + "cmd");
}

// A send within the millisecond before the left-out tick finds nothing waiting: the
// packet goes on as a packet being collected does, and its tick completes it after the
// sent entry, although the device sends nothing more.
TEST_F(DeferredCompletion, ASendJustBeforeTheLeftOutTickLeavesItToThatTick) {
    Send("answer");
    Tick();
    const std::string received = StampIn(1);
    form.MainStrCmd->setText(QStringLiteral("cmd"));
    form.ButtonSendClick();
    const std::string sent = TimeStampPrefix(LogDirection::TX, program.env.clock.time()) + "cmd";
    ASSERT_EQ(form.rx->rxCount, 6);
    ASSERT_TRUE(WaitFor([&] { return form.rx->rxCount == 0; }));
    EXPECT_EQ(Lines(), (std::vector<std::string>{sent, received + "answer"}));
}

// The window closes right after a line came, before anything completed it: the log file
// has the line.
class DeferredAtClose : public RecordedReceive {};

TEST_F(DeferredAtClose, TheLeftPacketIsInTheLogFile) {
    Send("last words\r\n");
    Tick();
    ASSERT_EQ(form.rx->rxCount, 12);
    ASSERT_TRUE(form.close());
    EXPECT_EQ(ReadFileBytes(program.folder.File(kLogFileName)), "last words\r\0\r\n"s);
}

}  // namespace
