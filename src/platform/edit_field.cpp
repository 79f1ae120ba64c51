#include "platform/edit_field.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <algorithm>
#include <limits>

EditField::EditField(QWidget* parent) : QLineEdit(parent) {
    // Qt cuts every text, the program's included, at 32767 characters by default; the
    // program's own limits are the typed ones below.
    setMaxLength(std::numeric_limits<int>::max());
    // The field's own text, not the signal's: a cut made while textEdited is handled
    // comes before the signal of the edit it cut.
    connect(this, &QLineEdit::textChanged, this,
            [this] { lengthBefore = static_cast<int>(text().size()); });
    connect(this, &QLineEdit::textEdited, this, &EditField::KeepEditWithinLimit);
}

void EditField::KeepEditWithinLimit(const QString& edited) {
    // textEdited comes only from the user's edits (typing, pasting, dropping, input
    // methods), never from setText, so text the program sets stays whole by whatever
    // path it is set. What an edit adds beyond the limit is cut from the end of the
    // inserted text; a longer text set by the program may only shrink.
    const int allowed = std::max(maxTypedLength, lengthBefore);
    const int excess = static_cast<int>(edited.size()) - allowed;
    if (maxTypedLength <= 0 || excess <= 0) {
        return;
    }
    int position = cursorPosition();
    const int cut = std::min(excess, position);
    QString kept = edited;
    kept.remove(position - cut, cut);
    position -= cut;
    kept.truncate(allowed);
    setText(kept);
    setCursorPosition(std::min(position, static_cast<int>(kept.size())));
}

void EditField::keyPressEvent(QKeyEvent* event) {
    if (keyPressHandler && keyPressHandler(*event)) {
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        // A one-line field takes the first line of what the clipboard holds.
        insert(QApplication::clipboard()->text().split('\n').value(0));
        return;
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
