#pragma once
// What the send side of the main window keeps for itself: the history of sent commands,
// the key and focus handling of the two drop-down lists (the history under the command
// line, the checksum templates under the tail), and the writer that moves packets onto
// the line. A child object of the window.
//
// The writer. The port is non-blocking, so no packet ever holds the window: what the
// driver takes at once goes in the call that sends, the rest from the event loop, when
// a write watch on the port says there is room again. Packets leave whole and one after
// the other: a packet asked for while another goes out waits its turn in a bounded queue
// (a request beyond it is refused with a message). A packet's turn comes only once the
// one before has left the driver's output queue (TIOCOUTQ empty), since the purge at the
// start of every packet would cut it. The turn runs all of the packet's steps together
// (send_path.cpp): what the device sent is taken in as received entries, the sent entry
// is logged, the bytes are counted, the purge runs, the first write, the send is
// counted. So a packet asked for while the port has nothing going out completes these
// steps in the call that asked; a waiting one completes them when its turn comes, and its
// take-in happens then, just before its own purge, while the receive tick has gone on
// reading meanwhile. A line that takes no byte for about a second (on the environment's
// clock) gives the packet up: its unsent bytes are discarded, its sent entry is marked
// in the view and counted in the statistics panel's tooltip, and the next one's turn
// comes. Closing the port drops every packet. sendBusy is held while a turn's steps run,
// so a request made from a message box they show is dropped, as during any send.
#include <QObject>
#include <QTimer>
#include <optional>

#include "app/main_window.h"
#include "tx/history.h"
#include "tx/packet_queue.h"

class QListWidget;
class QSocketNotifier;

struct TForm1::SendState : public QObject {
    explicit SendState(TForm1& form);

    // Routes the lists' key presses, key releases and focus losses to their handlers.
    bool eventFilter(QObject* watched, QEvent* event) override;

    TForm1& form;
    History history;

    // The packets waiting their turn, and the one going out.
    PacketQueue waiting;
    OutgoingPacket outgoing;
    // The sent entry of the packet going out, as the log view shows it (none when the
    // filter dropped it).
    std::optional<LogEntryRef> outgoingEntry;

    // Starts the packet going out, right after its purge: the driver takes what it can
    // at once, the rest follows from the event loop.
    void BeginPacket(std::string_view packet);
    // Moves the packets on as far as the line allows now: more bytes, the end of a
    // drain, a give-up, the next packet's turn. Called by a send, with sendBusy held,
    // and from the event loop through Resume.
    void RunWriter();
    // Every packet going out or waiting is dropped (the port closes).
    void DropPackets();

  private:
    // The event loop's way in: the room watch or the line timer.
    void Resume();
    // Hands the driver what it takes of the packet going out; a failing device gives
    // the packet up, quietly.
    void WriteMore();
    // Watches the port for room while the packet going out has bytes left to hand over.
    void WatchForRoom(bool on);
    // Ends the packet going out before it has left: its unsent bytes are discarded, its
    // entry marked, and it is counted.
    void GiveUp();

    QSocketNotifier* roomWatch = nullptr;
    // Looks at the line again: for the end of a drain, for a stall while waiting for
    // room, and for the next turn just after a packet's last bytes went in.
    QTimer lineTimer;
    // The watched lists, kept here: the window's own members are not read by events
    // that arrive while the window is being destroyed.
    QListWidget* historyList;
    QListWidget* templateList;
};

// Holds sendBusy for the whole of one send or one turn of the writer, whichever way it
// ends.
class SendGuard {
  public:
    explicit SendGuard(bool& flag) : busy(flag) { busy = true; }
    ~SendGuard() { busy = false; }
    SendGuard(const SendGuard&) = delete;
    SendGuard& operator=(const SendGuard&) = delete;

  private:
    bool& busy;
};
