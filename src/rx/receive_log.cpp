// The log view's entries: composing, filtering and appending them, the batches that draw
// them and the view's size limit.
#include "platform/environment.h"
#include "rx/log_line.h"
#include "rx/receive_state.h"

std::string ReceiveState::MakeLogLine(LogDirection direction, std::string_view body) {
    // The clock is read only for a stamp, as the entry shows it.
    const bool withTime = Choices().withTime;
    return ComposeLogLine(direction, body, withTime, withTime ? Env().Now().time() : QTime());
}

void ReceiveState::TrimLog() {
    if (view.LineCountExceeds(kMaxLogLines)) {
        view.Clear();
    }
}
