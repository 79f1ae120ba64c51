// What the device sends while commands go out reaches the log whole and in order: a send
// takes in what waits before it goes out, its purge drops only what the program has not
// sent yet, and the take-in reads a bounded number of rounds, so a device that never
// stops cannot hold the window.
#include <unistd.h>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QRadioButton>
#include <QTest>
#include <atomic>
#include <thread>

#include "rx/receive_fixture.h"
#include "serial/serial_link.h"
#include "tx/send_state.h"

namespace {

// The device's stream: byte i is i modulo 251, so a gap or a repeat anywhere shows.
std::string Stream(size_t from, size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((from + i) % 251);
    }
    return bytes;
}

// The bytes of the received entries of a log file written in HEX mode, in order: the
// pairs of every entry that ends in the NUL of a received one, time stamps skipped.
std::string ReceivedInHexLog(const std::string& file) {
    std::string bytes;
    size_t at = 0;
    for (size_t end; (end = file.find("\r\n", at)) != std::string::npos; at = end + 2) {
        std::string_view line(file.data() + at, end - at);
        if (line.empty() || line.back() != '\0') {
            continue;  // a sent entry
        }
        line.remove_suffix(1);
        if (const size_t stamp = line.find(" < ] "); stamp != std::string::npos) {
            line.remove_prefix(stamp + 5);
        }
        for (size_t pair = 0; pair + 1 < line.size(); pair += 3) {
            bytes.push_back(
                static_cast<char>(std::stoi(std::string(line.substr(pair, 2)), nullptr, 16)));
        }
    }
    return bytes;
}

class ReceivedWhileSending : public ReceiveFixture {
  protected:
    static constexpr size_t kChunk = 16;

    void SetUp() override {
        Connect();
        form.RBHEX->setChecked(true);
        form.StartLogClick();
    }
    void TearDown() override { program.env.onNow = nullptr; }

    void SendCommand() {
        form.MainStrCmd->setText(QStringLiteral("50"));
        form.ButtonSendClick();
    }

    // A device that is never done: at every reading of the program's clock it sends the
    // next chunk of its stream and waits until the chunk waits in the port. The program
    // reads the clock at every step of a send with time stamps on (each entry's stamp),
    // so bytes wait after every read of the take-in, and more come between the take-in
    // and the purge. It stops after kFloodChunks, far more than a send reads, so a take-in
    // without bound would end too, and show it.
    static constexpr int kFloodChunks = 200;
    void AnswerAtEveryClockReading() {
        form.VisTime->setChecked(true);
        program.env.onNow = [this] {
            if (chunks >= kFloodChunks) {
                return;
            }
            const int waiting = std::max(0, form.link->Port().QueuedInput());
            device.Answer(Stream(streamed, kChunk));
            streamed += kChunk;
            ++chunks;
            QDeadlineTimer deadline(5000);
            while (form.link->Port().QueuedInput() < waiting + static_cast<int>(kChunk) &&
                   !deadline.hasExpired()) {
                ::usleep(100);
            }
        };
    }

    // Everything the device sent has been received and completed.
    bool AllReceived() {
        return WaitFor([&] { return form.rx->rxTotalBytes == streamed && form.rx->rxCount == 0; });
    }
    std::string LogFile() { return ReadFileBytes(program.folder.File(form.rx->logFileName)); }

    size_t streamed = 0;
    int chunks = 0;
};

TEST_F(ReceivedWhileSending, TakeInEndsAfterItsRoundsWhileTheDeviceGoesOn) {
    AnswerAtEveryClockReading();
    SendCommand();
    program.env.onNow = nullptr;
    // The send has returned, its entry after as many received ones as the take-in has
    // rounds, one a round, although bytes waited after each of them.
    const QStringList lines = form.rx->view.Lines();
    ASSERT_EQ(lines.size(), 33);
    for (int round = 0; round < 32; ++round) {
        EXPECT_TRUE(lines[round].contains(QStringLiteral(" < ] "))) << round;
    }
    EXPECT_TRUE(lines[32].contains(QStringLiteral(" > ] ")));
    EXPECT_EQ(form.tx->queue.sendCount, 1);
    EXPECT_GT(form.link->Port().QueuedInput(), 0);
    EXPECT_EQ(form.tx->queue.sendCount, 1);
    EXPECT_GT(form.link->Port().QueuedInput(), 0);
}

TEST_F(ReceivedWhileSending, BytesThatComeAfterTheTakeInOutliveThePurge) {
    AnswerAtEveryClockReading();
    SendCommand();
    program.env.onNow = nullptr;
    ASSERT_TRUE(device.WaitForWritten(1));
    ASSERT_TRUE(AllReceived()) << form.rx->rxTotalBytes << " of " << streamed;
    EXPECT_EQ(ReceivedInHexLog(LogFile()), Stream(0, streamed));
}

// A device streams at about 200 kB/s while a command goes out every few milliseconds.
TEST_F(ReceivedWhileSending, StreamArrivesWholeWhileSendsRun) {
    program.env.FollowRealTime();
    constexpr size_t kWrite = 256;
    constexpr int kWrites = 1000;
    std::atomic<bool> streaming = true;
    std::atomic<bool> failed = false;
    std::thread streamer([&] {
        try {
            for (int write = 0; write < kWrites; ++write) {
                device.Answer(Stream(write * kWrite, kWrite));
                ::usleep(1000);
            }
        } catch (...) {
            failed = true;
        }
        streaming = false;
    });
    int sends = 0;
    while (streaming) {
        QTest::qWait(3);
        SendCommand();
        ++sends;
        device.ClearWritten();  // the device takes what the program sends
    }
    streamer.join();
    ASSERT_FALSE(failed) << "the program stopped taking the stream";
    streamed = kWrite * kWrites;
    ASSERT_TRUE(AllReceived()) << form.rx->rxTotalBytes << " of " << streamed;
    EXPECT_EQ(ReceivedInHexLog(LogFile()), Stream(0, streamed));
    EXPECT_GT(sends, 100);
    EXPECT_TRUE(program.env.messages.isEmpty());
}

}  // namespace
