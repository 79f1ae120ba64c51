#include "tx/send_state.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QListWidget>

TForm1::SendState::SendState(TForm1& owner)
    : QObject(&owner), form(owner), historyList(owner.FastOldCmd), templateList(owner.LBTail) {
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
