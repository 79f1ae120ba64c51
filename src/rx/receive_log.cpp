// The log view's entries: composing, filtering and appending them, the batches that draw
// them and the view's size limit.
#include "platform/environment.h"
#include "rx/log_line.h"
#include "rx/receive_state.h"

std::string ReceiveState::MakeLogLine(LogDirection direction, std::string_view body) {
    return ComposeLogLine(direction, body, Choices().withTime, Env().Now().time());
}

void ReceiveState::TrimLog() {
    if (view.LineCount() > kMaxLogLines) {
        view.Clear();
    }
}
