#pragma once
// The decisions of the automatic send modes as plain functions: what one tick of the
// period timer does, how long that timer may rest before a tick could do anything, and
// what the after-answer step sends. Times are the local time of day in milliseconds.
#include <cstdint>
#include <optional>
#include <string_view>

constexpr int32_t kMsPerDay = 86400000;
// The longest rest of the period timer: however far off its next send is, it looks at
// the clock again this often, so a clock set by the user is followed soon.
constexpr int32_t kPeriodMaxRestMs = 1000;

// The period in PeriodTX: a whole number (an optional sign and decimal digits, nothing
// else) within 32 bits; none for any other text, the empty one included.
std::optional<int32_t> PeriodFromText(std::string_view text);

// Whether PeriodTX swallows a key: only a typed character other than one digit is
// swallowed. typed is the key's text (UTF-8); printable tells whether it is a character
// at all: Backspace, Delete and the editing shortcuts are keys, and pass.
bool PeriodKeyRefused(bool printable, std::string_view typed);

// What a tick of the period timer looks at.
struct PeriodInputs {
    bool periodMode = false;  // RBPeriod selected
    int32_t now = 0;          // local time of day
    std::optional<int32_t> period;
    bool portOpen = false;
    bool lineBusy = false;  // a packet is going out or waiting its turn
    bool fileMode = false;
    int32_t index = 0;  // playbackIndex
    int32_t lineCount = 0;
    bool cyclic = false;  // CiklSend ticked
};

enum class PeriodAction {
    None,
    SendCommandLine,
    SendFileLine,  // the line at index; the position then moves on by one
    RestartFile,   // the end of the file with CiklSend: position 0, nothing sent
    EndOfFile,     // the end without CiklSend: the timer stops, position 0, the message
};

struct PeriodStep {
    PeriodAction action = PeriodAction::None;
    int32_t lastSend = 0;  // lastPeriodSend after the tick
};

// One tick, in periodic mode: a send comes at the first tick at which strictly more
// than the period has passed since the last periodic send (which follows the clock back
// across midnight), with the port open. A send that comes due while a packet is on its
// way waits for it, and the period then counts from the send that happens.
PeriodStep DecidePeriodTick(const PeriodInputs& in, int32_t lastSend);

// After a tick that left lastPeriodSend at lastSend: how long the timer may rest so that
// its next tick comes when a tick could first do something again, the period running
// out or midnight (1 ms while a due send waits for the line). Whatever else could make a
// tick matter sooner (the mode, the period's text, the port opening) wakes the timer.
int32_t PeriodRestMs(const PeriodInputs& in, int32_t lastSend);

enum class AfterAnswerAction {
    SendCommandLine,
    SendFileLine,  // the line at `line`; the position then becomes line + 1
    EndOfFile,     // the end without CiklSend: nothing sent, the message, position 0
    None,          // nothing sent; the position becomes `line`
};

struct AfterAnswer {
    AfterAnswerAction action = AfterAnswerAction::None;
    int32_t line = 0;
};

// The after-answer step: the command line without a file; with one, the next line, and
// at its end nothing (or with CiklSend the first line at once).
AfterAnswer DecideAfterAnswer(bool fileMode, int32_t index, int32_t lineCount, bool cyclic);
