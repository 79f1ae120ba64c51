// Sending by hand through a pseudo-terminal standing in for the device: what reaches
// the line, the log and the counters, what the device sent being taken in before each
// send's purge, the open-the-port window, re-entry, the limits of a packet and a log
// file that cannot be written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "platform/edit_field.h"
#include "platform/static_text.h"
#include "rx/log_file.h"
#include "rx/log_line.h"
#include "rx/receive_state.h"
#include "rx/rx_render.h"
#include "serial/serial_link.h"
#include "support/device_fixture.h"
#include "tx/send_state.h"

namespace {

const QString kTooLong = QStringLiteral("Пакет не отправлен: он длиннее 2048 байт.");

class SendPath : public ProgramWithDevice {
  protected:
    // Types a command and presses Enter, as the user does.
    void TypeAndEnter(const QString& command) {
        form.MainStrCmd->clear();
        QTest::keyClicks(form.MainStrCmd, command);
        QTest::keyClick(form.MainStrCmd, Qt::Key_Return);
    }

    // Sends the command line and waits until its bytes have reached the device.
    std::string SendAndReceive(const QString& command, size_t bytes) {
        device.ClearWritten();
        form.MainStrCmd->setText(command);
        form.ButtonSendClick();
        EXPECT_TRUE(device.WaitForWritten(bytes));
        return device.Written();
    }

    // Waits, without running the program's timers, until the port has count bytes
    // waiting unread.
    bool WaitQueued(int count) {
        QElapsedTimer clock;
        clock.start();
        while (form.link->Port().QueuedInput() < count) {
            if (clock.elapsed() > 5000) {
                return false;
            }
            ::usleep(1000);
        }
        return true;
    }

    // Waits until the device has received count bytes since ClearWritten, without
    // running the program's timers.
    bool ReadWithoutTimers(size_t count) {
        QElapsedTimer clock;
        clock.start();
        while (device.Written().size() < count) {
            if (clock.elapsed() > 5000) {
                return false;
            }
            ::usleep(1000);
        }
        return true;
    }

    // One receive tick that reads what waits, then one a millisecond later that finds
    // the line quiet and completes the packet.
    void ReceiveTicks() {
        form.RxTimerTimer();
        program.env.Advance(1);
        form.RxTimerTimer();
    }

    QStringList LogLines() {
        form.FlushLogView();
        const QString text = form.MainWindow->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }

    QStringList HistoryShown() {
        form.OpenHistoryDropDown();
        QStringList items;
        for (int i = 0; i < form.FastOldCmd->count(); ++i) {
            items << form.FastOldCmd->item(i)->text();
        }
        return items;
    }
};

TEST_F(SendPath, TypedCommandReachesTheDeviceAndTheAnswerIsLogged) {
    Connect();
    TypeAndEnter(QStringLiteral("AT"));
    ASSERT_TRUE(device.WaitForWritten(3));
    EXPECT_EQ(device.Written(), "AT\r");
    EXPECT_EQ(form.MainStrCmd->text(), QStringLiteral("AT"));  // the line keeps its text

    device.Answer("OK\r\n");
    ASSERT_TRUE(WaitQueued(4));
    ReceiveTicks();
    EXPECT_EQ(LogLines(), (QStringList{ViewText("AT\r"), ViewText(std::string("OK\r\0", 4))}));
    EXPECT_EQ(form.LSend->text(), QStringLiteral("Send: 1"));
    EXPECT_EQ(form.LRead->text(), QStringLiteral("Read: 1"));
    EXPECT_EQ(form.StaticText3->text(), QStringLiteral("TX: 3 RX: 4"));
    EXPECT_TRUE(program.env.messages.isEmpty());
}

TEST_F(SendPath, HexModeSendsThePairsAndLogsTheText) {
    Connect();
    form.RBHEX->setChecked(true);
    form.AddStrCmd->setText(QStringLiteral(" [SUM_8(0..n)]"));
    EXPECT_EQ(SendAndReceive(QStringLiteral("01 03 00 0A"), 5),
              std::string("\x01\x03\x00\x0A\x0E", 5));
    EXPECT_EQ(LogLines(), QStringList{QStringLiteral("01 03 00 0A 0E")});
    EXPECT_EQ(form.StaticText3->text(), QStringLiteral("TX: 5 RX: 0"));
}

TEST_F(SendPath, SentNulIsTheEndOfTheViewButNotOfTheEntry) {
    Connect();
    const std::string logFile = program.folder.File(LogFileName(program.env.clock));
    form.StartLogClick();
    form.AddStrCmd->setText(QStringLiteral("$00tail"));
    form.FiltrLog->setText(QStringLiteral("tail"));  // only after the NUL
    EXPECT_EQ(SendAndReceive(QStringLiteral("AT"), 7), std::string("AT\0tail", 7));
    EXPECT_EQ(LogLines(), QStringList{"AT"});
    form.FiltrLog->setText(QStringLiteral("other"));
    SendAndReceive(QStringLiteral("AT"), 7);  // dropped: neither shown nor written
    EXPECT_EQ(LogLines(), QStringList{"AT"});
    form.close();
    EXPECT_EQ(ReadFileBytes(logFile), std::string("AT\0tail\r\n", 9));
}

// Bytes the device sent that no receive tick has read yet when a send starts.
struct WaitingRow {
    const char* name;
    bool hex;
    std::string waiting;
    std::vector<std::string> entries;  // how the take-in splits them, in order
    friend void PrintTo(const WaitingRow& row, std::ostream* out) { *out << row.name; }
};

class TakeIn : public SendPath, public ::testing::WithParamInterface<WaitingRow> {};

TEST_P(TakeIn, WaitingBytesBecomeReceivedEntriesAheadOfTheSentOne) {
    const WaitingRow& row = GetParam();
    Connect();
    form.RBHEX->setChecked(row.hex);
    device.Answer(row.waiting);
    ASSERT_TRUE(WaitQueued(static_cast<int>(row.waiting.size())));
    // No timer runs in between: the send itself takes the bytes in before its purge.
    form.MainStrCmd->setText(row.hex ? QStringLiteral("4D") : QStringLiteral("M"));
    form.ButtonSendClick();

    QStringList expected;
    for (const std::string& entry : row.entries) {
        std::string line =
            form.MakeLogLine(LogDirection::RX, RenderRxPacket(entry, form.DataModeNow()));
        EndReceivedEntry(line, form.DataModeNow());
        expected << ViewText(line).split(QLatin1Char('\n'));
    }
    expected << ViewText(row.hex ? "4D" : "M\r");
    EXPECT_EQ(LogLines(), expected);
    EXPECT_EQ(form.rx->rxTotalBytes, row.waiting.size());
    EXPECT_EQ(form.rx->readCount, static_cast<int>(row.entries.size()));
    EXPECT_EQ(form.rx->rxCount, 0);
    EXPECT_EQ(form.link->Port().QueuedInput(), 0);
    ASSERT_TRUE(device.WaitForWritten(row.hex ? 1 : 2));
}

std::string Bytes(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(i % 251);
    }
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    SendPath, TakeIn,
    ::testing::Values(
        // An ASCII sentence cut in the middle is completed as it stands.
        WaitingRow{"HalfASentence", false, "$GPGGA,1234", {"$GPGGA,1234"}},
        WaitingRow{"LinesAndAHalf", false, "OK\r\nREADY\r\n+CS", {"OK\r\nREADY\r\n+CS"}},
        // More than the receive buffer holds: entries of at most 2048 bytes.
        WaitingRow{
            "MoreThanOneBuffer", true, Bytes(3000), {Bytes(2048), Bytes(3000).substr(2048)}}),
    [](const ::testing::TestParamInfo<WaitingRow>& info) { return info.param.name; });

TEST_F(SendPath, SendLeavesACollectedPacketGoingWhenNothingWaits) {
    Connect();
    device.Answer("OK");
    ASSERT_TRUE(WaitQueued(2));
    form.RxTimerTimer();
    ASSERT_EQ(form.rx->rxCount, 2);
    EXPECT_EQ(SendAndReceive(QStringLiteral("AT"), 3), "AT\r");
    EXPECT_EQ(form.rx->rxCount, 2);
    device.Answer("\r\n");
    ASSERT_TRUE(WaitQueued(2));
    ReceiveTicks();
    EXPECT_EQ(LogLines(), (QStringList{ViewText("AT\r"), ViewText(std::string("OK\r\0", 4))}));
    EXPECT_EQ(form.StaticText3->text(), QStringLiteral("TX: 3 RX: 4"));
}

TEST_F(SendPath, CollectedBytesAndWaitingOnesMakeOneEntry) {
    Connect();
    form.RBHEX->setChecked(true);
    device.Answer("OK");
    ASSERT_TRUE(WaitQueued(2));
    form.state.rxTimeoutMs = 1000;  // the tick collects and does not complete
    form.RxTimerTimer();
    ASSERT_EQ(form.rx->rxCount, 2);
    device.Answer("!!");
    ASSERT_TRUE(WaitQueued(2));
    EXPECT_EQ(SendAndReceive(QStringLiteral("4D"), 1), "M");
    ASSERT_EQ(LogLines().size(), 2);
    EXPECT_TRUE(LogLines()[0].startsWith(QStringLiteral("4F 4B 21")));
    EXPECT_EQ(LogLines()[1], QStringLiteral("4D"));
    EXPECT_EQ(form.rx->rxTotalBytes, 4u);
}

TEST_F(SendPath, PortClosedShowsTheOpenThePortWindowAndSendsNothing) {
    form.AddStrCmd->setText(QStringLiteral("$0D"));
    for (const QString& command : {QStringLiteral("AT"), QString()}) {
        program.env.modalWindows.clear();
        form.MainStrCmd->setText(command);
        form.ButtonSendClick();
        EXPECT_EQ(program.env.modalWindows, QStringList{"OpenPortError"});
        QTest::keyClick(form.MainStrCmd, Qt::Key_Return);
        EXPECT_EQ(program.env.modalWindows, (QStringList{"OpenPortError", "OpenPortError"}));
    }
    EXPECT_TRUE(LogLines().isEmpty());
    EXPECT_EQ(form.LSend->text(), QStringLiteral("Send: 0"));
    EXPECT_EQ(form.tx->queue.sendCount, 0);
    EXPECT_EQ(form.tx->queue.txTotalBytes, 0);
    EXPECT_TRUE(form.tx->history.Listed().empty());
    EXPECT_FALSE(form.tx->queue.busy);
}

TEST_F(SendPath, EmptyCommandWithThePortOpenDoesNothing) {
    Connect();
    form.AddStrCmd->setText(QStringLiteral("$0D$0A"));
    form.MainStrCmd->clear();
    form.ButtonSendClick();
    QTest::keyClick(form.MainStrCmd, Qt::Key_Return);
    EXPECT_TRUE(program.env.modalWindows.isEmpty());
    EXPECT_TRUE(LogLines().isEmpty());
    EXPECT_EQ(form.tx->queue.sendCount, 0);
    EXPECT_EQ(form.tx->queue.txTotalBytes, 0);
    // The next send's bytes are the first the device sees.
    EXPECT_EQ(SendAndReceive(QStringLiteral("X"), 3), "X\r\n");
}

TEST_F(SendPath, RequestsWhileTheOpenThePortWindowIsOpenAreDropped) {
    // While the window is open a timer may connect and try to send: the send in
    // progress drops the request.
    program.env.whileModal = [&] {
        program.ConnectTo(device.Path());
        form.SendPortData("nested");
        form.ButtonSendClick();
    };
    form.MainStrCmd->setText(QStringLiteral("AT"));
    form.ButtonSendClick();
    EXPECT_EQ(program.env.modalWindows, QStringList{"OpenPortError"});
    ASSERT_TRUE(form.PortOpen());
    EXPECT_TRUE(LogLines().isEmpty());
    EXPECT_EQ(form.tx->queue.sendCount, 0);
    EXPECT_TRUE(form.tx->history.Listed().empty());

    // The guard is cleared afterwards: the next send goes out, and it is the first.
    program.env.whileModal = nullptr;
    EXPECT_EQ(SendAndReceive(QStringLiteral("AT"), 3), "AT\r");
    EXPECT_EQ(form.tx->queue.sendCount, 1);
}

TEST_F(SendPath, SentCommandsFillTheHistory) {
    Connect();
    for (const char* c : {"A", "B", "C", "B"}) {
        SendAndReceive(QString::fromLatin1(c), 2);
    }
    EXPECT_EQ(HistoryShown(), (QStringList{"B", "C", "A"}));
}

TEST_F(SendPath, LongCommandsAreSentInFullButNotRecorded) {
    Connect();
    const QString recorded(254, QLatin1Char('r'));
    const QString tooLong(255, QLatin1Char('n'));
    EXPECT_EQ(SendAndReceive(recorded, 255), recorded.toStdString() + "\r");
    EXPECT_EQ(SendAndReceive(tooLong, 256), tooLong.toStdString() + "\r");
    EXPECT_EQ(HistoryShown(), QStringList{recorded});
    EXPECT_EQ(form.tx->queue.sendCount, 2);
}

TEST_F(SendPath, PacketOfMoreThan2048BytesIsRefused) {
    Connect();
    // 2047 characters and the CR of the tail make a full packet, which goes out.
    const QString full(2047, QLatin1Char('f'));
    EXPECT_EQ(SendAndReceive(full, 2048).size(), 2048u);
    ASSERT_EQ(form.tx->queue.txTotalBytes, 2048);

    const QString over(2048, QLatin1Char('o'));
    form.MainStrCmd->setText(over);
    form.ButtonSendClick();
    EXPECT_EQ(program.env.messages, QStringList{kTooLong});
    EXPECT_EQ(form.tx->queue.txTotalBytes, 2048);
    EXPECT_EQ(form.tx->queue.sendCount, 1);
    EXPECT_EQ(LogLines().size(), 1);
    EXPECT_TRUE(form.tx->history.Listed().empty());
    // Nothing of it reached the line: the next send's bytes are all the device sees.
    EXPECT_EQ(SendAndReceive(QStringLiteral("M"), 2), "M\r");
}

// A log file on a full device: the entry that fails is the sent one, or one taken in
// from what the device had sent.
struct FullLogRow {
    const char* name;
    std::string waiting;
    friend void PrintTo(const FullLogRow& row, std::ostream* out) { *out << row.name; }
};

class FullLog : public SendPath, public ::testing::WithParamInterface<FullLogRow> {};

TEST_P(FullLog, FailedEntryEndsTheSendBeforeAnyByteAndAnyCount) {
    ASSERT_EQ(::symlink("/dev/full", program.folder.File(LogFileName(program.env.clock)).c_str()),
              0);
    Connect();
    form.StartLogClick();
    ASSERT_TRUE(program.env.messages.isEmpty());
    if (!GetParam().waiting.empty()) {
        device.Answer(GetParam().waiting);
        ASSERT_TRUE(WaitQueued(static_cast<int>(GetParam().waiting.size())));
    }
    form.MainStrCmd->setText(QStringLiteral("AT"));
    form.ButtonSendClick();
    ASSERT_EQ(program.env.messages.size(), 1);
    EXPECT_TRUE(program.env.messages[0].startsWith(QStringLiteral("No space left on device")));
    EXPECT_EQ(form.tx->queue.sendCount, 0);
    EXPECT_EQ(form.LSend->text(), QStringLiteral("Send: 0"));
    EXPECT_EQ(form.tx->queue.txTotalBytes, 0u);
    EXPECT_FALSE(form.tx->queue.outgoing.Active());
    EXPECT_FALSE(form.tx->queue.busy);

    // Recording has paused after the report, so sending works again; the device sees
    // nothing of the failed send.
    device.ClearWritten();
    form.MainStrCmd->setText(QStringLiteral("M"));
    form.ButtonSendClick();
    ASSERT_TRUE(device.WaitForWritten(2));
    EXPECT_EQ(device.Written(), "M\r");
    EXPECT_EQ(form.tx->queue.sendCount, 1);
    EXPECT_EQ(program.env.messages.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(SendPath, FullLog,
                         ::testing::Values(FullLogRow{"SentEntry", ""},
                                           FullLogRow{"TakenInEntry", "GPS"}),
                         [](const ::testing::TestParamInfo<FullLogRow>& info) {
                             return info.param.name;
                         });

}  // namespace
