/*
 * Turns Shift+F10 into a request for a context menu. The application-wide filter sees the press
 * before its widget does, finds the widget whose menu is meant and sends it a synthetic context
 * menu event. The press goes on as an ordinary key while a popup is open, or when the target is
 * disabled or has the NoContextMenu policy.
 */
#include "platform/context_menu_key.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

bool IsContextMenuKey(const QKeyEvent& event) {
    // The keypad flag says nothing about F10; any other modifier makes another shortcut.
    return event.key() == Qt::Key_F10 &&
           (event.modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

QWidget* ContextMenuTarget(QWidget* widget) {
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo != nullptr && combo->lineEdit()) {
        return combo->lineEdit();
    }
    return widget;
}

void RequestContextMenu(QWidget* target) {
    // The rectangle is in the target's own coordinates. A cursor scrolled out of view fails the
    // contains test, so the menu opens at the middle and not outside the widget.
    const QRect cursor = target->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QPoint position = cursor.isValid() && target->rect().contains(cursor.center())
                                ? cursor.center()
                                : target->rect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, position, target->mapToGlobal(position),
                              Qt::NoModifier);
    // sendEvent delivers before it returns, so the event can live on the stack.
    QApplication::sendEvent(target, &request);
}

ContextMenuKey::ContextMenuKey(QObject* application) : QObject(application) {
    application->installEventFilter(this);
}

bool ContextMenuKey::eventFilter(QObject* watched, QEvent* event) {
    // A key goes first to the focused widget, which this sees first; an open menu takes
    // the keys itself.
    if (event->type() == QEvent::KeyPress && IsContextMenuKey(*static_cast<QKeyEvent*>(event)) &&
        watched->isWidgetType() && QApplication::activePopupWidget() == nullptr) {
        QWidget* target = ContextMenuTarget(static_cast<QWidget*>(watched));
        if (target->isEnabled() && target->contextMenuPolicy() != Qt::NoContextMenu) {
            RequestContextMenu(target);
            // The press is consumed even if the target ignored the request.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
