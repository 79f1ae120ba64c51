#include "tx/send_state.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QListWidget>

#include "platform/log_direction.h"
#include "serial/serial_port.h"

namespace {

// The send queue's seams into the window: the port, the receive side's take-in, the log
// and the statistics captions.
SendSeams WindowSeams(TForm1& form) {
    SendSeams seams;
    seams.port = [&form]() -> SerialPort* {
        return form.state.PortOpen() ? &form.state.portHandle : nullptr;
    };
    seams.baudRate = [&form] { return form.state.lineSettings.baudRate; };
    seams.takeIn = [&form] { return form.TakeInBeforePurge(); };
    seams.logSent = [&form](const std::string& body, std::optional<LogEntryRef>& shownAs) {
        return form.AddLogLine(form.MakeLogLine(LogDirection::TX, body), false, &shownAs);
    };
    seams.bytesCounted = [&form] { form.ShowByteTotals(); };
    seams.sendCounted = [&form] { form.ShowSendCount(); };
    seams.givenUp = [&form](std::optional<LogEntryRef> entry) {
        if (entry) {
            form.MarkLogEntry(*entry);
        }
        form.ShowStatisticsToolTip();
    };
    return seams;
}

}  // namespace

TForm1::SendState::SendState(TForm1& owner)
    : QObject(&owner),
      form(owner),
      queue(WindowSeams(owner)),
      historyList(owner.FastOldCmd),
      templateList(owner.LBTail) {
    historyList->installEventFilter(this);
    templateList->installEventFilter(this);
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
