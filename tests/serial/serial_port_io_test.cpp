// Moving bytes: writing, reading what waits, discarding, and a device that stops reading.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QTest>
#include <cerrno>
#include <chrono>
#include <future>
#include <string>

#include "serial/serial_port.h"
#include "support/fake_device.h"
#include "support/temp_dir.h"

namespace {

// Every byte value, so no translation of any control character can hide.
std::string AllByteValues(int repeats) {
    std::string bytes;
    for (int r = 0; r < repeats; ++r) {
        for (int value = 0; value < 256; ++value) {
            bytes.push_back(static_cast<char>(value));
        }
    }
    return bytes;
}

class PortTraffic : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(port.Open(device.Path()), PortResult::Ok);
        ASSERT_EQ(port.Apply(LineSettings{115200, 8, 0, OneStopBit}), PortResult::Ok);
    }

    bool WaitForQueued(int count) {
        return QTest::qWaitFor([&] { return port.QueuedInput() == count; }, 10000);
    }

    // Writes straight to the descriptor until the terminal takes no more, as a device
    // that never reads leaves it. Returns how many bytes went in.
    size_t FillOutput() {
        const std::string block(1024, 'f');
        size_t total = 0;
        for (;;) {
            const ssize_t written = ::write(port.Descriptor(), block.data(), block.size());
            if (written > 0) {
                total += static_cast<size_t>(written);
            } else if (written < 0 && errno == EINTR) {
                continue;
            } else {
                EXPECT_EQ(errno, EAGAIN);
                return total;
            }
        }
    }

    TempWorkDir folder;
    FakeDevice device{folder.File("ttyFAKE0")};
    SerialPort port;
};

TEST_F(PortTraffic, WriteReachesTheDeviceByteForByte) {
    const std::string bytes = AllByteValues(12);
    ASSERT_EQ(port.Write(bytes.data(), bytes.size(), 115200), PortResult::Ok);
    ASSERT_TRUE(device.WaitForWritten(bytes.size()));
    EXPECT_EQ(device.Written(), bytes);
}

TEST_F(PortTraffic, EmptyWriteSendsNothing) {
    EXPECT_EQ(port.Write("", 0, 115200), PortResult::Ok);
    ASSERT_EQ(port.Write("z", 1, 115200), PortResult::Ok);
    ASSERT_TRUE(device.WaitForWritten(1));
    EXPECT_EQ(device.Written(), "z");
}

TEST_F(PortTraffic, AnswerIsQueuedAndReadInPieces) {
    const std::string bytes = AllByteValues(1);
    device.Answer(bytes);
    ASSERT_TRUE(WaitForQueued(256));
    std::string received;
    char buffer[100];
    while (received.size() < bytes.size()) {
        const int got = port.Read(buffer, sizeof buffer);
        ASSERT_GT(got, 0);
        ASSERT_LE(got, 100);
        received.append(buffer, static_cast<size_t>(got));
    }
    EXPECT_EQ(received, bytes);
    EXPECT_EQ(port.QueuedInput(), 0);
    // Nothing waits: the read returns at once with nothing.
    EXPECT_EQ(port.Read(buffer, sizeof buffer), 0);
}

TEST_F(PortTraffic, DiscardDropsUnreadInput) {
    device.Answer("stale!");
    ASSERT_TRUE(WaitForQueued(6));
    port.Discard();
    EXPECT_EQ(port.QueuedInput(), 0);
    char buffer[16];
    EXPECT_EQ(port.Read(buffer, sizeof buffer), 0);

    device.Answer("new");
    ASSERT_TRUE(WaitForQueued(3));
    ASSERT_EQ(port.Read(buffer, sizeof buffer), 3);
    EXPECT_EQ(std::string(buffer, 3), "new");
}

TEST_F(PortTraffic, DiscardDropsOutputTheDeviceHasNotTaken) {
    const size_t filled = FillOutput();
    port.Discard();
    EXPECT_LT(device.Written().size(), filled);
    // The line is free again.
    device.ClearWritten();
    ASSERT_EQ(port.Write("after", 5, 115200), PortResult::Ok);
    ASSERT_TRUE(device.WaitForWritten(5));
    EXPECT_EQ(device.Written(), "after");
}

TEST_F(PortTraffic, WriteToADeviceThatNeverReadsEndsWithinItsBound) {
    FillOutput();
    // At 3 Mbaud the bound for these bytes is under three seconds.
    const std::string bytes(256 * 1024, 'w');
    std::future<PortResult> writing = std::async(
        std::launch::async, [&] { return port.Write(bytes.data(), bytes.size(), 3000000); });
    if (writing.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ADD_FAILURE() << "the write did not end";
        device.Unplug();  // hangs the descriptor up, so the write ends after all
    }
    EXPECT_EQ(writing.get(), PortResult::Failed);
    EXPECT_EQ(port.LastErrno(), ETIMEDOUT);
    // The port is still usable: a purge and a write go through.
    port.Discard();
    device.ClearWritten();
    ASSERT_EQ(port.Write("ok", 2, 115200), PortResult::Ok);
    ASSERT_TRUE(device.WaitForWritten(2));
    EXPECT_EQ(device.Written(), "ok");
}

TEST_F(PortTraffic, WriteSomeTakesWhatTheLineTakesAndNeverWaits) {
    device.StopReading();
    size_t written = 99;
    EXPECT_EQ(port.WriteSome("held", written), PortResult::Ok);
    EXPECT_EQ(written, 0u);  // no room: nothing went, and no failure
    device.ResumeReading();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            EXPECT_EQ(port.WriteSome("held", written), PortResult::Ok);
            return written == 4;
        },
        10000));
    ASSERT_TRUE(device.WaitForWritten(4));
    EXPECT_EQ(device.Written(), "held");
    EXPECT_EQ(port.OutputQueued(), 0);  // a pseudo-terminal keeps no output queue
}

TEST_F(PortTraffic, DiscardOutputKeepsWhatTheDeviceSent) {
    device.Answer("kept");
    ASSERT_TRUE(WaitForQueued(4));
    FillOutput();
    port.DiscardOutput();
    EXPECT_EQ(port.QueuedInput(), 4);
    device.ClearWritten();
    size_t written = 0;
    ASSERT_EQ(port.WriteSome("new", written), PortResult::Ok);
    EXPECT_EQ(written, 3u);
}

TEST_F(PortTraffic, WriteSomeOnAGoneOrClosedDeviceFails) {
    size_t written = 0;
    device.Unplug();
    EXPECT_NE(port.WriteSome("x", written), PortResult::Ok);
    EXPECT_EQ(written, 0u);
    port.Close();
    EXPECT_EQ(port.WriteSome("x", written), PortResult::Failed);
    EXPECT_EQ(port.OutputQueued(), -1);
}

}  // namespace
