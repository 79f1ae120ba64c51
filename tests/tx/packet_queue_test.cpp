// The order of packets and the writer's rule: when the packet going out needs more
// writing, is draining, has left, or has stalled long enough to be given up.
#include <gtest/gtest.h>

#include "tx/packet_queue.h"

namespace {

// One look at the line: what the driver took since the last look, what it still holds
// unsent, and the clock.
struct Look {
    size_t taken;
    int queued;
    int64_t nowMs;
    WriteStep expected;
};

struct WriterRow {
    const char* name;
    size_t packetSize;
    std::vector<Look> looks;
    friend void PrintTo(const WriterRow& row, std::ostream* out) { *out << row.name; }
};

class WriterSteps : public ::testing::TestWithParam<WriterRow> {};

TEST_P(WriterSteps, FollowTheLine) {
    OutgoingPacket packet;
    packet.Begin(std::string(GetParam().packetSize, 'p'), 10000);
    int n = 0;
    for (const Look& look : GetParam().looks) {
        packet.Taken(look.taken);
        EXPECT_EQ(packet.Next(look.queued, look.nowMs), look.expected) << "look " << n;
        ++n;
    }
}

using enum WriteStep;

INSTANTIATE_TEST_SUITE_P(
    Packets, WriterSteps,
    ::testing::Values(
        WriterRow{"AllTakenAndSentAtOnce", 2048, {{2048, 0, 10000, Done}}},
        WriterRow{
            "AllTakenThenDrained",
            2048,
            {{2048, 2048, 10000, AwaitDrain}, {0, 900, 10400, AwaitDrain}, {0, 0, 10700, Done}}},
        WriterRow{"PartlyTakenWaitsForRoom",
                  2048,
                  {{1000, 1000, 10000, Write}, {1048, 1500, 10300, AwaitDrain}}},
        WriterRow{"NothingTakenForJustUnderASecondGoesOnWaiting",
                  2048,
                  {{0, 0, 10000, Write}, {0, 0, 10999, Write}}},
        WriterRow{
            "NothingTakenForASecondGivesUp", 2048, {{0, 0, 10000, Write}, {0, 0, 11000, GiveUp}}},
        // Bytes moving from the packet into the driver's queue are not on the line yet.
        WriterRow{
            "BytesOnlyMovingIntoAStuckQueueAreNoProgress",
            2048,
            {{1000, 1000, 10000, Write}, {500, 1500, 10600, Write}, {0, 1500, 11000, GiveUp}}},
        WriterRow{"DrainThatStopsGivesUp",
                  2048,
                  {{2048, 2048, 10000, AwaitDrain},
                   {0, 100, 10500, AwaitDrain},
                   {0, 100, 11499, AwaitDrain},
                   {0, 100, 11500, GiveUp}}},
        WriterRow{"EveryMoveStartsTheSecondAnew",
                  2048,
                  {{100, 0, 10900, Write},
                   {100, 0, 11800, Write},
                   {0, 0, 12700, Write},
                   {0, 0, 12800, GiveUp}}},
        WriterRow{"ClockThatWentBackStartsTheSecondAnew",
                  2048,
                  {{0, 0, 5000, Write}, {0, 0, 5999, Write}, {0, 0, 6000, GiveUp}}},
        WriterRow{"FailedQueueQueryCountsAsNothingQueued", 16, {{16, -1, 10000, Done}}}),
    [](const ::testing::TestParamInfo<WriterRow>& info) { return info.param.name; });

TEST(OutgoingPacket, UnsentIsWhatTheDriverHasNotTaken) {
    OutgoingPacket packet;
    EXPECT_FALSE(packet.Active());
    packet.Begin("abcdef", 0);
    EXPECT_TRUE(packet.Active());
    packet.Taken(2);
    EXPECT_EQ(packet.Unsent(), "cdef");
    packet.Taken(10);  // never past the end
    EXPECT_EQ(packet.Unsent(), "");
    packet.End();
    EXPECT_FALSE(packet.Active());
    packet.Begin("xy", 0);  // the next packet starts from its first byte
    EXPECT_EQ(packet.Unsent(), "xy");
}

TEST(PacketQueue, KeepsTheOrderAndRefusesBeyondItsBound) {
    PacketQueue queue;
    for (size_t i = 0; i < PacketQueue::kMaxWaiting; ++i) {
        ASSERT_TRUE(queue.Push({std::to_string(i), "body " + std::to_string(i)}));
    }
    EXPECT_TRUE(queue.Full());
    EXPECT_FALSE(queue.Push({"refused", ""}));
    EXPECT_EQ(queue.Size(), PacketQueue::kMaxWaiting);
    for (size_t i = 0; i < PacketQueue::kMaxWaiting; ++i) {
        const std::optional<Composition> next = queue.Pop();
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(next->packet, std::to_string(i));
        EXPECT_EQ(next->body, "body " + std::to_string(i));
    }
    EXPECT_FALSE(queue.Pop().has_value());
    EXPECT_TRUE(queue.Empty());
}

struct DrainRow {
    int queued;
    uint32_t baud;
    int expectedMs;
};

TEST(DrainCheck, LooksAgainAfterTheLineTimeWithinOneTo100Ms) {
    const DrainRow rows[] = {
        {0, 9600, 1},       // nothing queued: at once
        {1, 115200, 1},     // less than a millisecond on the line
        {96, 9600, 100},    // exactly 100 ms
        {48, 9600, 50},     // half of it
        {2048, 1200, 100},  // 17 s on the line: looked at every 100 ms
        {2048, 0, 1},       // no rate known
        {-1, 9600, 1},      // a failed query
    };
    for (const DrainRow& row : rows) {
        EXPECT_EQ(DrainCheckMs(row.queued, row.baud), row.expectedMs)
            << row.queued << " bytes at " << row.baud;
    }
}

}  // namespace
