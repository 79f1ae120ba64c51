/*
 * Edits the name and command line of the panel's edited macro without a separate save step.
 * Activating the window copies both texts from the panel into the fields, and each change in a
 * field goes back through the CP1251 conversion into the panel. The button hands over to the macro
 * editor through a callback.
 */
#include "macros/edit_cmd_dialog.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <utility>

#include "macros/macro_panel.h"
#include "platform/edit_field.h"
#include "platform/text_codec.h"
#include "platform/widget_helpers.h"

namespace {

constexpr int kDialogWidth = 211;
constexpr int kDialogHeight = 120;
constexpr int kFieldWidth = 195;

QLabel* MakeLabel(QWidget* parent, const char* name, int top, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(DesignFont(10, true));  // bold, 13 pixels
    label->move(8, top);
    label->adjustSize();
    return label;
}

EditField* MakeField(QWidget* parent, const char* name, int top, int maxLength) {
    auto* field = new EditField(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setGeometry(8, top, kFieldWidth, 21);
    field->SetMaxTypedLength(maxLength);
    return field;
}

}  // namespace

// The panel is kept by reference, so it has to outlive the dialog.
TFormEditCmd::TFormEditCmd(MacroPanel& macros, std::function<void()> editor, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      panel(macros),
      openEditor(std::move(editor)) {
    setObjectName(QStringLiteral("FormEditCmd"));
    setWindowTitle(QStringLiteral("Редактирование команды"));
    setFixedSize(kDialogWidth, kDialogHeight);
    Label1 = MakeLabel(this, "Label1", 2, QStringLiteral("Имя"));
    CmdName = MakeField(this, "CmdName", 18, 50);
    CmdName->setFont(DesignFont(kDesignFontPoints, true));
    Label2 = MakeLabel(this, "Label2", 42, QStringLiteral("Команда"));
    CmdData = MakeField(this, "CmdData", 58, 250);
    Button1 = new QPushButton(QStringLiteral("Редактирование справки"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(8, 88, kFieldWidth, 25);
    // Push buttons in a QDialog are auto-default; without this, Enter in a field would press the
    // button and close the dialog.
    Button1->setAutoDefault(false);
    connect(CmdName, &QLineEdit::textChanged, this, &TFormEditCmd::CmdNameChange);
    connect(CmdData, &QLineEdit::textChanged, this, &TFormEditCmd::CmdDataChange);
    connect(Button1, &QPushButton::clicked, this, &TFormEditCmd::Button1Click);
}

// Refills the fields at every activation, not only the first, so they follow a change of the
// edited macro.
bool TFormEditCmd::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate) {
        FormActivate();
    }
    return handled;
}

void TFormEditCmd::FormActivate() {
    CmdName->setText(FromCp1251(panel.EditedName()));
    CmdData->setText(FromCp1251(panel.EditedCommand()));
}

void TFormEditCmd::CmdNameChange() {
    // The macro number is read at each change, so the text goes to the macro being edited at that
    // moment.
    panel.StoreEditedText(panel.editedMacro, MacroDisplay::Names, ToCp1251(CmdName->text()));
}

void TFormEditCmd::CmdDataChange() {
    panel.StoreEditedText(panel.editedMacro, MacroDisplay::Commands, ToCp1251(CmdData->text()));
}

void TFormEditCmd::Button1Click() {
    close();
    // Calling an empty std::function throws, so a dialog created without a callback just closes.
    if (openEditor) {
        openEditor();
    }
}
