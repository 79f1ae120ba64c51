#include "tx/drop_down.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <algorithm>
#include <utility>

DropDownEvents::DropDownEvents(QListWidget* list, Handlers given)
    : QObject(list), handlers(std::move(given)) {
    list->installEventFilter(this);
}

bool DropDownEvents::eventFilter(QObject* watched, QEvent* event) {
    if (watched != parent()) {
        return false;
    }
    switch (event->type()) {
        case QEvent::KeyPress:
            return handlers.keyPress && handlers.keyPress(static_cast<QKeyEvent&>(*event));
        case QEvent::KeyRelease:
            if (handlers.keyRelease) {
                handlers.keyRelease(static_cast<QKeyEvent&>(*event));
            }
            return false;
        case QEvent::FocusOut: {
            // Another window becoming active or a context menu opening leaves the focus
            // where it is: the list has not been left.
            const Qt::FocusReason reason = static_cast<QFocusEvent&>(*event).reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                handlers.left) {
                handlers.left();
            }
            return false;
        }
        default:
            return false;
    }
}

namespace {

void CloseDropDown(QListWidget* list, QLineEdit* field) {
    field->setFocus();
    list->hide();
}

bool IsNavigationKey(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool IsEnterKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

void ShowDropDown(QListWidget* list) {
    list->show();
    list->raise();
    list->setFocus();
}

void ToggleDropDown(QListWidget* list) {
    if (list->isVisible()) {
        list->hide();
    } else {
        ShowDropDown(list);
    }
}

bool DropDownKeyPress(QListWidget* list, QLineEdit* field, const QKeyEvent& event) {
    if (IsEnterKey(event)) {
        const QListWidgetItem* item = list->currentItem();
        if (item != nullptr && item->isSelected()) {
            field->setText(item->text());
            CloseDropDown(list, field);
        }
        return true;
    }
    if (event.key() == Qt::Key_Escape) {
        CloseDropDown(list, field);
        return true;
    }
    // A list box selects the entry its keys move to. A freshly opened list has a current
    // row (set when it takes the focus) but no selection, and the view moves only when
    // the key leads elsewhere, so Home on the first row would select nothing. The current
    // row is selected first: the first arrow key stops there, the other keys move on
    // from it, selecting as they go.
    if (IsNavigationKey(event) && list->selectedItems().isEmpty() && list->count() > 0) {
        list->setCurrentRow(std::max(list->currentRow(), 0));
        return event.key() == Qt::Key_Down || event.key() == Qt::Key_Up;
    }
    return false;
}
