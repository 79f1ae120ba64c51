/*
 * Holds the decisions of the receive tick as functions of their arguments, without a clock or a
 * port of their own. What must last between ticks (the read times, the gaps, the last activity)
 * belongs to the caller and is updated through references.
 */
#include "rx/receive_rules.h"

#include <algorithm>

int32_t WeekMilliseconds(const QDateTime& local) {
    const QTime time = local.time();
    const int day = local.date().dayOfWeek();  // Monday 1 .. Sunday 7
    // Tuesday 01:02:03.004 gives 25 hours, 90000000, plus 120000 + 3000 + 4 = 90123004.
    return ((day - 1) * 24 + time.hour()) * 3600000 + time.minute() * 60000 + time.second() * 1000 +
           time.msec();
}

bool RecordReadGap(ReadTimes& times, int32_t now, int32_t& minReadGap, int32_t& maxReadGap) {
    times.prevReadTime = times.lastReadTime;
    times.lastReadTime = now;
    const int32_t gap = now - times.prevReadTime;
    // The times have moved on already, so the next gap counts from this read even when this one is
    // dropped. A second read in the same millisecond has gap 0 and is dropped too.
    if (gap <= 0 || times.prevReadTime <= 0) {
        return false;
    }
    minReadGap = std::min(minReadGap, gap);
    maxReadGap = std::max(maxReadGap, gap);
    return true;
}

int ReadsThisTick(int32_t now, int32_t lastReadTime) {
    const int32_t missed = now - lastReadTime;
    // A negative difference, after the weekly fall-back, also lands here. Otherwise 5 ms missed
    // give 5 reads, and 20 give 8.
    if (lastReadTime <= 0 || missed <= 1) {
        return 1;
    }
    return static_cast<int>(std::min<int32_t>(missed, kMaxReadsPerTick));
}

int32_t QuietTime(int32_t now, bool bytesWaiting, int32_t& lastRxActivity) {
    if (now < lastRxActivity || bytesWaiting) {
        lastRxActivity = now;
    }
    return now - lastRxActivity;
}

TickCompletion TickCompletionFor(int32_t quiet, int32_t rxTimeoutMs, DataMode mode,
                                 int32_t rxCount) {
    if (quiet > rxTimeoutMs) {
        return mode == DataMode::ASCII ? TickCompletion::Forced : TickCompletion::Unforced;
    }
    return rxCount > kPacketThreshold ? TickCompletion::Unforced : TickCompletion::None;
}

bool CompletionCanWait(int32_t quiet, int32_t rxTimeoutMs, bool answerAwaited, int32_t readGap) {
    const bool continuous = readGap >= 0 && readGap <= 1;
    // Here the limit itself is enough, while TickCompletionFor needs more: with a timeout of 20, a
    // quiet time of 20 completes nothing yet, but the next tick, at 21, will.
    return !answerAwaited && !continuous && quiet >= rxTimeoutMs;
}

bool PacketComplete(DataMode mode, bool force, std::string_view buffered) {
    if (mode == DataMode::HEX) {
        return true;
    }
    if (force || static_cast<int32_t>(buffered.size()) > kPacketThreshold) {
        return true;
    }
    return !buffered.empty() && (buffered.back() == '\r' || buffered.back() == '\n');
}

size_t LineEndPacketLength(std::string_view buffered) {
    const size_t end = buffered.find_first_of("\r\n");
    if (end == std::string_view::npos) {
        return 0;
    }
    if (buffered[end] == '\n') {
        return end + 1;
    }
    if (end + 1 == buffered.size()) {
        return 0;  // a CR whose LF may still come
    }
    return buffered[end + 1] == '\n' ? end + 2 : end + 1;
}

int32_t StepRxTimeout(int32_t value, bool up) {
    constexpr int32_t kMaximum = 100000;
    if (value >= kMaximum) {
        // No step up from here; a larger value (only from the settings file) is capped.
        return up ? kMaximum : value - 50000;
    }
    int32_t step;
    if (value < 10) {
        if (!up) {
            return value > 0 ? value - 1 : value;
        }
        step = 1;
    } else if (value < 100) {
        step = 5;
    } else if (value < 1000) {
        step = 50;
    } else if (value < 10000) {
        step = 500;
    } else {
        step = 5000;
    }
    // The step follows the present value's range in both directions: 95 goes up to 100, but 100
    // goes down to 50. The cap turns 98000 + 5000 into 100000.
    return up ? std::min(value + step, kMaximum) : value - step;
}
