// Streams faster than the ticks take in: a wake-up that finds many buffers waiting frames
// them into the packets the ticks would have made, bounded in the work it does before the
// event loop runs again; and a real flood from a pseudo-terminal reaches the log file
// whole.
//
// A pseudo-terminal never shows more than about 4 KB waiting, so the wake-ups that find
// more read a pipe made large enough to hold a megabyte: the receive object's port seams
// wired to it, as to a device whose driver queued that much.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "receive_fixture.h"
#include "rx/log_line.h"
#include "rx/log_stream_view.h"
#include "rx/receive_state.h"
#include "support/recording_environment.h"

namespace {

// Bytes 0..250 over and over: every packet's place in the stream is recognisable.
std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(i % 251);
    }
    return bytes;
}

// A pipe whose buffer holds a megabyte: what is written waits whole for the reader.
class BigPipe {
  public:
    static constexpr int kCapacity = 1 << 20;
    BigPipe() {
        if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0 ||
            ::fcntl(ends[1], F_SETPIPE_SZ, kCapacity) < kCapacity) {
            throw std::runtime_error("no pipe of a megabyte");
        }
    }
    ~BigPipe() {
        ::close(ends[0]);
        ::close(ends[1]);
    }
    BigPipe(const BigPipe&) = delete;
    BigPipe& operator=(const BigPipe&) = delete;

    int Reader() const { return ends[0]; }
    int Waiting() const {
        int count = 0;
        return ::ioctl(ends[0], FIONREAD, &count) == 0 ? count : 0;
    }
    // Writes all bytes at once; they must fit.
    void Write(const std::string& bytes) {
        ASSERT_EQ(::write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

  private:
    int ends[2] = {-1, -1};
};

class FloodWakeUp : public ::testing::Test {
  protected:
    void SetUp() override {
        rx.port.descriptor = [this] { return pipe.Reader(); };
        rx.port.read = [this](char* buffer, int n) {
            return static_cast<int>(std::max<ssize_t>(0, ::read(pipe.Reader(), buffer, n)));
        };
        rx.port.queuedInput = [this] { return pipe.Waiting(); };
        rx.choices = [this] { return choices; };
        rx.events.packet = [this](std::string_view packet, DataMode) {
            packets.emplace_back(packet);
        };
        rx.PortChanged();
    }
    // One receive tick, the clock first moved on by ms.
    void Tick(int ms = 1) {
        env.Advance(ms);
        rx.Tick();
    }
    std::vector<size_t> Sizes() const {
        std::vector<size_t> sizes;
        for (const std::string& packet : packets) {
            sizes.push_back(packet.size());
        }
        return sizes;
    }
    std::string Joined() const {
        std::string joined;
        for (const std::string& packet : packets) {
            joined += packet;
        }
        return joined;
    }

    RecordingEnvironment env;
    BigPipe pipe;
    LogStreamView logView;
    QTimer rxTimer;
    ReceiveState rx{nullptr, &logView, &rxTimer, nullptr};
    ReceiveChoices choices;
    std::vector<std::string> packets;
};

TEST_F(FloodWakeUp, AMegabyteWaitingGives512PacketsOf2048InOrder) {
    choices.withTime = true;
    choices.mode = DataMode::HEX;  // one view line an entry
    const std::string stream = Pattern(BigPipe::kCapacity);
    pipe.Write(stream);
    ASSERT_EQ(pipe.Waiting(), BigPipe::kCapacity);
    Tick();
    // One wake-up does a bounded share and leaves the rest to the port watch, which
    // takes it in from the event loop at once: the clock does not move meanwhile.
    EXPECT_EQ(rx.rxTotalBytes, static_cast<uint32_t>(ReceiveState::kMaxBytesPerWakeUp));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pipe.Waiting() == 0 && rx.rxCount == 0; }, 10000))
        << "left waiting: " << pipe.Waiting();
    EXPECT_EQ(Sizes(), std::vector<size_t>(512, 2048));
    EXPECT_TRUE(Joined() == stream) << "the packets are not the stream";
    EXPECT_EQ(rx.rxTotalBytes, static_cast<uint32_t>(BigPipe::kCapacity));
    // Every read counts, as each of the ticks would have counted its own; reads within
    // one millisecond measure no gap.
    EXPECT_EQ(rx.readCount, 512);
    EXPECT_EQ(rx.minReadGap, kNoReadGap);
    // Every entry has the stamp of the one millisecond in which it was read.
    const std::string stamp = TimeStampPrefix(LogDirection::RX, env.clock.time());
    rx.FlushLogView();
    const QStringList lines = rx.view.Lines();
    ASSERT_EQ(lines.size(), 512);
    for (const QString& line : lines) {
        ASSERT_EQ(line.left(static_cast<int>(stamp.size())).toStdString(), stamp);
    }
}

// Numbered lines, each ended by CR LF: every line's place in the stream is recognisable.
std::string Lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "$GPTXT,line " + std::to_string(i) + ",flood\r\n";
    }
    return text;
}

// With packets ending at line ends a read leaves the start of the next line buffered;
// a flood of lines is still taken in by the port watch, each line a packet of its own,
// while the clock stands still.
TEST_F(FloodWakeUp, ALineFloodIsTakenInLineByLineWithoutTheTicks) {
    rx.SetPacketOptions({.lineEndPackets = true});
    const std::string stream = Lines(20000);
    ASSERT_LT(stream.size(), static_cast<size_t>(BigPipe::kCapacity));
    pipe.Write(stream);
    Tick();
    EXPECT_GT(rx.rxTotalBytes, static_cast<uint32_t>(4 * 2048)) << "one wake-up read little";
    ASSERT_TRUE(QTest::qWaitFor([&] { return pipe.Waiting() == 0 && rx.rxCount == 0; }, 10000))
        << "left waiting: " << pipe.Waiting() << ", buffered: " << rx.rxCount;
    ASSERT_EQ(packets.size(), 20000u);
    EXPECT_EQ(packets.front(), "$GPTXT,line 0,flood\r\n");
    EXPECT_EQ(packets.back(), "$GPTXT,line 19999,flood\r\n");
    EXPECT_TRUE(Joined() == stream) << "the packets are not the stream";
}

// What one wake-up finds waiting, and the packets the ticks make of it: whole buffers
// complete at once, less than a whole buffer waits for the next tick, which completes it
// past the threshold or after the quiet time.
struct WaitingRow {
    const char* name;
    size_t waiting;
    std::vector<size_t> firstTick;  // the packets the wake-up completes
    std::vector<size_t> all;        // every packet, once the quiet time has run out
    friend void PrintTo(const WaitingRow& row, std::ostream* out) { *out << row.name; }
};

class WaitingAtOnce : public FloodWakeUp, public ::testing::WithParamInterface<WaitingRow> {};

TEST_P(WaitingAtOnce, FramesAsTheTicksWould) {
    const WaitingRow& row = GetParam();
    const std::string stream = Pattern(row.waiting);
    pipe.Write(stream);
    Tick();
    EXPECT_EQ(Sizes(), row.firstTick);
    for (int tick = 0; tick < 100 && (pipe.Waiting() > 0 || rx.rxCount > 0); ++tick) {
        Tick();
    }
    EXPECT_EQ(Sizes(), row.all);
    EXPECT_TRUE(Joined() == stream) << "the packets are not the stream";
}

const std::vector<size_t> k32Buffers(32, 2048);
std::vector<size_t> Then(std::vector<size_t> first, const std::vector<size_t>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

INSTANTIATE_TEST_SUITE_P(
    Floods, WaitingAtOnce,
    ::testing::Values(WaitingRow{"BelowTheThresholdWaitsForTheQuietTime", 1400, {}, {1400}},
                      WaitingRow{"ThreeThousandGive2048ThenTheRest", 3000, {2048}, {2048, 952}},
                      WaitingRow{"TwoWholeBuffers", 4096, {2048, 2048}, {2048, 2048}},
                      WaitingRow{"ThePartPastTheThresholdAtTheNextTick", 14000,
                                 std::vector<size_t>(6, 2048),
                                 Then(std::vector<size_t>(6, 2048), {1712})},
                      WaitingRow{"BeyondOneWakeUpsShareTheNextTickGoesOn", 100000, k32Buffers,
                                 Then(Then(k32Buffers, std::vector<size_t>(16, 2048)), {1696})}),
    [](const auto& info) { return std::string(info.param.name); });

// A flood with no line end at all, packets ending at line ends: the threshold cuts it
// into the packets it would cut without the option.
TEST_F(FloodWakeUp, AFloodWithoutALineEndIsCutByTheThreshold) {
    rx.SetPacketOptions({.lineEndPackets = true});
    const std::string stream(100000, 'x');
    pipe.Write(stream);
    Tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pipe.Waiting() == 0; }, 10000))
        << "left waiting: " << pipe.Waiting();
    for (int tick = 0; tick < 100 && rx.rxCount > 0; ++tick) {
        Tick();
    }
    const std::vector<size_t> sizes = Sizes();
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes, Then(std::vector<size_t>(48, 2048), {1696}));
    EXPECT_TRUE(Joined() == stream) << "the packets are not the stream";
}

// A real flood: the device writes as fast as the line takes it while the program runs
// on its event loop, its clock following real time. Every byte reaches the log file, in
// order, in packets of at most a buffer that all but the last pass the threshold: no
// inactivity time cuts one while the device writes.
class RealFlood : public RecordedReceive {};

// The HEX entries of the log file turned back into packets of bytes.
std::vector<std::string> HexEntries(const std::string& file) {
    std::vector<std::string> packets;
    for (const std::string& entry : LogFileEntries(file)) {
        packets.push_back(FromHex(entry));
    }
    return packets;
}

TEST_F(RealFlood, EveryByteReachesTheLogFileInPackets) {
    program.env.FollowRealTime();
    form.RBHEX->setChecked(true);
    form.state.rxTimeoutMs = 100000;
    const std::string stream = Pattern(2 << 20);
    std::string failure;
    std::thread writer([&] {
        try {
            device.Answer(stream);
        } catch (const std::exception& error) {
            failure = error.what();
        }
    });
    const bool allCame =
        QTest::qWaitFor([&] { return form.rx->rxTotalBytes >= stream.size(); }, 60000);
    writer.join();
    ASSERT_TRUE(failure.empty()) << failure;
    ASSERT_TRUE(allCame) << "received " << form.rx->rxTotalBytes;
    form.state.rxTimeoutMs = 0;  // the last packet completes at the next quiet tick
    ASSERT_TRUE(WaitFor([&] { return form.rx->rxCount == 0; }));
    const std::vector<std::string> entries = HexEntries(FileBytes());
    std::string joined;
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_LE(entries[i].size(), 2048u) << "entry " << i;
        if (i + 1 < entries.size()) {
            EXPECT_GT(entries[i].size(), 1500u) << "entry " << i;
        }
        joined += entries[i];
    }
    EXPECT_EQ(joined.size(), stream.size());
    EXPECT_TRUE(joined == stream) << "the log file is not the stream";
    EXPECT_EQ(form.rx->rxTotalBytes, stream.size());
}

}  // namespace
