// The log view's entries: composing, filtering and appending them, the batches that draw
// them and the view's size limit.
#include <QEvent>

#include "platform/environment.h"
#include "rx/log_line.h"
#include "rx/log_stream_view.h"
#include "rx/receive_state.h"

std::string ReceiveState::MakeLogLine(LogDirection direction, std::string_view body) {
    // The clock is read only for a stamp, as the entry shows it.
    const bool withTime = Choices().withTime;
    return ComposeLogLine(direction, body, withTime, withTime ? Env().Now().time() : QTime());
}

void ReceiveState::TellIfOverLimit() {
    if (view.LineCountExceeds(kMaxLogLines)) {
        Tell(events.logOverLimit);
    }
}

bool ReceiveState::eventFilter(QObject* watched, QEvent* event) {
    // The viewport's size is the width lines wrap at; the view's own resize comes
    // before the viewport takes it.
    const bool rewraps = event->type() == QEvent::FontChange ||
                         (event->type() == QEvent::Resize && watched == logView->viewport());
    if (rewraps) {
        TellIfOverLimit();
    }
    return QObject::eventFilter(watched, event);
}

void ReceiveState::TrimLog() {
    if (view.LineCountExceeds(kMaxLogLines)) {
        view.Clear();
    }
}
