#pragma once
// What the receive and log side of the main window keeps for itself: the log view and
// its batches, the log file, the read times of the gap statistics, the pause, and the
// port watch that lets the receive timer rest while nothing arrives.
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTime>
#include <QTimer>
#include <array>
#include <optional>
#include <string>

#include "app/main_window.h"
#include "rx/log_file.h"
#include "rx/log_view.h"
#include "rx/receive_rules.h"

class QAction;
class QSocketNotifier;

struct TForm1::ReceiveState : public QObject {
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

    explicit ReceiveState(TForm1& form);

    // Draws the gathered entries and the statistics captions reads changed at the next
    // batch, unless one is due already.
    void ScheduleBatch();

    // The filter as bytes in the device's text encoding, as the entries hold them;
    // converted again only when its text or the encoding changes.
    const std::string& FilterBytes();

    // The choice of the device's text encoding in the log view's context menu
    // (view_encoding_menu.cpp), and a choice made: by the menu or by the settings.
    void ConnectEncodingMenu();
    void SetEncoding(TextEncoding encoding);

    // Called at the end of every full receive tick (at the week-clock time now): after
    // enough ticks that found nothing to do the timer stops, and the port watch starts
    // it again as soon as a byte waits. A tick that leaves bytes waiting keeps it
    // running, and so does one that leaves bytes buffered, so packet completion by the
    // inactivity time stays exact, unless the next tick would only complete the packet
    // (CompletionCanWait): then the packet is left for later, the timer rests, and
    // leftPacketTimer runs that tick when its time comes, unless bytes, a batch or a
    // send complete the packet before.
    void AfterTick(int32_t now);
    // Watches the port's current descriptor, if it is open, for bytes.
    void WatchPort();
    // Ticks every millisecond again.
    void Wake();
    // One receive tick now, out of the resting timer's turn (bytes woke the port watch,
    // or a left packet's tick is due); the timer starts again only if the tick does not
    // rest at once, as it does after the read of a line.
    void TickWhileResting();

    // After a failed write of the log file: the failure is reported once and recording
    // pauses; the file keeps what it holds, and the unwritten bytes are kept for later.
    void StopRecordingAfterFailure();

    TForm1& form;
    LogView view;
    QTimer batchTimer;
    QElapsedTimer sinceBatch;  // since the last batch was drawn; invalid before the first
    LogFile file;
    std::string logFileName;  // of this run's log file, in the working directory
    // A write failure was reported and recording has not resumed since: closing the file
    // tries the kept bytes once more but does not report the same failure again.
    bool writeFailureReported = false;
    ReadTimes readTimes;
    // Statistics captions that reads have changed since they were last shown. A read
    // only notes them: captions change, and auto-sized labels fit their width, once a
    // batch, not at every read of a stream.
    struct PendingCaptions {
        bool readCount = false;
        bool readGaps = false;
        bool byteTotals = false;
    } pendingCaptions;
    bool logPaused = false;
    bool followOnResume = true;  // the view was at its newest entry when paused

    QString filterText;
    TextEncoding filterEncoding = TextEncoding::Cp1251;
    std::string filterBytes;
    // The menu's choices, by the encoding each stands for.
    std::array<QAction*, 2> encodingActions{};

    QSocketNotifier* portWatch = nullptr;
    int idleTicks = 0;
    // The last read of the port took less than it had room for: nothing waited after it.
    bool inputDrained = false;
    // The timer was stopped by AfterTick and not started since.
    bool resting = false;
    // The buffered packet whose completion was left out (AfterTick): the week-clock time
    // of the tick that would have completed it, and the time stamp that tick would have
    // given it. TForm1::SettleDeferredPacket completes it or lets it go on.
    struct Deferred {
        int32_t due = 0;
        QTime stamp;
    };
    std::optional<Deferred> deferred;
    // Runs the left-out tick at its time: nothing else may come (the device has said all
    // it will, no batch is pending, no send follows), and the packet must not wait for it.
    QTimer leftPacketTimer;
};
