/*
 * Reads the period and decides what the automatic send modes do next, in functions that keep no
 * state: the caller passes in the clock, the playback position and the last send time, and gets
 * the new values back. The last send time that DecidePeriodTick returns is what PeriodRestMs
 * expects when it works out the timer's rest.
 */
#include "tx/send_mode_rules.h"

#include <algorithm>
#include <limits>

bool PeriodKeyRefused(bool printable, std::string_view typed) {
    if (!printable || typed.empty()) {
        return false;
    }
    return !(typed.size() == 1 && typed.front() >= '0' && typed.front() <= '9');
}

std::optional<int32_t> PeriodFromText(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        // The limit is one above the largest int32_t, so that -2147483648 still parses; the
        // positive 2147483648 is refused once the sign is applied. Checking at each digit keeps a
        // long text from overflowing value.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) {
            return std::nullopt;
        }
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

namespace {

// Whether strictly more than the period has passed since lastSend.
bool PeriodRunOut(int32_t now, int32_t lastSend, int32_t period) {
    return int64_t{period} < int64_t{now} - lastSend;
}

}  // namespace

PeriodStep DecidePeriodTick(const PeriodInputs& in, int32_t lastSend) {
    PeriodStep step{PeriodAction::None, lastSend};
    if (!in.periodMode) {
        return step;
    }
    if (in.now < step.lastSend) {
        step.lastSend = in.now;  // midnight has passed since the last periodic send
    }
    if (!in.period || !PeriodRunOut(in.now, step.lastSend, *in.period) || !in.portOpen) {
        return step;
    }
    const bool sends = !in.fileMode || in.index < in.lineCount;
    // lastSend is not set to now here, so the send stays due and the next tick tries again.
    // Reaching the end of a file sends nothing and does not wait for the line.
    if (sends && in.lineBusy) {
        return step;
    }
    step.lastSend = in.now;
    if (!in.fileMode) {
        step.action = PeriodAction::SendCommandLine;
    } else if (in.index < in.lineCount) {
        step.action = PeriodAction::SendFileLine;
    } else {
        step.action = in.cyclic ? PeriodAction::RestartFile : PeriodAction::EndOfFile;
    }
    return step;
}

int32_t PeriodRestMs(const PeriodInputs& in, int32_t lastSend) {
    if (!in.periodMode) {
        return kPeriodMaxRestMs;  // selecting the periodic mode wakes the timer
    }
    // Midnight moves lastPeriodSend back, which changes when the next send comes.
    int64_t rest = std::min<int64_t>(kPeriodMaxRestMs, int64_t{kMsPerDay} - in.now);
    if (in.period && in.portOpen) {
        // The added 1 matches the strict comparison in PeriodRunOut: after a send at 5000 with a
        // period of 300, the next is due at 5301, so at 5100 the rest is 201.
        rest = std::min(rest, int64_t{lastSend} + *in.period + 1 - in.now);
    }
    return static_cast<int32_t>(std::clamp<int64_t>(rest, 1, kPeriodMaxRestMs));
}

AfterAnswer DecideAfterAnswer(bool fileMode, int32_t index, int32_t lineCount, bool cyclic) {
    if (!fileMode) {
        return {AfterAnswerAction::SendCommandLine, 0};
    }
    if (index == lineCount) {
        if (!cyclic) {
            return {AfterAnswerAction::EndOfFile, 0};
        }
        index = 0;
    }
    // An empty file with cyclic set fails this test, as index and lineCount are both 0, and so
    // ends in None instead of naming a line that does not exist.
    if (index < lineCount) {
        return {AfterAnswerAction::SendFileLine, index};
    }
    return {AfterAnswerAction::None, index};
}
