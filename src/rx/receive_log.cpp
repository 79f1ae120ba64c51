// The log view's entries: composing, filtering and appending them, the batches that draw
// them and the view's size limit.
#include "platform/environment.h"
#include "rx/log_line.h"
#include "rx/receive_state.h"

std::string ReceiveState::MakeLogLine(LogDirection direction, std::string_view body) {
    return ComposeLogLine(direction, body, Choices().withTime, Env().Now().time());
}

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
    if (view.LineCount() > kMaxLogLines) {
        Tell(events.logOverLimit);
    }
    return WriteLogFileLine(line);
}

void ReceiveState::FlushLogView() {
    // A packet left for later whose tick has passed is completed before the picture.
    // While a tick waits in a message box it stays.
    if (!rxBusy) {
        rxBusy = true;
        rxBusy = !SettleDeferredPacket(WeekMilliseconds(Env().Now()));
    }
    batchTimer.stop();
    sinceBatch.start();
    Tell(events.batchDrawn);
    view.Draw();
}

void ReceiveState::TrimLog() {
    if (view.LineCount() > kMaxLogLines) {
        view.Clear();
    }
}
