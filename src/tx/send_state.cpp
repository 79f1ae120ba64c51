#include "tx/send_state.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QSocketNotifier>

#include "platform/environment.h"
#include "serial/serial_link.h"

namespace {

// While the packet going out waits for room, the line is looked at this often, so a
// stall is noticed.
constexpr int kStallCheckMs = 100;
// While sendBusy is held elsewhere (a send's message box is open), the writer looks
// again this often.
constexpr int kBusyRetryMs = 10;

}  // namespace

TForm1::SendState::SendState(TForm1& owner)
    : QObject(&owner), form(owner), historyList(owner.FastOldCmd), templateList(owner.LBTail) {
    historyList->installEventFilter(this);
    templateList->installEventFilter(this);
    lineTimer.setSingleShot(true);
    QObject::connect(&lineTimer, &QTimer::timeout, this, [this] { Resume(); });
}

void TForm1::SendState::BeginPacket(std::string_view packet) {
    outgoing.Begin(packet, Env().EpochMs());
    WriteMore();
    // The rest follows from the event loop, unless the writer's own loop called this
    // and goes on at once.
    lineTimer.start(0);
}

void TForm1::SendState::RunWriter() {
    lineTimer.stop();
    WatchForRoom(false);
    bool wroteNow = false;
    for (;;) {
        if (!form.PortOpen()) {
            DropPackets();
            return;
        }
        if (!outgoing.Active()) {
            if (waiting.Empty()) {
                lineTimer.stop();
                return;
            }
            if (wroteNow) {
                // An emulated port (a pseudo-terminal) shows no output queue while the
                // last bytes are still on their way to its other end: the next purge
                // comes a moment later, from the event loop.
                lineTimer.start(1);
                return;
            }
            form.SendNextPacket();
            wroteNow = outgoing.Active();
            continue;
        }
        if (!outgoing.Unsent().empty()) {
            WriteMore();
            wroteNow = true;
            if (!outgoing.Active()) {
                continue;
            }
        }
        const int queued = form.link->Port().OutputQueued();
        switch (outgoing.Next(queued, Env().EpochMs())) {
            case WriteStep::Write:
                WatchForRoom(true);
                lineTimer.start(kStallCheckMs);
                return;
            case WriteStep::AwaitDrain:
                lineTimer.start(DrainCheckMs(queued, form.link->Settings().baudRate));
                return;
            case WriteStep::Done:
                outgoing.End();
                break;
            case WriteStep::GiveUp:
                GiveUp();
                break;
        }
    }
}

void TForm1::SendState::DropPackets() {
    waiting.Clear();
    outgoing.End();
    lineTimer.stop();
    delete roomWatch;  // before the port's descriptor is closed
    roomWatch = nullptr;
}

void TForm1::SendState::Resume() {
    if (form.state.sendBusy) {
        WatchForRoom(false);
        lineTimer.start(kBusyRetryMs);
        return;
    }
    SendGuard guard(form.state.sendBusy);
    RunWriter();
}

void TForm1::SendState::WriteMore() {
    size_t written = 0;
    if (form.link->Port().WriteSome(outgoing.Unsent(), written) != PortResult::Ok) {
        // A failing device is not reported here: the connection control notices it.
        // The packet is given up, as on a stalled line.
        GiveUp();
        return;
    }
    outgoing.Taken(written);
}

void TForm1::SendState::GiveUp() {
    form.link->Port().DiscardOutput();
    outgoing.End();
    if (outgoingEntry) {
        form.MarkLogEntry(*outgoingEntry);
    }
    ++form.state.givenUpPackets;
    form.ShowStatisticsToolTip();
}

void TForm1::SendState::WatchForRoom(bool on) {
    const int fd = form.link->Port().Descriptor();
    if (on && (roomWatch == nullptr || roomWatch->socket() != fd)) {
        delete roomWatch;
        roomWatch = new QSocketNotifier(fd, QSocketNotifier::Write, this);
        // The watch only starts the writer's timer, so the writer never runs inside the
        // watch's own signal (it may delete the watch).
        QObject::connect(roomWatch, &QSocketNotifier::activated, this, [this] {
            roomWatch->setEnabled(false);
            lineTimer.start(0);
        });
    }
    if (roomWatch != nullptr) {
        roomWatch->setEnabled(on);
    }
}

bool TForm1::SendState::eventFilter(QObject* watched, QEvent* event) {
    const bool history = watched == historyList;
    if (!history && watched != templateList) {
        return false;
    }
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto& key = static_cast<QKeyEvent&>(*event);
            return history ? form.FastOldCmdKeyPress(key) : form.LBTailKeyPress(key);
        }
        case QEvent::KeyRelease:
            if (history) {
                form.FastOldCmdKeyUp(static_cast<QKeyEvent&>(*event));
            }
            return false;
        case QEvent::FocusOut: {
            // Another window becoming active or a context menu opening leaves the focus
            // where it is: the list has not been left.
            const Qt::FocusReason reason = static_cast<QFocusEvent&>(*event).reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                history ? form.FastOldCmdExit() : form.LBTailExit();
            }
            return false;
        }
        default:
            return false;
    }
}
