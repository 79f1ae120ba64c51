// The receive object's core: the receive tick and everything it sets off, in one unit.
// It polls the open port every millisecond while bytes come, collects what arrives in
// rxBuffer and completes packets by the inactivity time or the size threshold. A tick
// that comes late (the window was drawing) makes the reads of the ticks it stands for; a
// stream faster than a buffer a millisecond is read whole buffer by whole buffer, as the
// ticks would have read it, each time the kernel refills the port's buffer, a bounded
// share a wake-up; a tick that would only complete a packet may be left out (AfterTick).
// A completed packet is logged: the view, its batches and the log file. The rest of the
// object (the recording button, the encoding menu, the zero point of the line errors)
// only calls in.
#include "rx/receive_state.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "platform/environment.h"
#include "platform/file_error.h"
#include "platform/text_codec.h"
#include "rx/log_line.h"
#include "rx/log_stream_view.h"
#include "rx/packet_check.h"
#include "rx/receive_rules.h"
#include "rx/rx_render.h"

ReceiveState::ReceiveState(QObject* parent, LogStreamView* logView, QTimer* rxTimer,
                           QWidget* messageParent)
    : QObject(parent),
      view(logView),
      logView(logView),
      rxTimer(rxTimer),
      messageParent(messageParent) {
    batchTimer.setSingleShot(true);
    batchTimer.setInterval(kBatchMs);
    QObject::connect(&batchTimer, &QTimer::timeout, this, [this] { FlushLogView(); });
    if (logView != nullptr) {
        // Its font, and the width its lines wrap at (the viewport's, once it is set).
        logView->installEventFilter(this);
        logView->viewport()->installEventFilter(this);
    }
    leftPacketTimer.setSingleShot(true);
    leftPacketTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&leftPacketTimer, &QTimer::timeout, this, [this] {
        // Completed meanwhile, or the timer ticks again and will complete it.
        if (deferred && resting) {
            TickWhileResting();
        }
    });
}

void ReceiveState::ScheduleBatch() {
    if (batchTimer.isActive()) {
        return;
    }
    const bool streaming = sinceBatch.isValid() && sinceBatch.elapsed() < kStreamGapMs;
    batchTimer.start(!streaming ? kBatchMs : view.TurnedOver() ? kTurnOverBatchMs : kStreamBatchMs);
}

const std::string& ReceiveState::FilterBytes(const ReceiveChoices& now) {
    if (now.filter != filterText || now.encoding != filterEncoding) {
        filterText = now.filter;
        filterEncoding = now.encoding;
        filterBytes = EncodeText(now.filter, now.encoding);
    }
    return filterBytes;
}

void ReceiveState::AfterTick(int32_t now, const ReceiveChoices& current) {
    bool idle = !PortOpen() || (inputDrained && rxCount == 0);
    if (!idle && inputDrained &&
        CompletionCanWait(now - lastRxActivity, current.rxTimeoutMs, current.afterAnswer,
                          readTimes.lastReadTime - readTimes.prevReadTime)) {
        deferred = Deferred{now + 1, Env().Now().time().addMSecs(1)};
        // A batch is sure to come after it (FlushLogView); one already pending that
        // comes within the left-out tick's millisecond leaves it to leftPacketTimer.
        ScheduleBatch();
        idle = true;
    }
    if (!idle) {
        idleTicks = 0;
        if (flooding && portWatch != nullptr) {
            portWatch->setEnabled(true);
        }
        return;
    }
    if (++idleTicks < kIdleTicksBeforeRest) {
        return;
    }
    if (PortOpen()) {
        if (portWatch == nullptr || portWatch->socket() != port.descriptor()) {
            WatchPort();
        }
        if (portWatch == nullptr) {
            return;  // nothing to watch: keep polling
        }
        portWatch->setEnabled(true);
    }
    rxTimer->stop();
    resting = true;
}

void ReceiveState::WatchPort() {
    delete portWatch;
    portWatch = nullptr;
    const int fd = PortOpen() ? port.descriptor() : -1;
    if (fd < 0) {
        return;
    }
    portWatch = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    portWatch->setEnabled(false);
    QObject::connect(portWatch, &QSocketNotifier::activated, this, [this] {
        if (flooding && !deferred) {
            // A stream faster than the ticks take in: read what waits now, as often as
            // the kernel refills the port's buffer, instead of at the next tick.
            TickWhileResting();
            return;
        }
        if (rxTimer->isActive()) {
            // The watch is level-triggered: while the timer ticks and reads, bytes that
            // keep coming would wake it at once again and again. It waits until the
            // timer rests.
            portWatch->setEnabled(false);
            return;
        }
        // Bytes that wake the resting timer are read at once, as a tick would read them,
        // unless they came within the millisecond of a left-out tick: that tick reads
        // them, so they join its packet as they would have.
        if (deferred && WeekMilliseconds(Env().Now()) < deferred->due) {
            Wake();
            portWatch->setEnabled(false);
            return;
        }
        TickWhileResting();
    });
}

void ReceiveState::TickWhileResting() {
    resting = false;
    idleTicks = 0;
    Tick();
    if (!resting) {
        Wake();
    }
}

void ReceiveState::Wake() {
    // The watch stays on while the timer ticks, unless bytes wake it meanwhile: turning
    // it off and on for every line of a stream costs the event loop a wake-up each time.
    idleTicks = 0;
    resting = false;
    if (!rxTimer->isActive()) {
        rxTimer->start();
    }
}

void ReceiveState::PortChanged() {
    flooding = false;
    WatchPort();
    Wake();
}

void ReceiveState::ClearReadStatistics() {
    minReadGap = kNoReadGap;
    maxReadGap = 0;
    readCount = 0;
    badChecksums = 0;
}

// ----- The tick

void ReceiveState::Tick() {
    // A tick that starts while another one waits in a message box, or right after one
    // that failed to log, only clears the flag.
    if (rxBusy) {
        rxBusy = false;
        return;
    }
    rxBusy = true;
    if (PortOpen()) {
        const int32_t now = WeekMilliseconds(Env().Now());
        if (!SettleDeferredPacket(now)) {
            return;  // rxBusy stays set: the next tick only clears it
        }
        deferred.reset();
        const int reads = ReadsThisTick(now, readTimes.lastReadTime);
        int taken = 0;
        for (int read = 0;; ++read) {
            if (read > 0 && !ReadsFurther(read, reads, taken)) {
                break;
            }
            const int came = ReadWaitingBytes(now);
            taken += came;
            if (read > 0 && came == 0) {
                break;
            }
            if (!ReceiveRound(came > 0, now)) {
                return;  // rxBusy stays set: the next tick only clears it
            }
        }
        // A wake-up that took a whole buffer or more met a stream faster than the ticks
        // take in: the next bytes are read the moment they wait (the port watch).
        flooding = taken >= kRxBufferSize;
    }
    rxBusy = false;
    AfterTick(WeekMilliseconds(Env().Now()), Choices());
}

bool ReceiveState::ReadsFurther(int read, int reads, int taken) {
    // A further read only takes in what waits behind a packet just completed. Packets
    // that end at line ends leave the start of the next line buffered: the read joins
    // it, as the next tick's would, or a flood of lines would get one read a tick.
    if ((rxCount > 0 && !packetOptions.lineEndPackets) || inputDrained) {
        return false;
    }
    // The work of one wake-up is bounded; the port watch continues at once.
    if (taken >= kMaxBytesPerWakeUp) {
        return false;
    }
    // Beyond the reads of the ticks this one stands for, only a whole buffer: the next
    // tick would read it and complete it at once, so it makes the same packet now.
    // Less stays waiting for the next tick, which may find more behind it.
    return read < reads || (port.queuedInput && port.queuedInput() >= kRxBufferSize);
}

bool ReceiveState::SettleDeferredPacket(int32_t now) {
    if (!deferred) {
        return true;
    }
    const Deferred left = *deferred;
    // Past the left-out tick, or the week clock has fallen back since it.
    if (now <= left.due && now >= left.due - 1) {
        return true;
    }
    deferred.reset();
    const ReceiveChoices current = Choices();
    const TickCompletion completion =
        TickCompletionFor(left.due - lastRxActivity, current.rxTimeoutMs, current.mode, rxCount);
    if (completion == TickCompletion::None) {
        Wake();  // the inactivity time grew meanwhile: the ticks wait it out
        return true;
    }
    return CompletePacket(completion == TickCompletion::Forced, true, left.stamp);
}

bool ReceiveState::CompleteLeftPacket() {
    return !deferred || SettleDeferredPacket(deferred->due + 1);
}

bool ReceiveState::ReceiveRound(bool bytesCame, int32_t now) {
    const int32_t quiet = QuietTime(now, bytesCame, lastRxActivity);
    if (bytesCame && !CompleteLines(true)) {
        return false;
    }
    const ReceiveChoices current = Choices();
    switch (TickCompletionFor(quiet, current.rxTimeoutMs, current.mode, rxCount)) {
        case TickCompletion::Forced:
            return CompletePacket(true);
        case TickCompletion::Unforced:
            return CompletePacket(false);
        case TickCompletion::None:
            break;
    }
    return true;
}

int ReceiveState::ReadWaitingBytes(int32_t now) {
    const auto room = static_cast<uint32_t>(kRxBufferSize - rxCount);
    const int came = ReadIntoBuffer(room);
    // A read that took less than it had room for emptied the port's queue: the timer
    // may rest after it (AfterTick), as bytes that come later wake the port watch.
    inputDrained = static_cast<uint32_t>(came) < room;
    if (came <= 0) {
        return 0;
    }
    // A line error counted while these bytes came marks the entry they end up in.
    if (LineErrorsRose()) {
        rxEntryMarked = true;
    }
    ++readCount;
    pendingCaptions.readCount = true;
    if (RecordReadGap(readTimes, now, minReadGap, maxReadGap)) {
        pendingCaptions.readGaps = true;
    }
    ScheduleBatch();  // the captions follow with the next batch
    return came;
}

bool ReceiveState::TakeIn() {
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
        deferred.reset();
        QuietTime(now, true, lastRxActivity);
        if (!CompleteLines(false) || !CompletePacket(true, false)) {
            return false;
        }
    }
    return true;
}

void ReceiveState::CompleteOnHangUp() {
    if (!rxBusy) {
        CompletePacket(true, false);  // a log failure is reported already
    }
}

int ReceiveState::ReadIntoBuffer(uint32_t count) {
    const auto room = static_cast<uint32_t>(kRxBufferSize - rxCount);
    const int n = static_cast<int>(std::min(count, room));
    const int came = port.read ? std::clamp(port.read(rxBuffer.data() + rxCount, n), 0, n) : 0;
    rxTotalBytes += static_cast<uint32_t>(came);
    pendingCaptions.byteTotals = true;  // shown by the batch, as the read count
    rxCount += came;
    return came;
}

bool ReceiveState::CompletePacket(bool force, bool answerDrivesSending,
                                  std::optional<QTime> stamp) {
    if (rxCount == 0) {
        return true;
    }
    const ReceiveChoices current = Choices();
    const DataMode mode = current.mode;
    const std::string_view buffered(rxBuffer.data(), static_cast<size_t>(rxCount));
    if (!PacketComplete(mode, force, buffered)) {
        return true;
    }
    if (events.packet) {
        events.packet(buffered, mode);
    }
    // The entry is composed in a buffer kept from packet to packet: a stream of packets
    // allocates nothing here once the buffer has grown to a packet's size.
    rxEntry.clear();
    if (current.withTime) {
        AppendTimeStamp(rxEntry, LogDirection::RX, stamp ? *stamp : Env().Now().time());
    }
    const bool shown = AppendRxPacket(rxEntry, buffered, mode);
    // A wrong checksum marks the entry as a line error does.
    const bool badChecksum = CountBadChecksum(buffered, mode);
    rxCount = 0;
    const bool marked = std::exchange(rxEntryMarked, false) || badChecksum;
    if (!shown) {
        return true;  // LF bytes only: no line, and no answer
    }
    EndReceivedEntry(rxEntry, mode);
    if (!AddLogLine(rxEntry, marked)) {
        return false;
    }
    if (!answerDrivesSending || !current.afterAnswer) {
        return true;  // the bytes a send cut short are no answer to it
    }
    if ((port.queuedInput ? port.queuedInput() : 0) == 0) {
        Tell(events.answerComplete);
    }
    return true;
}

bool ReceiveState::CompleteLines(bool answerDrivesSending) {
    if (!packetOptions.lineEndPackets) {
        return true;
    }
    const auto count = static_cast<size_t>(rxCount);
    size_t length = LineEndPacketLength(std::string_view(rxBuffer.data(), count));
    if (length == 0) {
        return true;
    }
    if (length == count) {
        return CompletePacket(true, answerDrivesSending);  // one whole line: as it stands
    }
    // Each line is completed as if the device had paused after it; what follows it waits
    // behind it, as if it had come after the pause. The held bytes are put aside once and
    // each line is put in front of the buffer in turn, so a read of many short lines
    // costs one copy, not one for each line. A line with bytes behind it drives no send,
    // as an answer with bytes waiting behind it never does.
    std::array<char, kRxBufferSize> held;
    std::copy_n(rxBuffer.data(), count, held.data());
    size_t start = 0;
    bool logged = true;
    while (length != 0 && logged) {
        std::copy_n(held.data() + start, length, rxBuffer.data());
        rxCount = static_cast<int32_t>(length);
        start += length;
        logged = CompletePacket(true, answerDrivesSending && start == count);
        length = LineEndPacketLength(std::string_view(held.data() + start, count - start));
    }
    std::copy_n(held.data() + start, count - start, rxBuffer.data());
    rxCount = static_cast<int32_t>(count - start);
    return logged;
}

bool ReceiveState::CountBadChecksum(std::string_view packet, DataMode mode) {
    if (packetOptions.check == PacketCheck::Off) {
        return false;
    }
    const std::string tailBytes =
        packetOptions.check == PacketCheck::Tail && tail ? tail() : std::string();
    if (CheckPacket(packetOptions.check, packet, tailBytes, mode) != CheckVerdict::Bad) {
        return false;
    }
    ++badChecksums;
    Tell(events.badChecksumCounted);
    return true;
}

bool ReceiveState::LineErrorsRose() {
    if (!lineErrors) {
        return false;
    }
    LineErrorCounts reading;
    if (!port.errorCounts || !port.errorCounts(reading)) {
        lineErrors.reset();
        Tell(events.lineErrorsChanged);
        return false;
    }
    if (!lineErrors->Take(reading)) {
        return false;
    }
    Tell(events.lineErrorsChanged);
    return true;
}

// ----- The log

bool ReceiveState::AddLogLine(const std::string& line, bool marked,
                              std::optional<LogEntryRef>* shownAs) {
    if (shownAs != nullptr) {
        shownAs->reset();
    }
    if (!PassesFilter(line, FilterBytes(Choices()))) {
        return true;
    }
    const LogEntryRef appended = view.Append(line, marked);
    if (shownAs != nullptr) {
        *shownAs = appended;
    }
    ScheduleBatch();
    // The size limit is the housekeeping tick's; it may rest until an entry passes it.
    TellIfOverLimit();
    return WriteLogFileLine(line);
}

void ReceiveState::FlushLogView() {
    // A packet left for later whose tick has passed is completed before the picture.
    // While a tick waits in a message box it stays.
    if (!rxBusy) {
        rxBusy = true;
        rxBusy = !SettleDeferredPacket(WeekMilliseconds(Env().Now()));
    }
    // Still left: the batch came within the millisecond before the left-out tick, and
    // nothing else may come after it. The tick runs at its time.
    if (deferred && !leftPacketTimer.isActive()) {
        leftPacketTimer.start(1);
    }
    batchTimer.stop();
    sinceBatch.start();
    Tell(events.batchDrawn);
    view.Draw();
}

bool ReceiveState::WriteLogFileLine(const std::string& line) {
    if (!logToFile) {
        return true;
    }
    if (file.WriteLine(line)) {
        return true;
    }
    // Reported once: recording pauses instead of failing again with every entry. What
    // could not be written is kept and goes first when recording resumes.
    logToFile = false;
    writeFailureReported = true;
    Tell(events.recordingPaused);
    ReportWriteFailure(logFileName);
    return false;
}
