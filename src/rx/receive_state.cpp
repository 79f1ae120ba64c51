#include "rx/receive_state.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QSocketNotifier>
#include <QTimer>

#include "platform/edit_field.h"
#include "platform/environment.h"
#include "platform/text_codec.h"
#include "serial/serial_link.h"

TForm1::ReceiveState::ReceiveState(TForm1& form)
    : QObject(&form), form(form), view(form.MainWindow) {
    batchTimer.setSingleShot(true);
    batchTimer.setInterval(kBatchMs);
    QObject::connect(&batchTimer, &QTimer::timeout, this, [this] { this->form.FlushLogView(); });
    leftPacketTimer.setSingleShot(true);
    leftPacketTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&leftPacketTimer, &QTimer::timeout, this, [this] {
        // Completed meanwhile, or the timer ticks again and will complete it.
        if (deferred && resting) {
            TickWhileResting();
        }
    });
}

void TForm1::ReceiveState::ScheduleBatch() {
    if (batchTimer.isActive()) {
        return;
    }
    const bool streaming = sinceBatch.isValid() && sinceBatch.elapsed() < kStreamGapMs;
    batchTimer.start(!streaming ? kBatchMs : view.TurnedOver() ? kTurnOverBatchMs : kStreamBatchMs);
}

const std::string& TForm1::ReceiveState::FilterBytes() {
    const QString text = form.FiltrLog->text();
    const TextEncoding encoding = form.state.textEncoding;
    if (text != filterText || encoding != filterEncoding) {
        filterText = text;
        filterEncoding = encoding;
        filterBytes = EncodeText(text, encoding);
    }
    return filterBytes;
}

void TForm1::ReceiveState::AfterTick(int32_t now) {
    const AppState& state = form.state;
    bool idle = !form.PortOpen() || (inputDrained && state.rxCount == 0);
    if (!idle && inputDrained &&
        CompletionCanWait(now - state.lastRxActivity, state.rxTimeoutMs,
                          form.RBAfterAns->isChecked(),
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
    if (form.PortOpen()) {
        if (portWatch == nullptr || portWatch->socket() != form.link->Port().Descriptor()) {
            WatchPort();
        }
        if (portWatch == nullptr) {
            return;  // nothing to watch: keep polling
        }
        portWatch->setEnabled(true);
    }
    form.RxTimer->stop();
    resting = true;
}

void TForm1::ReceiveState::WatchPort() {
    delete portWatch;
    portWatch = nullptr;
    const int fd = form.PortOpen() ? form.link->Port().Descriptor() : -1;
    if (fd < 0) {
        return;
    }
    portWatch = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    portWatch->setEnabled(false);
    QObject::connect(portWatch, &QSocketNotifier::activated, this, [this] {
        if (form.RxTimer->isActive()) {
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

void TForm1::ReceiveState::TickWhileResting() {
    resting = false;
    idleTicks = 0;
    form.RxTimerTimer();
    if (!resting) {
        Wake();
    }
}

void TForm1::ReceiveState::Wake() {
    // The watch stays on while the timer ticks, unless bytes wake it meanwhile: turning
    // it off and on for every line of a stream costs the event loop a wake-up each time.
    idleTicks = 0;
    resting = false;
    if (!form.RxTimer->isActive()) {
        form.RxTimer->start();
    }
}
