#pragma once
// The arithmetic of the receive tick: the week clock, the gap statistics, when a packet
// is complete, and the steps of the inactivity time.
#include <QDateTime>
#include <cstdint>
#include <string_view>

#include "platform/data_mode.h"

// Packets grow until no byte has come for longer than the inactivity time, or until
// more than this many bytes have collected.
constexpr int32_t kPacketThreshold = 1500;

// Local time as milliseconds since Monday 00:00:00.000 of the current week, 0..604799999.
int32_t WeekMilliseconds(const QDateTime& local);

// The week-clock times of the last two reads.
struct ReadTimes {
    int32_t prevReadTime = 0;
    int32_t lastReadTime = 0;
};

// Records a read at now and folds the gap since the previous read into the shortest and
// longest gap. The first read of the run and a read across the weekly fall-back have no
// gap; then nothing changes and the result is false (the labels keep their texts).
bool RecordReadGap(ReadTimes& times, int32_t now, int32_t& minReadGap, int32_t& maxReadGap);

// How many reads a tick makes for the ticks it stands for: one for each millisecond
// since the last read, at most kMaxReadsPerTick. The tick stands for the ticks the
// event loop could not run while it drew or handled the user, so a busy window still
// takes in a full buffer a millisecond; a further read is made only while the previous
// one emptied the buffer by completing a packet (or, with packets ending at line ends,
// its lines) and bytes still wait. Beyond these it
// reads on only while a whole buffer waits, which the next tick would read and complete
// at once. The first read and a read across the
// weekly fall-back stand for one tick.
constexpr int kMaxReadsPerTick = 8;
int ReadsThisTick(int32_t now, int32_t lastReadTime);

// The quiet time of a tick: how long no byte has come. lastRxActivity follows the week
// clock back at its fall-back and moves to now when bytes were waiting.
int32_t QuietTime(int32_t now, bool bytesWaiting, int32_t& lastRxActivity);

// What a tick does with the buffer once it has read: nothing, complete it by force
// (ASCII once the quiet time has run out), or ask for completion without force.
enum class TickCompletion { None, Forced, Unforced };
TickCompletion TickCompletionFor(int32_t quiet, int32_t rxTimeoutMs, DataMode mode,
                                 int32_t rxCount);

// Whether the tick after this one may be left out although bytes are buffered: nothing
// waits, no byte has come for the inactivity time (quiet, measured at this tick), so the
// next tick would only complete the packet, and no answer waits for it (the after-answer
// mode sends the next command the moment the answer is complete). The packet is then
// completed at that tick's time by a timer of its own, or sooner by whatever comes
// first after it (the next bytes, a batch, a send), as that tick would have completed
// it; the receive timer rests meanwhile. Reads in consecutive ticks (readGap, between
// the last two reads, 0 or 1) show bytes coming all the time: the next tick is likely to
// read more, and the timer keeps ticking.
bool CompletionCanWait(int32_t quiet, int32_t rxTimeoutMs, bool answerAwaited, int32_t readGap);

// Whether the buffered bytes are completed as a packet: always in HEX; in ASCII when
// forced, when they end in CR or LF, or beyond the threshold.
bool PacketComplete(DataMode mode, bool force, std::string_view buffered);

// With packets ending at line ends: how many of the buffered bytes form the first packet,
// up to and including its line end (CR, LF or CR LF); 0 when they hold no line end yet.
// A CR as the last byte waits, as its LF may come with the next read: the CR LF then
// stays one line end and belongs to this packet.
size_t LineEndPacketLength(std::string_view buffered);

// One click of the inactivity time's spinner, 0..100000 in growing steps.
int32_t StepRxTimeout(int32_t value, bool up);
