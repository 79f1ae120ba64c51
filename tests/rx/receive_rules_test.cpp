// The arithmetic of the receive tick: the week clock, gap statistics across the weekly
// fall-back, the quiet time, packet completion, the line ends that end a packet and the
// inactivity time's steps.
#include <gtest/gtest.h>

#include <QDateTime>
#include <climits>
#include <string>
#include <vector>

#include "rx/receive_rules.h"

namespace {

// 2027-01-04 is a Monday.
QDateTime At(int dayOfWeek, int hour, int minute, int second, int ms) {
    return QDateTime(QDate(2027, 1, 3 + dayOfWeek), QTime(hour, minute, second, ms));
}

TEST(WeekMilliseconds, CountsFromMondayMidnight) {
    EXPECT_EQ(WeekMilliseconds(At(1, 0, 0, 0, 0)), 0);
    EXPECT_EQ(WeekMilliseconds(At(1, 0, 0, 1, 5)), 1005);
    // Wednesday 12:30:15.250 is 60 hours, 30 minutes and 15 seconds into the week: 217815 seconds,
    // so 217815250 ms.
    EXPECT_EQ(WeekMilliseconds(At(3, 12, 30, 15, 250)),
              ((2 * 24 + 12) * 3600 + 30 * 60 + 15) * 1000 + 250);
    // One millisecond before the clock falls back to 0: a week has 604800000 ms, which still fits
    // an int32_t.
    EXPECT_EQ(WeekMilliseconds(At(7, 23, 59, 59, 999)), 604799999);
}

// Keeps what a run of reads carries from call to call. minGap starts at the largest value and
// maxGap at 0, so the first counted gap sets both; Read gives true when a gap was counted.
class ReadGaps : public ::testing::Test {
  protected:
    ReadTimes times;
    int32_t minGap = INT32_MAX;
    int32_t maxGap = 0;
    bool Read(int32_t now) { return RecordReadGap(times, now, minGap, maxGap); }
};

TEST_F(ReadGaps, FirstReadHasNoGapThenGapsFoldIn) {
    EXPECT_FALSE(Read(1000));
    EXPECT_EQ(minGap, INT32_MAX);
    EXPECT_TRUE(Read(1030));
    EXPECT_EQ(minGap, 30);
    EXPECT_EQ(maxGap, 30);
    EXPECT_TRUE(Read(1040));
    EXPECT_TRUE(Read(1140));
    EXPECT_EQ(minGap, 10);
    EXPECT_EQ(maxGap, 100);
}

TEST_F(ReadGaps, ReadsInTheSameMillisecondAreNoGap) {
    Read(500);
    // A gap of 0 is refused, which keeps the minimum from dropping to 0 when two ticks share a
    // millisecond.
    EXPECT_FALSE(Read(500));
    EXPECT_EQ(maxGap, 0);
}

TEST_F(ReadGaps, GapAcrossMondayFallBackIsNotCounted) {
    Read(604799000);
    Read(604799990);
    EXPECT_EQ(minGap, 990);
    // 10 - 604799990 is negative, so nothing is folded in, yet 10 becomes the last read: the read
    // at 40 then gives a gap of 30.
    EXPECT_FALSE(Read(10));  // Monday 00:00:00.010
    EXPECT_EQ(minGap, 990);
    EXPECT_EQ(maxGap, 990);
    EXPECT_TRUE(Read(40));
    EXPECT_EQ(minGap, 30);
}

TEST(ReadsThisTick, OneForEachMillisecondSinceTheLastReadWithinTheBound) {
    struct Row {
        int32_t now, lastRead;
        int reads;
    };
    // The difference now - lastRead is held between 1 and kMaxReadsPerTick: 1003 - 1000 gives 3
    // reads, 200 ms is cut to the bound, and 0 or a negative difference still gives 1. A lastRead
    // of 0 means no read yet, not a long delay.
    const Row rows[] = {
        {1000, 0, 1},     // the first read of the run
        {1000, 999, 1},   // on time
        {1000, 1000, 1},  // a second tick in the same millisecond
        {1003, 1000, 3},  // two ticks missed
        {1200, 1000, kMaxReadsPerTick},
        {10, 604799990, 1},  // across the weekly fall-back
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ReadsThisTick(row.now, row.lastRead), row.reads)
            << row.now << " after " << row.lastRead;
    }
}

TEST(QuietTime, RestartsWhenBytesWaitAndAtTheFallBack) {
    int32_t last = 0;
    EXPECT_EQ(QuietTime(100, true, last), 0);
    EXPECT_EQ(last, 100);
    EXPECT_EQ(QuietTime(151, false, last), 51);
    last = 604799990;
    // 30 - 604799990 would be negative, so the count starts again from 30, and the tick at 81
    // gives 51.
    EXPECT_EQ(QuietTime(30, false, last), 0);  // the week clock fell back
    EXPECT_EQ(last, 30);
    EXPECT_EQ(QuietTime(81, false, last), 51);
}

struct CompletionCase {
    const char* name;
    // GoogleTest finds this by argument lookup and prints the row's name in a failure, not the
    // struct's bytes.
    friend void PrintTo(const CompletionCase& row, std::ostream* out) { *out << row.name; }
    int32_t quiet;
    int32_t timeout;
    DataMode mode;
    int32_t rxCount;
    TickCompletion expected;
};

class TickCompletionTable : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(TickCompletionTable, Decides) {
    const CompletionCase& c = GetParam();
    EXPECT_EQ(TickCompletionFor(c.quiet, c.timeout, c.mode, c.rxCount), c.expected);
}

// Quiet must pass the timeout, not just reach it: 50 of 50 is None, 51 of 50 completes. ASCII is
// then Forced because PacketComplete would otherwise hold it back for a line end; HEX needs no
// force. 1501 bytes complete even with no quiet, Unforced, since PacketComplete lets that length
// through by itself. The names become test names, so they must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Ticks, TickCompletionTable,
    ::testing::Values(
        CompletionCase{"ReadingTickWithTimeoutZero", 0, 0, DataMode::ASCII, 10,
                       TickCompletion::None},
        CompletionCase{"QuietTickWithTimeoutZeroAscii", 1, 0, DataMode::ASCII, 10,
                       TickCompletion::Forced},
        CompletionCase{"QuietTickWithTimeoutZeroHex", 1, 0, DataMode::HEX, 10,
                       TickCompletion::Unforced},
        CompletionCase{"QuietExactlyTheTimeout", 50, 50, DataMode::ASCII, 10, TickCompletion::None},
        CompletionCase{"QuietPastTheTimeout", 51, 50, DataMode::ASCII, 10, TickCompletion::Forced},
        CompletionCase{"NegativeTimeoutCompletesTheReadingTick", 0, -1, DataMode::HEX, 1,
                       TickCompletion::Unforced},
        CompletionCase{"ThresholdReached", 0, 0, DataMode::ASCII, 1500, TickCompletion::None},
        CompletionCase{"ThresholdPassed", 0, 0, DataMode::ASCII, 1501, TickCompletion::Unforced}),
    [](const auto& info) { return std::string(info.param.name); });

// The tick after this one may be left out exactly when it would complete the packet by
// the inactivity time (TickCompletionFor one millisecond later), unless an answer waits
// or bytes have been coming every tick.
TEST(CompletionCanWait, WhenTheNextTickWouldOnlyCompleteAndNoAnswerWaits) {
    struct Row {
        int32_t quiet, timeout;
        bool answerAwaited;
        int32_t readGap;
        bool canWait;
    };
    // A read gap of 0 or 1 means bytes come without a pause, so the next tick may not be left out;
    // a negative gap comes from the week clock and does not count as short. At quiet 49 of 50 the
    // next tick stands at 50, not yet past the timeout.
    const Row rows[] = {
        {0, 0, false, 3, true},           // a line of a stream, timeout 0: the next tick completes
        {0, 0, true, 3, false},           // the same packet answers a command
        {49, 50, false, 3, false},        // the next tick still waits
        {50, 50, false, 3, true},         // the next tick's quiet passes the timeout
        {0, 0, false, 1, false},          // read in the tick before too: bytes keep coming
        {0, 0, false, 0, false},          // two reads in one millisecond
        {0, 0, false, 1000, true},        // the first read after a pause
        {0, 0, false, -604799000, true},  // across the weekly fall-back
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CompletionCanWait(row.quiet, row.timeout, row.answerAwaited, row.readGap),
                  row.canWait)
            << row.quiet << " of " << row.timeout << ", gap " << row.readGap;
        // Holds the table against TickCompletionFor one millisecond on, so the two rules cannot
        // drift apart; rows decided by an awaited answer or a gap of 0 or 1 would not match it.
        if (!row.answerAwaited && row.readGap > 1) {
            EXPECT_EQ(row.canWait, TickCompletionFor(row.quiet + 1, row.timeout, DataMode::ASCII,
                                                     10) == TickCompletion::Forced);
        }
    }
}

TEST(PacketComplete, AsciiWaitsForLineEndForceOrThreshold) {
    EXPECT_FALSE(PacketComplete(DataMode::ASCII, false, "abc"));
    EXPECT_TRUE(PacketComplete(DataMode::ASCII, true, "abc"));
    // A CR at the very end is enough here, while LineEndPacketLength still waits for a possible LF
    // after it.
    EXPECT_TRUE(PacketComplete(DataMode::ASCII, false, "abc\r"));
    EXPECT_TRUE(PacketComplete(DataMode::ASCII, false, "abc\n"));
    EXPECT_FALSE(PacketComplete(DataMode::ASCII, false, std::string(1500, 'x')));
    EXPECT_TRUE(PacketComplete(DataMode::ASCII, false, std::string(1501, 'x')));
    EXPECT_TRUE(PacketComplete(DataMode::HEX, false, "abc"));
}

struct StepCase {
    const char* name;
    friend void PrintTo(const StepCase& row, std::ostream* out) { *out << row.name; }
    int32_t from;
    bool up;
    int32_t to;
};

class TimeoutSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(TimeoutSteps, Step) {
    EXPECT_EQ(StepRxTimeout(GetParam().from, GetParam().up), GetParam().to);
}

// The step follows the size of the starting value: 1 below 10, 5 from 10, 50 from 100, and so on.
// So 95 goes up to 100, but 100 goes down to 50. Steps up stop at 100000: 99000 + 5000 is cut, and
// 150000 even falls to it. A negative value climbs by 1 and is not lowered.
INSTANTIATE_TEST_SUITE_P(
    Clicks, TimeoutSteps,
    ::testing::Values(StepCase{"ZeroUp", 0, true, 1}, StepCase{"ZeroDownStays", 0, false, 0},
                      StepCase{"NineUp", 9, true, 10}, StepCase{"OneDown", 1, false, 0},
                      StepCase{"TenDown", 10, false, 5}, StepCase{"NinetyFiveUp", 95, true, 100},
                      StepCase{"HundredDown", 100, false, 50},
                      StepCase{"NineHundredFiftyUp", 950, true, 1000},
                      StepCase{"ThousandDown", 1000, false, 500},
                      StepCase{"NineThousandFiveHundredUp", 9500, true, 10000},
                      StepCase{"TenThousandDown", 10000, false, 5000},
                      StepCase{"NinetyFiveThousandUp", 95000, true, 100000},
                      StepCase{"NinetyNineThousandUpIsCapped", 99000, true, 100000},
                      StepCase{"HundredThousandUpStays", 100000, true, 100000},
                      StepCase{"HundredThousandDown", 100000, false, 50000},
                      StepCase{"AboveTheTopUpIsCapped", 150000, true, 100000},
                      StepCase{"NegativeUpByOne", -5, true, -4},
                      StepCase{"NegativeDownStays", -5, false, -5}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST(LineEndPacketLength, TheFirstLineWithItsLineEnd) {
    struct Row {
        const char* name;
        std::string buffered;
        size_t length;
    };
    // A length of 0 means that no line is finished yet. A CR followed by LF takes it along, so
    // "A\r\nB" gives 3; followed by another byte it ends the packet itself. A CR as the last byte
    // gives 0, because its LF may come with the next read and would then be left over as an empty
    // line.
    const std::vector<Row> rows = {
        {"nothing", "", 0},
        {"no line end", "$GPGGA,1", 0},
        {"LF", "A\nB", 2},
        {"CR then more", "A\rB", 2},
        {"CR LF together", "A\r\nB", 3},
        {"CR last waits for its LF", "A\r", 0},
        {"LF CR is two line ends", "A\n\rB", 2},
        {"CR CR is two line ends", "A\r\rB", 2},
        {"a line end alone", "\n", 1},
        {"a line end first", "\r\nA", 2},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(LineEndPacketLength(row.buffered), row.length) << row.name;
    }
}

}  // namespace
