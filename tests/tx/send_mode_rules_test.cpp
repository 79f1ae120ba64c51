// The decisions of the automatic send modes: the period's text, one period tick, the
// period timer's rest, and the after-answer step.
#include <gtest/gtest.h>

#include "tx/send_mode_rules.h"

namespace {

// The text must be a number from its first character to its last: a blank at either end, a decimal
// comma, an exponent or a hex prefix makes it no period, while leading zeros and one sign are
// accepted. 2147483647 is still a period; 2147483648 gives nullopt instead of wrapping or being
// clamped.
TEST(PeriodFromText, OnlyAWholeNumberWithin32BitsIsAPeriod) {
    struct Row {
        const char* text;
        // nullopt stands for no usable number and is distinct from 0 and the negative values,
        // which are periods.
        std::optional<int32_t> period;
    };
    const Row rows[] = {
        {"1000", 1000},
        {"0", 0},
        {"00042", 42},
        {"+7", 7},
        {"-5", -5},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {" 10", std::nullopt},
        {"10 ", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"12,5", std::nullopt},
    };
    for (const Row& row : rows) {
        // The quotes keep the empty row and those with a blank at an edge readable in a failure
        // message.
        EXPECT_EQ(PeriodFromText(row.text), row.period) << '"' << row.text << '"';
    }
}

// A key is refused only if it is printable and its text is neither empty nor exactly one digit.
// Backspace passes because it is not printable, so editing keys still reach the field.
TEST(PeriodKeyRefused, OnlyOneDigitIsTypedWhileOtherKeysPass) {
    struct Row {
        const char* name;
        bool printable;
        const char* typed;
        bool refused;
    };
    const Row rows[] = {
        {"a digit is typed", true, "7", false},
        {"the lowest digit is typed", true, "0", false},
        {"the highest digit is typed", true, "9", false},
        {"a letter is swallowed", true, "a", true},
        {"a sign is swallowed", true, "-", true},
        {"a Cyrillic letter is swallowed", true, "\xD0\xB6", true},
        {"two characters at once are swallowed", true, "12", true},
        {"a key that is no character passes", false, "\x08", false},
        {"a key with no text passes", true, "", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(PeriodKeyRefused(row.printable, row.typed), row.refused) << row.name;
    }
}

// 12 * 3600000 ms. Noon is far from both midnights, so a last send of 0 is long overdue for a
// period of 1000.
constexpr int32_t kNoon = 43200000;

// A tick in periodic mode at noon, period 1000, with the port open and nothing going
// out; the setters change one input each.
struct Tick : PeriodInputs {
    Tick() {
        periodMode = true;
        now = kNoon;
        period = 1000;
        portOpen = true;
    }
    // The comma operator assigns first and then yields the object, which lets the setters be
    // chained on a temporary.
    Tick& Now(int32_t ms) { return now = ms, *this; }
    Tick& Period(std::optional<int32_t> ms) { return period = ms, *this; }
    Tick& OtherMode() { return periodMode = false, *this; }
    Tick& Closed() { return portOpen = false, *this; }
    Tick& Busy() { return lineBusy = true, *this; }
    // The index counts from 0: File(2, 3) stands at the last line, File(3, 3) just past it.
    Tick& File(int32_t at, int32_t count, bool cycle = false) {
        fileMode = true;
        index = at;
        lineCount = count;
        cyclic = cycle;
        return *this;
    }
};

// A send is due only when now minus the last send exceeds the period: 1000 ms elapsed gives None,
// 1001 sends.
TEST(DecidePeriodTick, WhatOneTickDoes) {
    struct Row {
        const char* name;
        // Copied from the PeriodInputs base of the Tick, so the row does not refer to the
        // temporary. Tick adds no fields that the copy could lose.
        PeriodInputs in;
        int32_t lastSend;
        PeriodAction action;
        // Stays put when a due send is held back by a busy line, so the send remains due. It moves
        // to now on a send, at the end of a file, and when the clock has jumped back: 300 -
        // 86399900 is negative and would not exceed the period for almost a day.
        int32_t lastSendAfter;
    };
    const Row rows[] = {
        {"first tick of the run sends at once", Tick(), 0, PeriodAction::SendCommandLine, kNoon},
        {"exactly one period is not yet more", Tick(), kNoon - 1000, PeriodAction::None,
         kNoon - 1000},
        {"one millisecond more sends", Tick(), kNoon - 1001, PeriodAction::SendCommandLine, kNoon},
        {"another mode sends nothing", Tick().OtherMode(), 0, PeriodAction::None, 0},
        {"closed port sends nothing", Tick().Closed(), 0, PeriodAction::None, 0},
        {"no number sends nothing", Tick().Period(std::nullopt), 0, PeriodAction::None, 0},
        {"a due send waits for the packet on its way", Tick().Busy(), 0, PeriodAction::None, 0},
        {"after midnight the last send follows the clock back", Tick().Now(300), 86399900,
         PeriodAction::None, 300},
        {"after midnight with no number the clock is still followed",
         Tick().Now(300).Period(std::nullopt), 86399900, PeriodAction::None, 300},
        {"a file line", Tick().File(2, 3), 0, PeriodAction::SendFileLine, kNoon},
        {"the end of the file stops", Tick().File(3, 3), 0, PeriodAction::EndOfFile, kNoon},
        {"the end of the file with CiklSend starts again", Tick().File(3, 3, true), 0,
         PeriodAction::RestartFile, kNoon},
        {"the end of the file needs no free line", Tick().File(3, 3).Busy(), 0,
         PeriodAction::EndOfFile, kNoon},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PeriodStep step = DecidePeriodTick(row.in, row.lastSend);
        EXPECT_EQ(step.action, row.action);
        EXPECT_EQ(step.lastSend, row.lastSendAfter);
    }
}

// The rest is period + 1 minus the time elapsed, so 100 with 40 gone gives 61. It is at least 1,
// as for a period of -5, and is cut short by kPeriodMaxRestMs or by midnight: 300 ms before
// midnight a period of 500 rests 300, not 501.
TEST(PeriodRestMs, TheTimerSleepsUntilATickCouldFirstDoSomething) {
    struct Row {
        const char* name;
        PeriodInputs in;
        int32_t lastSend;
        int32_t rest;
    };
    const Row rows[] = {
        {"a send just now: the first moment past the period", Tick().Period(500), kNoon, 501},
        {"a short period", Tick().Period(10), kNoon, 11},
        {"part of the period gone", Tick().Period(100), kNoon - 40, 61},
        {"a long period: the clock is looked at again within the longest rest",
         Tick().Period(60000), kNoon, kPeriodMaxRestMs},
        {"due but waiting for the line", Tick().Busy(), 0, 1},
        {"midnight comes first", Tick().Now(kMsPerDay - 300).Period(500), kMsPerDay - 300, 300},
        {"closed port: only midnight", Tick().Closed().Now(kMsPerDay - 20), 0, 20},
        {"another mode", Tick().OtherMode(), 0, kPeriodMaxRestMs},
        {"a negative period is due at every tick", Tick().Period(-5), kNoon, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PeriodRestMs(row.in, row.lastSend), row.rest);
    }
}

TEST(DecideAfterAnswer, NextLineEndOfFileAndTheCycle) {
    struct Row {
        const char* name;
        bool fileMode;
        int32_t index;
        int32_t count;
        bool cyclic;
        AfterAnswerAction action;
        // Names a line to send only with SendFileLine; the other actions leave it at 0.
        int32_t line;
    };
    // The row without a file carries index 2 and count 3 to show that both are ignored outside
    // file mode.
    const Row rows[] = {
        {"no file: the command line", false, 2, 3, false, AfterAnswerAction::SendCommandLine, 0},
        {"the next line", true, 1, 3, false, AfterAnswerAction::SendFileLine, 1},
        {"the last line", true, 2, 3, false, AfterAnswerAction::SendFileLine, 2},
        {"the end", true, 3, 3, false, AfterAnswerAction::EndOfFile, 0},
        {"the end with CiklSend: the first line at once", true, 3, 3, true,
         AfterAnswerAction::SendFileLine, 0},
        {"an empty file", true, 0, 0, false, AfterAnswerAction::EndOfFile, 0},
        {"an empty file with CiklSend", true, 0, 0, true, AfterAnswerAction::None, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const AfterAnswer next = DecideAfterAnswer(row.fileMode, row.index, row.count, row.cyclic);
        EXPECT_EQ(next.action, row.action);
        EXPECT_EQ(next.line, row.line);
    }
}

}  // namespace
