// The receive object on its own, with no main window: a real port on a pseudo-terminal
// as the device, the object's seams wired straight to it, the choices and the events
// held by the test.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "rx/log_line.h"
#include "rx/log_stream_view.h"
#include "rx/receive_state.h"
#include "serial/serial_port.h"
#include "support/fake_device.h"
#include "support/recording_environment.h"
#include "support/temp_dir.h"

namespace {

// Sends bytes through a fake device into the receive object and checks what comes out: packets at
// the event, lines in the view, and the object's own counts. A test moves the recording clock and
// runs Tick by hand; the first tick after Send reads the bytes, and a second finds the line quiet
// and completes them. SetUp opens the port first, then wires the callbacks, and only then reports
// the port with PortChanged. The callbacks look at choices and counters at each call, so a test
// can change either between two steps.
class ReceiveObject : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(serial.Open(device.Path()), PortResult::Ok);
        rx.port.descriptor = [this] { return serial.IsOpen() ? serial.Descriptor() : -1; };
        rx.port.read = [this](char* buffer, int n) { return serial.Read(buffer, n); };
        rx.port.queuedInput = [this] { return std::max(0, serial.QueuedInput()); };
        rx.port.errorCounts = [this](LineErrorCounts& counts) {
            // A test that wants line errors must set counters and call WatchLineErrors again,
            // since the call in SetUp gets false here.
            if (!counters) {
                return false;
            }
            counts = *counters;
            return true;
        };
        rx.choices = [this] { return choices; };
        rx.events.packet = [this](std::string_view packet, DataMode) {
            packets.emplace_back(packet);
        };
        rx.events.answerComplete = [this] { ++answers; };
        rx.events.lineErrorsChanged = [this] { ++lineErrorNotes; };
        rx.PortChanged();
        rx.WatchLineErrors();
    }

    // The device sends the bytes; returns once they all wait in the port.
    void Send(const std::string& bytes) {
        // Bytes already waiting in the port count too: a second Send before any tick must wait for
        // the sum, or it would return before its own bytes came.
        const int expected = std::max(0, serial.QueuedInput()) + static_cast<int>(bytes.size());
        device.Answer(bytes);
        QDeadlineTimer deadline(5000);
        while (serial.QueuedInput() < expected && !deadline.hasExpired()) {
            usleep(200);
        }
        ASSERT_GE(serial.QueuedInput(), expected) << "the device's bytes never arrived";
    }
    void Tick(int ms = 1) {
        // The clock moves before the tick, so by default a tick with nothing to read sees one more
        // millisecond of quiet.
        env.Advance(ms);
        rx.Tick();
    }
    std::vector<std::string> Shown() {
        std::vector<std::string> lines;
        for (const QString& line : rx.view.Lines()) {
            lines.push_back(line.toStdString());
        }
        return lines;
    }

    TempWorkDir folder;
    RecordingEnvironment env;
    FakeDevice device{folder.File("ttyFAKE0")};
    SerialPort serial;
    LogStreamView logView;
    QTimer rxTimer;
    // Declared after logView and rxTimer because it is given their addresses: members are
    // destroyed in reverse order, so both outlive it.
    ReceiveState rx{nullptr, &logView, &rxTimer, nullptr};
    ReceiveChoices choices;
    std::optional<LineErrorCounts> counters;  // none: the driver keeps no counters
    std::vector<std::string> packets;
    int answers = 0;
    int lineErrorNotes = 0;
};

TEST_F(ReceiveObject, APacketGoesToThePlotTheViewAndTheCounts) {
    Send("ping\r\n");
    Tick();
    Tick();
    // The packet event gets the line end, the view's line does not; the total of 6 below is four
    // letters with CR and LF.
    EXPECT_EQ(packets, std::vector<std::string>{"ping\r\n"});
    EXPECT_EQ(Shown(), std::vector<std::string>{"ping"});
    EXPECT_EQ(rx.rxCount, 0);
    EXPECT_EQ(rx.readCount, 1);
    EXPECT_EQ(rx.rxTotalBytes, 6u);
    EXPECT_TRUE(rx.pendingCaptions.readCount);
    EXPECT_TRUE(rx.pendingCaptions.byteTotals);
    rx.ClearReadStatistics();
    EXPECT_EQ(rx.readCount, 0);
    EXPECT_EQ(rx.minReadGap, kNoReadGap);
    EXPECT_EQ(rx.rxTotalBytes, 6u);  // the byte total is no statistic of the panel's
}

TEST_F(ReceiveObject, EntriesFollowTheChoicesOfTheirStep) {
    struct Row {
        const char* what;
        bool withTime;
        const char* filter;
        bool shown;
    };
    const Row rows[] = {
        {"plain entry", false, "", true},
        {"time stamp of the completing tick", true, "", true},
        {"filter that passes", false, "O", true},
        {"filter that drops", false, "ERR", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The rows share one object, so the lines of the row before must go first.
        rx.view.Clear();
        choices.withTime = row.withTime;
        choices.filter = QString::fromLatin1(row.filter);
        Send("OK\r\n");
        Tick();
        Tick();
        // Taken after both ticks, while the clock still stands at the completing one; a stamp made
        // before them would be two milliseconds early.
        const std::string stamp =
            row.withTime ? TimeStampPrefix(LogDirection::RX, env.clock.time()) : std::string();
        EXPECT_EQ(Shown(),
                  row.shown ? std::vector<std::string>{stamp + "OK"} : std::vector<std::string>{});
    }
}

TEST_F(ReceiveObject, OnlyACompletedAnswerWithNothingBehindItDrivesSending) {
    struct Row {
        const char* what;
        bool afterAnswer;
        int answers;
    };
    const Row rows[] = {
        {"after-answer mode", true, 1},
        {"another mode", false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        answers = 0;
        choices.afterAnswer = row.afterAnswer;
        Send("OK\r\n");
        Tick();
        Tick();
        EXPECT_EQ(answers, row.answers);
    }
}

TEST_F(ReceiveObject, TheTakeInLogsWhatWaitsByForceAndDrivesNoSending) {
    choices.afterAnswer = true;
    choices.rxTimeoutMs = 1000;  // a tick would keep collecting
    Send("par");
    Tick();
    // These three bytes are in the object's buffer while the next four stay in the port; TakeIn
    // must join 3 + 4 bytes into the one entry "partial".
    ASSERT_EQ(rx.rxCount, 3);
    Send("tial");
    EXPECT_TRUE(rx.TakeIn());
    EXPECT_EQ(rx.rxCount, 0);
    EXPECT_EQ(Shown(), std::vector<std::string>{"partial"});
    EXPECT_EQ(answers, 0);
}

TEST_F(ReceiveObject, AHangUpCompletesTheBufferedPacketAndDrivesNoSend) {
    choices.afterAnswer = true;
    choices.rxTimeoutMs = 10000;  // only the hang-up can complete it
    Send("half");
    Tick();
    ASSERT_EQ(rx.rxCount, 4);
    rx.CompleteOnHangUp();  // the link saw the hang-up; the window tells the receive side
    EXPECT_EQ(Shown(), std::vector<std::string>{"half"});
    EXPECT_EQ(rx.rxCount, 0);
    EXPECT_EQ(answers, 0);  // the dead port gets no next command
}

TEST_F(ReceiveObject, AClosedPortIsNeitherReadNorTakenIn) {
    Send("late");
    serial.Close();
    rx.PortChanged();
    Tick();
    // True even with nothing to take; the byte total of 0 then shows that "late" was never read.
    EXPECT_TRUE(rx.TakeIn());
    EXPECT_EQ(rx.rxCount, 0);
    EXPECT_EQ(rx.rxTotalBytes, 0u);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ReceiveObject, ARisingLineErrorCounterMarksTheEntryItCameWith) {
    counters = LineErrorCounts{};
    rx.WatchLineErrors();
    ASSERT_TRUE(rx.lineErrors.has_value());
    const int notesBefore = lineErrorNotes;
    // Raised before the bytes are sent, so the tick that reads them is the one that sees the
    // counter go from 0 to 1 and marks the entry.
    counters->framing = 1;
    Send("bad\r\n");
    Tick();
    EXPECT_TRUE(rx.rxEntryMarked);
    EXPECT_GT(lineErrorNotes, notesBefore);
    Tick();
    EXPECT_FALSE(rx.rxEntryMarked);  // taken by the entry
    EXPECT_EQ(rx.lineErrors->SinceConnection().framing, 1u);
    // A driver that stops answering is asked no more.
    counters.reset();
    Send("x\r\n");
    Tick();
    EXPECT_FALSE(rx.lineErrors.has_value());
}

}  // namespace
