#include "rx/receive_state.h"

#include <QSocketNotifier>
#include <QTimer>

#include "platform/environment.h"
#include "platform/text_codec.h"
#include "serial/hang_up_watch.h"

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
    hangUpWatch = new HangUpWatch(this, [this] {
        if (PortOpen()) {
            CompleteOnHangUp();
        }
        Tell(events.hungUp);
    });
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
        // Nothing else is sure to come after the left-out tick: a batch already pending
        // may come within its millisecond, which leaves the packet as it is.
        leftPacketTimer.start(1);
        ScheduleBatch();
        idle = true;
    }
    if (!idle) {
        idleTicks = 0;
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
    hangUpWatch->Watch(fd);
    if (fd < 0) {
        return;
    }
    portWatch = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    portWatch->setEnabled(false);
    QObject::connect(portWatch, &QSocketNotifier::activated, this, [this] {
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
    WatchPort();
    Wake();
}

void ReceiveState::ClearReadStatistics() {
    minReadGap = kNoReadGap;
    maxReadGap = 0;
    readCount = 0;
}
