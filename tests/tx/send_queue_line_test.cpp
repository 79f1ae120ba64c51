// The send queue on its own, with no window: a pseudo-terminal as the port and seams that
// record what the queue asks of the rest of the program.
#include <gtest/gtest.h>

#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "serial/serial_port.h"
#include "support/fake_device.h"
#include "support/recording_environment.h"
#include "support/temp_dir.h"
#include "tx/send_queue.h"

namespace {

// Long enough that the packet is still on its way while the device reads nothing, which the
// waiting, give-up and closing tests depend on.
const std::string kBig(2048, 'a');

// The seams capture the fixture and read its flags at each call, so a test can change portOpen,
// takeInWorks or logWorks between sends and the queue meets the new answer on its next step.
class QueueOnALine : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(port.Open(device.Path()), PortResult::Ok);
        ASSERT_EQ(port.Apply(LineSettings{115200, 8, 0, OneStopBit}), PortResult::Ok);
    }

    // What the queue asked, in order: "take-in", "log <body>", "bytes", "sent",
    // "given up <entry>".
    SendSeams RecordingSeams() {
        SendSeams seams;
        // Clearing portOpen makes the queue see no port, although the port object itself stays
        // open.
        seams.port = [this]() -> SerialPort* { return portOpen ? &port : nullptr; };
        seams.baudRate = [] { return 115200u; };
        seams.takeIn = [this] {
            calls.push_back("take-in");
            return takeInWorks;
        };
        seams.logSent = [this](const std::string& body, std::optional<LogEntryRef>& shownAs) {
            calls.push_back("log " + body);
            // Entries are numbered from 0 in the order they are logged, so a later "given up 0"
            // names the first packet logged.
            shownAs = LogEntryRef{0, nextEntry++};
            return logWorks;
        };
        seams.bytesCounted = [this] { calls.push_back("bytes"); };
        seams.sendCounted = [this] { calls.push_back("sent"); };
        seams.givenUp = [this](std::optional<LogEntryRef> entry) {
            calls.push_back("given up " + (entry ? std::to_string(entry->firstLine) : "none"));
        };
        return seams;
    }

    // A send as the window makes it: the busy flag held.
    void Send(const std::string& bytes) {
        SendGuard guard(queue.busy);
        // A refusal fails the test and leaves Send before the push, but the calling test carries
        // on.
        ASSERT_FALSE(queue.Refusal(Composition{bytes, bytes}));
        // The "body:" prefix tells the logged text apart from the bytes written to the line.
        queue.Push(Composition{bytes, "body:" + bytes});
    }

    bool WaitFor(const std::function<bool()>& condition) {
        // Qt events are processed during the wait, so the queue can go on writing; it ends as soon
        // as the condition holds, or after 10 seconds.
        return QTest::qWaitFor(condition, 10000);
    }
    bool Idle() const { return !queue.PacketOnItsWay(); }

    RecordingEnvironment env;
    TempWorkDir folder;
    FakeDevice device{folder.File("ttyFAKE0")};
    SerialPort port;
    bool portOpen = true;
    bool takeInWorks = true;
    bool logWorks = true;
    int nextEntry = 0;
    std::vector<std::string> calls;
    // Declared last so that it is destroyed first, while the port, flags and call list its seams
    // refer to still exist.
    SendQueue queue{RecordingSeams()};
};

using Calls = std::vector<std::string>;

TEST_F(QueueOnALine, TurnTakesInLogsWritesAndCountsInThatOrder) {
    Send("ping\r");
    EXPECT_EQ(calls, (Calls{"take-in", "log body:ping\r", "bytes", "sent"}));
    EXPECT_EQ(queue.sendCount, 1);
    EXPECT_EQ(queue.txTotalBytes, 5u);
    ASSERT_TRUE(device.WaitForWritten(5));
    EXPECT_EQ(device.Written(), "ping\r");
    EXPECT_TRUE(WaitFor([&] { return Idle(); }));
}

// A failed step before the purge drops the packet before any of its bytes: nothing is
// written or counted, and the queue is free for the next one.
TEST_F(QueueOnALine, FailedStepBeforeThePurgeDropsThePacket) {
    struct Case {
        const char* name;
        bool takeIn;
        bool log;
        // The failing step is itself listed, because each seam records its call before it returns
        // false.
        Calls expected;
    };
    const Case cases[] = {
        {"take-in fails", false, true, {"take-in"}},
        {"log write fails", true, false, {"take-in", "log body:x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        takeInWorks = c.takeIn;
        logWorks = c.log;
        Send("x");
        EXPECT_EQ(calls, c.expected);
        EXPECT_EQ(queue.sendCount, 0);
        EXPECT_EQ(queue.txTotalBytes, 0u);
        EXPECT_TRUE(Idle());
    }
    EXPECT_EQ(device.WrittenUpToNow(), "");
}

TEST_F(QueueOnALine, PacketsAskedForMeanwhileWaitAndLeaveWholeInOrder) {
    device.StopReading();
    Send(kBig);
    Send("B");
    Send("C");
    // Only the first has had its turn.
    EXPECT_EQ(queue.waiting.Size(), 2u);
    EXPECT_EQ(queue.sendCount, 1);
    device.ResumeReading();
    ASSERT_TRUE(device.WaitForWritten(kBig.size() + 2));
    // The device may have every byte before the queue has noticed that the packet is finished, so
    // idleness is awaited separately.
    ASSERT_TRUE(WaitFor([&] { return Idle(); }));
    EXPECT_EQ(device.Written(), kBig + "BC");
    EXPECT_EQ(queue.sendCount, 3);
    EXPECT_EQ(queue.txTotalBytes, kBig.size() + 2);
    EXPECT_EQ(calls.back(), "sent");
}

TEST_F(QueueOnALine, LineThatTakesNothingForASecondGivesThePacketUp) {
    device.StopReading();
    Send(kBig);
    Send("B");
    // Moves the recorded environment's clock by a second instead of sleeping through it.
    env.Advance(1000);
    ASSERT_TRUE(WaitFor([&] { return queue.waiting.Empty(); }));
    EXPECT_EQ(queue.givenUpPackets, 1);
    // The first packet's entry is the one given up; the next had its turn after it.
    EXPECT_EQ(calls[4], "given up 0");
    EXPECT_EQ(calls[5], "take-in");
    device.ResumeReading();
    ASSERT_TRUE(device.WaitForWritten(1));
    ASSERT_TRUE(WaitFor([&] { return Idle(); }));
    EXPECT_EQ(device.Written(), "B");
    queue.ClearCounts();
    EXPECT_EQ(queue.givenUpPackets, 0);
    EXPECT_EQ(queue.sendCount, 0);
    // The given-up packet's bytes stay in the total: 2048 + 1 = 2049.
    EXPECT_EQ(queue.txTotalBytes, kBig.size() + 1);  // the byte totals go on
}

TEST_F(QueueOnALine, ClosedPortDropsEveryPacket) {
    device.StopReading();
    Send(kBig);
    Send("B");
    portOpen = false;
    {
        // The writer is run by hand here, under the same busy flag that Send holds.
        SendGuard guard(queue.busy);
        queue.RunWriter();
    }
    EXPECT_TRUE(Idle());
    EXPECT_EQ(queue.sendCount, 1);  // the one that had its turn
}

TEST_F(QueueOnALine, RefusesWhatItCannotSend) {
    device.StopReading();
    Send(kBig);
    struct Case {
        const char* name;
        size_t size;
        size_t waitingBefore;
        std::optional<SendRefusal> expected;
    };
    // Rows must keep waitingBefore from falling, since the loop below only adds packets: the third
    // row fills up to one short of the bound and the fourth adds the last one.
    const Case cases[] = {
        {"biggest packet", kMaxPacketSize, 0, std::nullopt},
        {"one byte too long", kMaxPacketSize + 1, 0, SendRefusal::TooLong},
        {"last free place", 1, PacketQueue::kMaxWaiting - 1, std::nullopt},
        {"queue full", 1, PacketQueue::kMaxWaiting, SendRefusal::QueueFull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (queue.waiting.Size() < c.waitingBefore) {
            // Pushed straight into the waiting list, so these fillers are not given a turn.
            queue.waiting.Push(Composition{"w", "w"});
        }
        EXPECT_EQ(queue.Refusal(Composition{std::string(c.size, 'x'), ""}), c.expected);
    }
}

TEST(RefusalMessage, TellsWhyThePacketWasNotSent) {
    struct Row {
        SendRefusal refusal;
        const char* message;
    };
    // The first text spells the limit out in digits, so changing the limit means changing this row
    // too.
    const Row rows[] = {
        {SendRefusal::TooLong, "Пакет не отправлен: он длиннее 2048 байт."},
        {SendRefusal::QueueFull, "Пакет не отправлен: очередь отправки заполнена."},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(RefusalMessage(row.refusal), row.message);
    }
}

}  // namespace
