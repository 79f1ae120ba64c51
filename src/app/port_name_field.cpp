#include "app/port_name_field.h"

#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <memory>

#include "platform/environment.h"
#include "platform/single_line.h"

QString PortNameRefusedText() {
    return QStringLiteral(
        "Имя порта не может содержать переводов строки и символов NUL. Вставленный текст не "
        "принят.");
}

void RefuseLineBreaksInPortName(QComboBox* port, QWidget* parent) {
    QLineEdit* field = port->lineEdit();
    if (field == nullptr) {
        return;
    }
    // The text before the edit being handled: textEdited comes before textChanged, and
    // the field's own text is taken, as the undo below changes it while textEdited is
    // handled.
    auto before = std::make_shared<QString>(field->text());
    QObject::connect(field, &QLineEdit::textChanged, field,
                     [field, before] { *before = field->text(); });
    QObject::connect(
        field, &QLineEdit::textEdited, field, [field, parent, before](const QString& edited) {
            if (IsSingleLine(edited)) {
                return;
            }
            // The cursor goes back to where the refused text was put in.
            const int added = static_cast<int>(edited.size() - before->size());
            const int position =
                std::clamp(field->cursorPosition() - added, 0, static_cast<int>(before->size()));
            field->setText(*before);
            field->setCursorPosition(position);
            Env().MessageBox(parent, PortNameRefusedText());
        });
}
