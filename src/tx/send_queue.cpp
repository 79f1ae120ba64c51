#include "tx/send_queue.h"

#include <QSocketNotifier>
#include <algorithm>
#include <utility>

#include "platform/environment.h"
#include "serial/serial_port.h"

namespace {

// While the packet going out waits for room, the line is looked at this often, so a
// stall is noticed.
constexpr int kStallCheckMs = 100;
// While busy is held elsewhere (a send's message box is open), the writer looks again
// this often.
constexpr int kBusyRetryMs = 10;

}  // namespace

SendQueue::SendQueue(SendSeams givenSeams, QObject* parent)
    : QObject(parent), seams(std::move(givenSeams)) {
    lineTimer.setSingleShot(true);
    QObject::connect(&lineTimer, &QTimer::timeout, this, [this] { Resume(); });
}

std::optional<SendRefusal> SendQueue::Refusal(const Composition& packet) const {
    if (packet.packet.size() > kMaxPacketSize) {
        return SendRefusal::TooLong;
    }
    if (waiting.Full()) {
        return SendRefusal::QueueFull;
    }
    return std::nullopt;
}

void SendQueue::Push(Composition packet) {
    waiting.Push(std::move(packet));
    RunWriter();
}

void SendQueue::PortWrite(const char* bytes, int n) {
    if (SerialPort* port = seams.port()) {
        port->DiscardOutput();
    }
    BeginPacket(std::string_view(bytes, static_cast<size_t>(std::max(0, n))));
}

void SendQueue::SendNextPacket() {
    std::optional<Composition> packet = waiting.Pop();
    if (!packet) {
        return;
    }
    // What the device sent meanwhile becomes received entries ahead of the sent one, so
    // the purge finds nothing of it to drop. Every entry is in the log file before the
    // next step: a failed write ends the send here (reported), before any byte.
    if (!seams.takeIn()) {
        return;
    }
    if (!seams.logSent(packet->body, outgoingEntry)) {
        return;
    }
    const int size = static_cast<int>(packet->packet.size());
    txTotalBytes += static_cast<uint32_t>(size);
    // The line first: the captions' layout is not worth a key's bytes waiting for it.
    PortWrite(packet->packet.data(), size);
    seams.bytesCounted();
    sendCount += 1;
    seams.sendCounted();
}

void SendQueue::BeginPacket(std::string_view packet) {
    outgoing.Begin(packet, Env().EpochMs());
    if (SerialPort* port = seams.port()) {
        WriteMore(*port);
    } else {
        GiveUp(nullptr);  // closed meanwhile: as a failing device
    }
    // The rest follows from the event loop, unless the writer's own loop called this
    // and goes on at once.
    lineTimer.start(0);
}

void SendQueue::RunWriter() {
    lineTimer.stop();
    WatchForRoom(nullptr, false);
    bool wroteNow = false;
    for (;;) {
        SerialPort* port = seams.port();
        if (port == nullptr) {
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
            SendNextPacket();
            wroteNow = outgoing.Active();
            continue;
        }
        if (!outgoing.Unsent().empty()) {
            WriteMore(*port);
            wroteNow = true;
            if (!outgoing.Active()) {
                continue;
            }
        }
        const int queued = port->OutputQueued();
        switch (outgoing.Next(queued, Env().EpochMs())) {
            case WriteStep::Write:
                WatchForRoom(port, true);
                lineTimer.start(kStallCheckMs);
                return;
            case WriteStep::AwaitDrain:
                lineTimer.start(DrainCheckMs(queued, seams.baudRate()));
                return;
            case WriteStep::Done:
                outgoing.End();
                break;
            case WriteStep::GiveUp:
                GiveUp(port);
                break;
        }
    }
}

void SendQueue::DropPackets() {
    waiting.Clear();
    if (outgoing.Active()) {
        // A packet cut off before it had left is given up, so its entry does not stand in
        // the log as sent; one whose last bytes have left ends as it would have.
        SerialPort* port = seams.port();
        if (!outgoing.Unsent().empty() || (port != nullptr && port->OutputQueued() > 0)) {
            GiveUp(port);
        } else {
            outgoing.End();
        }
    }
    lineTimer.stop();
    delete roomWatch;  // before the port's descriptor is closed
    roomWatch = nullptr;
}

void SendQueue::Resume() {
    if (busy) {
        WatchForRoom(nullptr, false);
        lineTimer.start(kBusyRetryMs);
        return;
    }
    SendGuard guard(busy);
    RunWriter();
}

void SendQueue::WriteMore(SerialPort& port) {
    size_t written = 0;
    if (port.WriteSome(outgoing.Unsent(), written) != PortResult::Ok) {
        // A failing device is not reported here: the connection control notices it.
        // The packet is given up, as on a stalled line.
        GiveUp(&port);
        return;
    }
    outgoing.Taken(written);
}

void SendQueue::GiveUp(SerialPort* port) {
    if (port != nullptr) {
        port->DiscardOutput();
    }
    outgoing.End();
    ++givenUpPackets;
    seams.givenUp(outgoingEntry);
}

void SendQueue::WatchForRoom(SerialPort* port, bool on) {
    if (on && port != nullptr &&
        (roomWatch == nullptr || roomWatch->socket() != port->Descriptor())) {
        delete roomWatch;
        roomWatch = new QSocketNotifier(port->Descriptor(), QSocketNotifier::Write, this);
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

std::string RefusalMessage(SendRefusal refusal) {
    static_assert(kMaxPacketSize == 2048, "the message names the size");
    return refusal == SendRefusal::TooLong ? "Пакет не отправлен: он длиннее 2048 байт."
                                           : "Пакет не отправлен: очередь отправки заполнена.";
}
