// The receive tick: polls the open port every millisecond while bytes come, collects
// what arrives in rxBuffer and completes packets by the inactivity time or the size
// threshold. A tick that comes late (the window was drawing) makes the reads of the ticks
// it stands for; a tick that would only complete a packet may be left out (AfterTick).
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "app/main_window.h"
#include "platform/environment.h"
#include "platform/static_text.h"
#include "rx/log_line.h"
#include "rx/receive_rules.h"
#include "rx/receive_state.h"
#include "rx/rx_render.h"

void TForm1::RxTimerTimer() {
    // A tick that starts while another one waits in a message box, or right after one
    // that failed to log, only clears the flag.
    if (state.rxBusy) {
        state.rxBusy = false;
        return;
    }
    state.rxBusy = true;
    if (PortOpen()) {
        const int32_t now = WeekMilliseconds(Env().Now());
        if (!SettleDeferredPacket(now)) {
            return;  // rxBusy stays set: the next tick only clears it
        }
        rx->deferred.reset();
        const int reads = ReadsThisTick(now, rx->readTimes.lastReadTime);
        for (int read = 0; read < reads; ++read) {
            // A further read only takes in what waits behind a packet just completed.
            if (read > 0 && (state.rxCount > 0 || rx->inputDrained)) {
                break;
            }
            const bool came = ReadWaitingBytes(now) > 0;
            if (read > 0 && !came) {
                break;
            }
            if (!ReceiveRound(came, now)) {
                return;  // rxBusy stays set: the next tick only clears it
            }
        }
    }
    state.rxBusy = false;
    rx->AfterTick(WeekMilliseconds(Env().Now()));
}

bool TForm1::SettleDeferredPacket(int32_t now) {
    if (!rx->deferred) {
        return true;
    }
    const ReceiveState::Deferred deferred = *rx->deferred;
    // Past the left-out tick, or the week clock has fallen back since it.
    if (now <= deferred.due && now >= deferred.due - 1) {
        return true;
    }
    rx->deferred.reset();
    const TickCompletion completion = TickCompletionFor(
        deferred.due - state.lastRxActivity, state.rxTimeoutMs, DataModeNow(), state.rxCount);
    if (completion == TickCompletion::None) {
        rx->Wake();  // the inactivity time grew meanwhile: the ticks wait it out
        return true;
    }
    return ReadBufRxInLog(completion == TickCompletion::Forced, true, deferred.stamp);
}

bool TForm1::CompleteLeftPacket() {
    return !rx->deferred || SettleDeferredPacket(rx->deferred->due + 1);
}

bool TForm1::ReceiveRound(bool bytesCame, int32_t now) {
    const int32_t quiet = QuietTime(now, bytesCame, state.lastRxActivity);
    switch (TickCompletionFor(quiet, state.rxTimeoutMs, DataModeNow(), state.rxCount)) {
        case TickCompletion::Forced:
            return ReadBufRxInLog(true);
        case TickCompletion::Unforced:
            return ReadBufRxInLog(false);
        case TickCompletion::None:
            break;
    }
    return true;
}

int TForm1::ReadWaitingBytes(int32_t now) {
    const auto room = static_cast<uint32_t>(kRxBufferSize - state.rxCount);
    const int came = ReadComInBufRx(room);
    // A read that took less than it had room for emptied the port's queue: the timer
    // may rest after it (AfterTick), as bytes that come later wake the port watch.
    rx->inputDrained = static_cast<uint32_t>(came) < room;
    if (came <= 0) {
        return 0;
    }
    // A line error counted while these bytes came marks the entry they end up in.
    if (LineErrorsRose()) {
        rxEntryMarked = true;
    }
    ++state.readCount;
    rx->pendingCaptions.readCount = true;
    if (RecordReadGap(rx->readTimes, now, state.minReadGap, state.maxReadGap)) {
        rx->pendingCaptions.readGaps = true;
    }
    rx->ScheduleBatch();  // the captions follow with the next batch
    return came;
}

bool TForm1::TakeInBeforePurge() {
    // Each round reads what waits, at most what rxBuffer can hold, behind the bytes it
    // already holds, and completes it by force: the send is about to cut the packet.
    // Reading and logging a round takes far less than the line takes to bring 2048
    // bytes; the bound only keeps a port flooded by another program from holding the
    // window.
    constexpr int kMaxRounds = 32;
    if (!PortOpen()) {
        return true;
    }
    const int32_t now = WeekMilliseconds(Env().Now());
    // A packet left for later was read before the send: it comes first, once its tick
    // has passed. Until then it stays left, unless bytes that wait join it.
    if (!SettleDeferredPacket(now)) {
        return false;
    }
    for (int round = 0; round < kMaxRounds; ++round) {
        if (ReadWaitingBytes(now) <= 0) {
            break;
        }
        rx->deferred.reset();
        QuietTime(now, true, state.lastRxActivity);
        if (!ReadBufRxInLog(true, false)) {
            return false;
        }
    }
    return true;
}

int TForm1::ReadComInBufRx(uint32_t count) {
    const auto room = static_cast<uint32_t>(kRxBufferSize - state.rxCount);
    const int n = static_cast<int>(std::min(count, room));
    const int read = std::clamp(PortRead(state.rxBuffer.data() + state.rxCount, n), 0, n);
    state.rxTotalBytes += static_cast<uint32_t>(read);
    rx->pendingCaptions.byteTotals = true;  // shown by the batch, as the read count
    state.rxCount += read;
    return read;
}

bool TForm1::ReadBufRxInLog(bool force, bool answerDrivesSending, std::optional<QTime> stamp) {
    if (state.rxCount == 0) {
        return true;
    }
    const DataMode mode = DataModeNow();
    const std::string_view buffered(state.rxBuffer.data(), static_cast<size_t>(state.rxCount));
    if (!PacketComplete(mode, force, buffered)) {
        return true;
    }
    FeedPlot(buffered, mode);
    // The entry is composed in a buffer kept from packet to packet: a stream of packets
    // allocates nothing here once the buffer has grown to a packet's size.
    BeginLogLine(rxEntry, LogDirection::RX, stamp);
    const bool shown = AppendRxPacket(rxEntry, buffered, mode);
    state.rxCount = 0;
    const bool marked = std::exchange(rxEntryMarked, false);
    if (!shown) {
        return true;  // LF bytes only: no line, and no answer
    }
    EndReceivedEntry(rxEntry, mode);
    if (!AddLogLine(rxEntry, marked)) {
        return false;
    }
    if (!answerDrivesSending) {
        return true;  // the bytes a send cut short are no answer to it
    }
    if (!RBAfterAns->isChecked()) {
        return true;
    }
    PortQueuedInput();
    if (state.comStat.cbInQue == 0) {
        AfterAnswerStep();
    }
    return true;
}

void TForm1::RxPortChanged() {
    rx->WatchPort();
    rx->Wake();
}
