#pragma once
// The send queue: the writer that moves packets onto the line, and the counts of what it
// sent. No widget and no window: it reaches the port, the receive side and the log
// through the seams it is given.
//
// The port is non-blocking, so no packet ever holds the window: what the driver takes at
// once goes in the call that sends, the rest from the event loop, when a write watch on
// the port says there is room again. Packets leave whole and one after the other: a
// packet asked for while another goes out waits its turn in a bounded queue (a request
// beyond it is refused). A packet's turn comes only once the one before has left the
// driver's output queue (TIOCOUTQ empty), since the purge at the start of every packet
// would cut it. The turn runs all of the packet's steps together: what the device sent
// is taken in as received entries, the sent entry is logged, the bytes are counted, the
// purge runs, the first write, the send is counted. So a packet asked for while the port
// has nothing going out completes these steps in the call that asked; a waiting one
// completes them when its turn comes, and its take-in happens then, just before its own
// purge, while the receive tick has gone on reading meanwhile. A line that takes no byte
// for about a second (on the environment's clock) gives the packet up: its unsent bytes
// are discarded, its sent entry is marked and counted, and the next one's turn comes.
// Closing the port drops every packet: the waiting ones unsent, the one going out given
// up unless its last bytes have left. busy is held while a send or a turn's steps run,
// so a request made from a message box they show is dropped, as during any send.
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "rx/log_line_store.h"
#include "tx/packet_queue.h"

class QSocketNotifier;
class SerialPort;

// What the send queue asks of the rest of the program.
struct SendSeams {
    // The open port; none while the port is closed.
    std::function<SerialPort*()> port;
    // The line's rate, which paces the looks for the end of a drain.
    std::function<uint32_t()> baudRate;
    // Before a packet's purge: what the device sent meanwhile is taken in as received
    // entries. False when logging them failed (reported): the packet is dropped.
    std::function<bool()> takeIn;
    // Logs the packet's sent entry, setting shownAs to it in the view (none when the
    // filter dropped it). False when writing the log file failed (reported).
    std::function<bool(const std::string& body, std::optional<LogEntryRef>& shownAs)> logSent;
    // A packet's bytes went to the line: txTotalBytes changed. Then, once the send was
    // counted, sendCount changed.
    std::function<void()> bytesCounted;
    std::function<void()> sendCounted;
    // A packet was given up: its entry, when it is in the view, is to be marked, and
    // givenUpPackets changed.
    std::function<void(std::optional<LogEntryRef> entry)> givenUp;
};

// Why a packet asked for is not sent.
enum class SendRefusal {
    TooLong,    // longer than kMaxPacketSize
    QueueFull,  // PacketQueue::kMaxWaiting packets wait already
};

// What the user is told of a refused packet (UTF-8).
std::string RefusalMessage(SendRefusal refusal);

class SendQueue : public QObject {
  public:
    explicit SendQueue(SendSeams seams, QObject* parent = nullptr);

    // Whether a packet would be refused now; none when it may go.
    std::optional<SendRefusal> Refusal(const Composition& packet) const;
    // Queues the packet behind the others and moves the queue on: with nothing going
    // out, its turn comes in this call. Called with busy held.
    void Push(Composition packet);
    // The purge of output only (the take-in before it has logged what the device said,
    // and what came since is the answer's start), then the bytes go to the writer.
    // Neither the purge nor a failing write is reported: the connection's check notices
    // a failing device.
    void PortWrite(const char* bytes, int n);
    // Moves the packets on as far as the line allows now: more bytes, the end of a
    // drain, a give-up, the next packet's turn. Called with busy held.
    void RunWriter();
    // Every packet going out or waiting is dropped (the port closes); the one going out
    // is given up, unless it has left meanwhile.
    void DropPackets();
    // A packet is going out or waits its turn.
    bool PacketOnItsWay() const { return outgoing.Active() || !waiting.Empty(); }

    // Held while a send or a turn of the writer runs (SendGuard).
    bool busy = false;
    // The statistics of sending: sends counted, bytes sent, and of the sends counted,
    // those given up before they had left. Byte totals count on past 2^31.
    int32_t sendCount = 0;
    uint32_t txTotalBytes = 0;
    int32_t givenUpPackets = 0;
    // "Clear" of the statistics: the sends and the given-up packets count from zero (the
    // byte totals go on).
    void ClearCounts() {
        sendCount = 0;
        givenUpPackets = 0;
    }

    // The packets waiting their turn, and the one going out.
    PacketQueue waiting;
    OutgoingPacket outgoing;
    // The sent entry of the packet going out, as the view shows it (none when the filter
    // dropped it).
    std::optional<LogEntryRef> outgoingEntry;

  private:
    // The turn of the next waiting packet: the take-in, the sent entry, the byte total,
    // the purge and the first write, the send count.
    void SendNextPacket();
    // Starts the packet going out, right after its purge.
    void BeginPacket(std::string_view packet);
    // The event loop's way in: the room watch or the line timer.
    void Resume();
    // Hands the driver what it takes of the packet going out; a failing device gives
    // the packet up, quietly.
    void WriteMore(SerialPort& port);
    // Watches the port for room while the packet going out has bytes left to hand over
    // (on needs the port; off does not).
    void WatchForRoom(SerialPort* port, bool on);
    // Ends the packet going out before it has left: its unsent bytes are discarded, its
    // entry marked, and it is counted.
    // port: the open port, whose unsent output is discarded; none once it has closed.
    void GiveUp(SerialPort* port);

    SendSeams seams;
    QSocketNotifier* roomWatch = nullptr;
    // Looks at the line again: for the end of a drain, for a stall while waiting for
    // room, and for the next turn just after a packet's last bytes went in.
    QTimer lineTimer;
};

// Holds a busy flag for the whole of one send or one turn of the writer, whichever way
// it ends.
class SendGuard {
  public:
    explicit SendGuard(bool& flag) : busy(flag) { busy = true; }
    ~SendGuard() { busy = false; }
    SendGuard(const SendGuard&) = delete;
    SendGuard& operator=(const SendGuard&) = delete;

  private:
    bool& busy;
};
