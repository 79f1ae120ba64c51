#pragma once
// The receive side's one home: the bytes collected (rxBuffer, rxCount), the read times
// and gaps, the counts, the packet left for later, the line-error watch, the entry being
// composed, the log view and its batches, the log file and the pause, and the port
// watch that lets the receive timer rest while nothing arrives (the link watches for a
// hang-up and the window calls CompleteOnHangUp). The receive tick's steps are its methods. It
// reads the port through ReceivePort and the window's choices through ReceiveChoices, and tells the
// window what to show through ReceiveEvents; it knows no window.
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTime>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/data_mode.h"
#include "platform/log_direction.h"
#include "platform/text_codec.h"
#include "rx/log_file.h"
#include "rx/log_line_store.h"
#include "rx/log_view.h"
#include "rx/packet_options.h"
#include "rx/receive_rules.h"
#include "serial/line_errors.h"

class LogStreamView;
class QAction;
class QSocketNotifier;
class QWidget;

constexpr int kRxBufferSize = 2048;
// The smallest read gap before any was measured.
constexpr int32_t kNoReadGap = 2147483647;

// What the receive side asks of the port. The window wires it to its port operations.
struct ReceivePort {
    // The descriptor of the open port, or -1 while none is open.
    std::function<int()> descriptor;
    // Reads at most n bytes without waiting; a failure reads nothing.
    std::function<int(char*, int)> read;
    // How many bytes wait in the port's input queue (0 when the query fails).
    std::function<int()> queuedInput;
    // The driver's error counters of the open port; false when it could not tell them.
    std::function<bool(LineErrorCounts&)> errorCounts;
};

// The window's choices a receive step follows, read at each step.
struct ReceiveChoices {
    int32_t rxTimeoutMs = 0;
    DataMode mode = DataMode::ASCII;
    bool afterAnswer = false;  // a completed answer drives the next send
    bool withTime = false;     // entries begin with their time stamp
    QString filter;            // the log filter as typed
    TextEncoding encoding = TextEncoding::Cp1251;
};

// What the receive side tells the window; each may be left empty.
struct ReceiveEvents {
    // Every completed received packet, as its bytes (the plot).
    std::function<void(std::string_view, DataMode)> packet;
    // A completed answer with nothing waiting behind it: the after-answer step.
    std::function<void()> answerComplete;
    // A batch is drawn: the captions that reads changed (pendingCaptions) are shown.
    std::function<void()> batchDrawn;
    // The view went past its size limit (the housekeeping tick trims it).
    std::function<void()> logOverLimit;
    // The line errors since the connection changed (the statistics tooltip).
    std::function<void()> lineErrorsChanged;
    // Recording paused after a failed write (the captions of the log buttons).
    std::function<void()> recordingPaused;
    // The device's text encoding chosen in the view's context menu.
    std::function<void(TextEncoding)> encodingChosen;
    // A received packet with a wrong checksum was counted (the statistics tooltip).
    std::function<void()> badChecksumCounted;
};

class ReceiveState : public QObject {
  public:
    // Gathered entries are drawn this soon after the first of them came. While entries
    // keep coming (the last batch was drawn less than kStreamGapMs ago) they are drawn
    // at a steadier pace instead: a stream scrolls faster than anyone reads at either
    // pace, and every batch costs a picture, the scroll bar and the statistics. A stream
    // that turned the whole view over since the batch before (LogView::TurnedOver) is
    // drawn at a slower pace still, as terminals jump-scroll: each such picture is a
    // view of new rows, its cost the same however many rows passed between two of them.
    static constexpr int kBatchMs = 40;
    static constexpr int kStreamBatchMs = 100;
    static constexpr int kTurnOverBatchMs = 200;
    static constexpr int kStreamGapMs = 250;
    // Consecutive ticks that emptied the port's queue and left an empty buffer before the
    // timer rests: the first. Bytes that come then wake the port watch, which reads them
    // at once, so a stream of lines costs its reads and the ticks that complete its
    // packets (CompletionCanWait), instead of a tick every millisecond.
    static constexpr int kIdleTicksBeforeRest = 1;
    // The most bytes one wake-up takes in before it returns to the event loop, so the
    // window answers while a stream floods the port; the port watch continues at once.
    static constexpr int kMaxBytesPerWakeUp = 32 * kRxBufferSize;
    // The log view's size limit in lines, kept by the housekeeping tick (TrimLog).
    static constexpr int kMaxLogLines = 5000;

    // logView: the view the entries go to; rxTimer: the 1 ms receive timer, which this
    // object starts and lets rest; messageParent: where its messages are shown.
    ReceiveState(QObject* parent, LogStreamView* logView, QTimer* rxTimer, QWidget* messageParent);

    ReceivePort port;
    std::function<ReceiveChoices()> choices;
    ReceiveEvents events;

    bool PortOpen() const { return port.descriptor && port.descriptor() >= 0; }

    // ----- The receive tick (receive_state.cpp, with all it sets off)
    // One tick of the receive timer: reads what waits into rxBuffer and completes
    // packets. A tick that comes late (the window was drawing) makes the reads of the
    // ticks it stands for, and any tick goes on while a whole buffer waits behind the
    // packet it completed (ReadsFurther), so a stream has no ceiling; a tick that would
    // only complete a packet may be left out.
    void Tick();
    // Reads at most count waiting bytes, bounded by the free space of rxBuffer; returns
    // how many came.
    int ReadIntoBuffer(uint32_t count);
    // A read of the tick: what waits, as much as rxBuffer has room for, read at once
    // (the read never waits, so no count is asked first); bytes that came count as a
    // read, with the gap since the previous read at the week-clock time now. Returns
    // how many came.
    int ReadWaitingBytes(int32_t now);
    // The completion after a read of the tick (bytesCame: the read took some in); false
    // when logging failed.
    bool ReceiveRound(bool bytesCame, int32_t now);
    // Completes the buffered packet: renders, stamps and logs it, then, when the answer
    // may drive sending, runs the after-answer step. False when logging it failed
    // (already reported); the tick then ends there.
    // stamp: when the tick that completes it would have run, for a packet whose
    // completion was left to the next event (else now).
    bool CompletePacket(bool force, bool answerDrivesSending = true,
                        std::optional<QTime> stamp = std::nullopt);
    // With packets ending at line ends (lineEndPackets): completes every line the buffer
    // holds as a packet of its own, its line end kept, and leaves the bytes after the
    // last one buffered; only a line with nothing behind it may drive a send. False when
    // logging failed.
    bool CompleteLines(bool answerDrivesSending);
    // A packet left to complete later (deferred): completed as the tick that would have
    // come after its read would have completed it, once the week-clock time now is past
    // that tick (bytes that came before it would have woken the port watch sooner) or
    // has fallen back; until then it stays left. An inactivity time raised meanwhile
    // starts the ticks again instead, to wait it out. A tick that goes on to read, or a
    // send whose take-in finds bytes, forgets it after this: what it reads joins the
    // packet as at that tick. False when logging it failed.
    bool SettleDeferredPacket(int32_t now);
    // Completes a packet left for later at once, as at the close, when no tick follows.
    // False when logging it failed (reported).
    bool CompleteLeftPacket();
    // Before a send's purge: reads what waits in the port and completes it as received
    // entries, as the tick would, without the after-answer step. False when logging
    // failed (already reported).
    bool TakeIn();
    // The port hung up: nothing more comes for the packet being collected, so it is
    // completed now, driving no sending (the port is dead). A tick waiting in a message
    // box keeps its packet.
    void CompleteOnHangUp();
    // After every open and close of the port: the timer watches the current device while
    // it rests.
    void PortChanged();

    // ----- The line's error counters (the zero point: line_error_watch.cpp)
    // An open takes the driver's counts as the zero point, or learns that it keeps none
    // and then does not ask it again; a close forgets them.
    void WatchLineErrors();
    // After each read of bytes: reads the counters once, tells when they changed, and
    // answers whether one rose since the last call. False, with no question to the
    // driver, while none are watched.
    bool LineErrorsRose();

    // ----- The log (composing and the size limit: receive_log.cpp)
    // The entry for one packet: the body, preceded by the time stamp when entries show it.
    std::string MakeLogLine(LogDirection direction, std::string_view body);
    // Appends an entry that passes the filter to the view and hands it to the log file.
    // A marked entry is marked in the view only (the file's format has no room for it).
    // shownAs, when given, is set to the entry in the view, or to none when the filter
    // dropped it. Returns false when writing the log file failed (reported).
    bool AddLogLine(const std::string& line, bool marked = false,
                    std::optional<LogEntryRef>* shownAs = nullptr);
    // Draws the entries gathered since the last batch (the log file has them already),
    // completing first a left packet whose tick has passed; one whose tick is still to
    // come is left to leftPacketTimer.
    void FlushLogView();
    // Draws the gathered entries and the captions reads changed at the next batch,
    // unless one is due already.
    void ScheduleBatch();
    // The view emptied once it holds more than kMaxLogLines lines.
    void TrimLog();
    // Tells (logOverLimit) when the view holds more than kMaxLogLines lines: after an
    // entry, and after whatever wraps the same entries anew (a resize, a font, an
    // encoding), so the housekeeping tick that keeps the limit wakes for it.
    void TellIfOverLimit();
    // The filter as bytes in the device's text encoding, as the entries hold them;
    // converted again only when its text or the encoding changes.
    const std::string& FilterBytes(const ReceiveChoices& now);

    // ----- Recording into the log file (log_recording.cpp)
    // The log button: starts recording (opening this run's file at the first start),
    // or pauses it. A file that cannot be opened is reported; recording stays off.
    void StartOrPauseRecording();
    // Writes the entry to the log file at once while recording; false when the write
    // failed (reported, and recording paused).
    bool WriteLogFileLine(const std::string& line);
    // Closes the log file, trying once more what a failure kept; a new failure is
    // reported.
    void CloseLogFile();

    // ----- Statistics
    // Clears the read count, the read gaps and the count of wrong checksums.
    void ClearReadStatistics();

    // ----- The encoding choice (view_encoding_menu.cpp)
    // The choice of the device's text encoding in the log view's context menu, and a
    // choice made: by the menu or by the settings.
    void ConnectEncodingMenu(TextEncoding current);
    void SetEncoding(TextEncoding encoding);

    // ----- The timer's rest (receive_state.cpp)
    // Called at the end of every full receive tick (at the week-clock time now): after
    // enough ticks that found nothing to do the timer stops, and the port watch starts
    // it again as soon as a byte waits. A tick that leaves bytes waiting keeps it
    // running, and so does one that leaves bytes buffered, so packet completion by the
    // inactivity time stays exact, unless the next tick would only complete the packet
    // (CompletionCanWait): then the packet is left for later, the timer rests, and the
    // next bytes, the batch that is sure to follow or a send complete it as that tick
    // would have; a batch that comes before that tick's time has it run at its time
    // (leftPacketTimer), so an isolated line costs one wake-up, its read. A tick that
    // took a whole buffer or more keeps the port watch on (flooding).
    void AfterTick(int32_t now, const ReceiveChoices& current);
    // Watches the port's current descriptor, if it is open, for bytes.
    void WatchPort();
    // Ticks every millisecond again.
    void Wake();
    // One receive tick now, out of the resting timer's turn (bytes woke the port watch,
    // or a left packet's tick is due); the timer starts again only if the tick does not
    // rest at once, as it does after the read of a line.
    void TickWhileResting();

    // ----- Packet options (chosen in the log view's menu: packet_options_menu.cpp)
    // The menu's entries for the options, and a choice made: by the menu or by the
    // settings.
    void ConnectPacketMenu();
    void SetPacketOptions(const PacketOptions& options);
    PacketOptions packetOptions;
    QAction* lineEndAction = nullptr;
    std::array<QAction*, 4> checkActions{};
    // The tail as the device gets it, asked only while packets are checked by its
    // template.
    std::function<std::string()> tail;
    // Whether the packet's checksum is wrong by the chosen check; counts it when it is.
    bool CountBadChecksum(std::string_view packet, DataMode mode);
    // Received packets with a wrong checksum since the statistics were cleared.
    int32_t badChecksums = 0;

    // ----- Collected bytes and counts
    std::array<char, kRxBufferSize> rxBuffer{};
    int32_t rxCount = 0;
    int32_t readCount = 0;
    int32_t minReadGap = kNoReadGap;
    int32_t maxReadGap = 0;
    int32_t lastRxActivity = 0;
    uint32_t rxTotalBytes = 0;  // byte totals count on past 2^31
    // A tick runs, or one waits in a message box or failed to log: the next tick only
    // clears it.
    bool rxBusy = false;
    ReadTimes readTimes;
    // Statistics captions that reads have changed since they were last shown. A read
    // only notes them: captions change, and auto-sized labels fit their width, once a
    // batch, not at every read of a stream.
    struct PendingCaptions {
        bool readCount = false;
        bool readGaps = false;
        bool byteTotals = false;
    } pendingCaptions;

    // The counts since the connection; nothing while none are watched.
    std::optional<LineErrorTally> lineErrors;
    // A counter rose while the packet being collected came in: its entry is marked.
    bool rxEntryMarked = false;
    // The received entry being composed; kept, so a stream composes its entries
    // without allocating.
    std::string rxEntry;

    // ----- The view and the log file
    LogView view;
    QTimer batchTimer;
    QElapsedTimer sinceBatch;  // since the last batch was drawn; invalid before the first
    LogFile file;
    std::string logFileName;  // of this run's log file, in the working directory
    bool logFileOpen = false;
    bool logToFile = false;
    // A write failure was reported and recording has not resumed since: closing the file
    // tries the kept bytes once more but does not report the same failure again.
    bool writeFailureReported = false;
    bool logPaused = false;
    bool followOnResume = true;  // the view was at its newest entry when paused

    QString filterText;
    TextEncoding filterEncoding = TextEncoding::Cp1251;
    std::string filterBytes;
    // The menu's choices, by the encoding each stands for.
    std::array<QAction*, 2> encodingActions{};

    // ----- The port watches and the rest
    QSocketNotifier* portWatch = nullptr;
    int idleTicks = 0;
    // The last read of the port took less than it had room for: nothing waited after it.
    bool inputDrained = false;
    // The last wake-up took a whole buffer or more: the port watch reads the next bytes
    // the moment they wait, while the timer ticks too.
    bool flooding = false;
    // The timer was stopped by AfterTick and not started since.
    bool resting = false;
    // The buffered packet whose completion was left out (AfterTick): the week-clock time
    // of the tick that would have completed it, and the time stamp that tick would have
    // given it. SettleDeferredPacket completes it or lets it go on.
    struct Deferred {
        int32_t due = 0;
        QTime stamp;
    };
    std::optional<Deferred> deferred;
    // Runs the left-out tick at its time once a batch came before it: nothing else may
    // come (the device has said all it will, no batch is pending, no send follows), and
    // the packet must not wait for it.
    QTimer leftPacketTimer;

  protected:
    // Watches the view for what wraps its lines anew (TellIfOverLimit).
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Whether the tick makes a further read after read reads (reads: those of the ticks
    // it stands for) that took in taken bytes.
    bool ReadsFurther(int read, int reads, int taken);
    // A failed write of the log file, told with the system's text.
    void ReportWriteFailure(const std::string& name);
    ReceiveChoices Choices() const { return choices ? choices() : ReceiveChoices{}; }
    static void Tell(const std::function<void()>& event) {
        if (event) {
            event();
        }
    }

    LogStreamView* logView;
    QTimer* rxTimer;
    QWidget* messageParent;
};
