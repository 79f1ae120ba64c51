#include "platform/edit_field.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QValidator>
#include <algorithm>

namespace {

// Keeps every edit by the user (typing, pasting, dropping, input methods) within the
// field's limit: what an edit would add beyond it is cut from the end of the inserted
// text. Text set by the program is never validated, so it stays whole; the user may
// then shorten it, but not make it longer.
class TypedLengthLimit : public QValidator {
  public:
    explicit TypedLengthLimit(EditField* field) : QValidator(field), field(field) {
        connect(field, &QLineEdit::textChanged, this,
                [this](const QString& text) { lengthBefore = static_cast<int>(text.size()); });
    }

    State validate(QString& input, int& position) const override {
        const int limit = field->MaxTypedLength();
        if (limit <= 0 || field->SettingText()) {
            return Acceptable;
        }
        const int allowed = std::max(limit, lengthBefore);
        const int excess = static_cast<int>(input.size()) - allowed;
        if (excess > 0) {
            const int cut = std::min(excess, position);
            input.remove(position - cut, cut);
            position -= cut;
        }
        return input.size() <= allowed ? Acceptable : Invalid;
    }

  private:
    EditField* field;
    int lengthBefore = 0;
};

}  // namespace

EditField::EditField(QWidget* parent) : QLineEdit(parent) {
    setValidator(new TypedLengthLimit(this));
}

void EditField::setText(const QString& text) {
    settingText = true;
    QLineEdit::setText(text);
    settingText = false;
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
