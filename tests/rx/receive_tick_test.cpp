// The receive tick with a real pseudo-terminal as device: packets by the inactivity
// time and by size, the buffer's bound, a late tick's reads, LF-only packets, the busy flag and the
// port being closed with bytes collected.
#include <QRadioButton>

#include "receive_fixture.h"

namespace {

// Bytes 0..250 over and over: every packet's place in the stream is recognisable.
std::string Pattern(size_t size, size_t start = 0) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((start + i) % 251);
    }
    return bytes;
}

// The packets a HEX view shows, turned back into bytes. HEX entries have no line
// breaks, and the view of a window never shown does not wrap.
std::vector<std::string> HexPackets(const QStringList& lines) {
    std::vector<std::string> packets;
    for (const QString& line : lines) {
        std::string packet;
        for (const QString& pair : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            packet.push_back(static_cast<char>(pair.toInt(nullptr, 16)));
        }
        packets.push_back(packet);
    }
    return packets;
}

class ReceiveTick : public ReceiveFixture {
  protected:
    void SetUp() override { Connect(); }
};

TEST_F(ReceiveTick, TimeoutZeroJoinsConsecutiveTicksUntilOneFindsNothing) {
    Send("AB");
    Tick();
    Send("CD\r");
    Tick();
    EXPECT_EQ(Shown(), QStringList());
    EXPECT_EQ(form.rx->rxCount, 5);
    Tick();
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("ABCD")});
    EXPECT_EQ(form.rx->rxCount, 0);
    EXPECT_EQ(form.rx->readCount, 2);
    EXPECT_EQ(form.LRead->text(), QStringLiteral("Read: 2"));
}

TEST_F(ReceiveTick, PacketCompletesOnlyAfterMoreThanTheTimeout) {
    form.state.rxTimeoutMs = 50;
    Send("ping");
    Tick();
    Tick(50);
    EXPECT_EQ(Shown(), QStringList());
    Tick(1);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("ping")});
}

TEST_F(ReceiveTick, NegativeTimeoutCompletesInTheTickThatRead) {
    form.state.rxTimeoutMs = -1;
    Send("abc");
    Tick();
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("abc")});
}

TEST_F(ReceiveTick, StreamThatNeverPausesGivesPacketsOf1501To2048Bytes) {
    form.RBHEX->setChecked(true);
    const std::string stream = Pattern(20 * 700);
    for (size_t at = 0; at < stream.size(); at += 700) {
        Send(stream.substr(at, 700));
        Tick();
    }
    while (form.rx->rxCount > 0 || (form.PortQueuedInput(), form.state.comStat.cbInQue > 0)) {
        Tick();
    }
    const std::vector<std::string> packets = HexPackets(Shown());
    ASSERT_GE(packets.size(), 5u);
    std::string joined;
    for (size_t i = 0; i < packets.size(); ++i) {
        if (i + 1 < packets.size()) {  // the last one ends with the stream
            EXPECT_GE(packets[i].size(), 1501u) << "packet " << i;
            EXPECT_LE(packets[i].size(), 2048u) << "packet " << i;
        }
        joined += packets[i];
    }
    EXPECT_EQ(joined, stream);
    EXPECT_EQ(static_cast<size_t>(form.rx->rxTotalBytes), stream.size());
}

TEST_F(ReceiveTick, ThreeThousandBytesWaitingGive2048Then952) {
    form.RBHEX->setChecked(true);
    const std::string bytes = Pattern(3000);
    Send(bytes);
    Tick();
    EXPECT_EQ(form.rx->rxCount, 0);
    ASSERT_EQ(HexPackets(Shown()).size(), 1u);
    Tick();
    EXPECT_EQ(form.rx->rxCount, 952);
    Tick();
    const std::vector<std::string> packets = HexPackets(Shown());
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0], bytes.substr(0, 2048));
    EXPECT_EQ(packets[1], bytes.substr(2048));
    EXPECT_EQ(form.StaticText3->text(), QStringLiteral("TX: 0 RX: 3000"));
}

// A tick that comes 5 ms after the last read stands for the ticks the window missed:
// it reads again behind the packet it completed, as those ticks would have.
TEST_F(ReceiveTick, ALateTickMakesTheReadsOfTheTicksItMissed) {
    form.RBHEX->setChecked(true);
    Send("x");
    Tick();
    Tick();  // completes "x"
    ASSERT_EQ(form.rx->readCount, 1);
    ASSERT_EQ(form.rx->rxCount, 0);
    const std::string bytes = Pattern(3000);
    Send(bytes);
    Tick(5);
    EXPECT_EQ(form.rx->readCount, 3);
    EXPECT_EQ(form.rx->rxCount, 952);  // the second read: short of the threshold
    Tick();
    const std::vector<std::string> packets = HexPackets(Shown());
    ASSERT_EQ(packets.size(), 3u);
    EXPECT_EQ(packets[1], bytes.substr(0, 2048));
    EXPECT_EQ(packets[2], bytes.substr(2048));
}

TEST_F(ReceiveTick, LineFeedsOnlyLeaveNoLineInAsciiAndALineInHex) {
    Send("\n\n");
    Tick();
    Tick();
    EXPECT_EQ(form.rx->rxCount, 0);
    EXPECT_EQ(Shown(), QStringList());
    form.RBHEX->setChecked(true);
    Send("\n\n");
    Tick();
    Tick();
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("0A 0A")});
    EXPECT_EQ(form.rx->readCount, 2);
}

TEST_F(ReceiveTick, FilterSeesTheWholeEntryUpToItsEnd) {
    form.FiltrLog->setText(QStringLiteral("OK"));
    Send("abOK");
    Tick();
    Tick();
    Send("cdOK\r");
    Tick();
    Tick();
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("abOK"), QStringLiteral("cdOK")}));
}

TEST_F(ReceiveTick, BusyFlagMakesTheTickOnlyClearIt) {
    Send("xyz\r");
    form.rx->rxBusy = true;
    Tick();
    EXPECT_FALSE(form.rx->rxBusy);
    EXPECT_EQ(form.rx->readCount, 0);
    EXPECT_EQ(form.rx->rxCount, 0);
    Tick();
    EXPECT_EQ(form.rx->readCount, 1);
}

TEST_F(ReceiveTick, BytesCollectedBeforeAClosePacketAfterTheReopen) {
    form.state.rxTimeoutMs = 1000;
    Send("kept");
    Tick();
    form.BTConnectClick();  // disconnect
    ASSERT_FALSE(form.PortOpen());
    Tick(5000);
    EXPECT_EQ(form.rx->rxCount, 4);
    Connect();
    Tick();
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("kept")});
}

}  // namespace
