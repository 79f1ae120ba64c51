#include "platform/edit_field.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

EditField::EditField(QWidget* parent) : QLineEdit(parent) {}

int EditField::RoomLeft() const {
    if (maxTypedLength <= 0) {
        return INT_MAX;
    }
    const int kept = static_cast<int>(text().size() - selectedText().size());
    return std::max(0, maxTypedLength - kept);
}

void EditField::insertFromUser(const QString& piece) {
    const int room = RoomLeft();
    if (room > 0) {
        insert(piece.left(room));
    }
}

void EditField::keyPressEvent(QKeyEvent* event) {
    if (keyPressHandler && keyPressHandler(*event)) {
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        insertFromUser(QApplication::clipboard()->text().split('\n').value(0));
        return;
    }
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
    if (printable && maxTypedLength > 0 && !(event->modifiers() & Qt::ControlModifier)) {
        if (RoomLeft() < typed.size()) {
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void EditField::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    emit KeyReleased(event);
}

void EditField::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    emit DoubleClicked();
}

void EditField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    emit FocusEntered();
}

void EditField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    emit FocusLeft();
}
