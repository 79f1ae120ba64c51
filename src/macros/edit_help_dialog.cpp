/*
 * Edits one macro's name, command line and help lines, passing each change on as it is made.
 * Activation loads the name and command from the macro panel and the help lines from the help
 * panel's labels. Changes to the first two return to the macro panel, while help text goes only to
 * the labels. Key presses in any field pass through one shared rule that can move the focus or
 * close the dialog, and a resize stretches all fields alike.
 */
#include "macros/edit_help_dialog.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>

#include "macros/macro_editor_keys.h"
#include "macros/macro_panel.h"
#include "platform/edit_field.h"
#include "platform/static_text.h"
#include "platform/text_codec.h"
#include "platform/widget_helpers.h"

namespace {

constexpr int kEditorWidth = 384;
constexpr int kEditorHeight = 397;
constexpr int kFieldWidth = 361;
constexpr int kTypedNameLength = 50;
constexpr int kTypedCommandLength = 250;
constexpr int kTypedHelpLength = 50;

QLabel* MakeLabel(QWidget* parent, const char* name, int top, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(0, top);
    label->adjustSize();
    return label;
}

EditField* MakeField(QWidget* parent, const QString& name, int top, int height, int maxLength) {
    auto* field = new EditField(parent);
    field->setObjectName(name);
    field->setGeometry(0, top, kFieldWidth, height);
    field->SetMaxTypedLength(maxLength);
    return field;
}

// The character code a key press stands for, as far as the key rule cares: Enter and
// Backspace typed alone or with Shift; 0 for every other key.
char KeyChar(const QKeyEvent& event) {
    // Shift and the keypad flag are not in this mask, so Shift+Enter and the keypad's Enter still
    // count, while Ctrl+Enter gives 0.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return 0;
    }
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return kEnterChar;
        case Qt::Key_Backspace:
            return kBackspaceChar;
        default:
            return 0;
    }
}

}  // namespace

// Both the macro panel and the array of help labels are held by reference, not copied, so they
// have to outlive the dialog.
TFormEditHelpCmd::TFormEditHelpCmd(MacroPanel& macros, const HelpPanel& help, QWidget* parent)
    : EscapeProofDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      panel(macros),
      helpPanel(help) {
    setObjectName(QStringLiteral("FormEditHelpCmd"));
    setWindowTitle(QStringLiteral("Редактор макроса"));
    resize(kEditorWidth, kEditorHeight);

    Label1 = MakeLabel(this, "Label1", 4, QStringLiteral("Имя команды"));
    CmdName = MakeField(this, QStringLiteral("CmdName"), 20, 19, kTypedNameLength);
    CmdName->setFont(DesignFont(kDesignFontPoints, true));  // bold, 11 pixels
    Label2 = MakeLabel(this, "Label2", 48, QStringLiteral("Командная строка"));
    CmdData = MakeField(this, QStringLiteral("CmdData"), 64, 19, kTypedCommandLength);
    Label3 = MakeLabel(this, "Label3", 96, QStringLiteral("Описание команды"));
    for (int j = 1; j <= kEditorHelpFields; ++j) {
        // The fields start 20 pixels apart: the first at 112, the twelfth at 112 + 20 * 11 = 332.
        EditField* field = MakeField(this, QStringLiteral("Edit%1").arg(j), 112 + 20 * (j - 1), 22,
                                     kTypedHelpLength);
        field->setFont(DesignFont(10, true));  // bold, 13 pixels
        SetTag(field, j);
        helpEdits[j] = field;
        // The field pointer is captured by value because the loop variable is gone when the signal
        // arrives; the tag then gives the line number.
        connect(field, &QLineEdit::textChanged, this, [this, field] { EditChange(Tag(field)); });
    }
    connect(CmdName, &QLineEdit::textChanged, this, &TFormEditHelpCmd::CmdNameChange);
    connect(CmdData, &QLineEdit::textChanged, this, &TFormEditHelpCmd::CmdDataChange);
    // Runs after all the fields exist, since FieldAt looks each one up; positions count through
    // the name, the command and the help lines.
    for (int position = kCmdNameField; position <= kLastEditorField; ++position) {
        FieldAt(position)->keyPressHandler = [this, position](QKeyEvent& event) {
            return FieldKeyPress(position, event);
        };
    }
    // Comes last because it records the widths the fields have just been given.
    FormCreate();
}

void TFormEditHelpCmd::FormCreate() {
    createdWidth = width();
    createdHelpWidth = helpEdits[1]->width();
    createdNameWidth = CmdName->width();
    createdDataWidth = CmdData->width();
}

bool TFormEditHelpCmd::event(QEvent* event) {
    const bool handled = EscapeProofDialog::event(event);
    if (event->type() == QEvent::WindowActivate) {
        FormActivate();
    }
    return handled;
}

void TFormEditHelpCmd::FormActivate() {
    // Each text set here that differs from the field's runs its change handler, which
    // stores the same text again: the store and the help panel stay as they are.
    CmdName->setText(FromCp1251(panel.EditedName()));
    CmdData->setText(FromCp1251(panel.EditedCommand()));
    // The help text is taken from the labels, not from the store, so the fields show whatever the
    // help panel holds at that moment.
    for (int j = 1; j <= kEditorHelpFields; ++j) {
        helpEdits[j]->setText(helpPanel[j]->text());
    }
    CmdName->setFocus(Qt::ActiveWindowFocusReason);
}

// Qt holds back the resize event of a hidden widget until it is shown, so the recorded widths are
// set before the first one arrives.
void TFormEditHelpCmd::resizeEvent(QResizeEvent* event) {
    FormCanResize(event->size().width());
    EscapeProofDialog::resizeEvent(event);
}

// Works from the recorded widths, not the current ones, so repeated resizing does not add up
// errors. With a recorded width of 384, a new width of 424 gains 40 and a 361 pixel field becomes
// 401; a narrower dialog gives a negative gain and shrinks the fields.
void TFormEditHelpCmd::FormCanResize(int newWidth) {
    // Measured against the width the dialog takes, so the fields end flush with it.
    const int gained = newWidth - createdWidth;
    for (int j = 1; j <= kEditorHelpFields; ++j) {
        helpEdits[j]->resize(createdHelpWidth + gained, helpEdits[j]->height());
    }
    CmdName->resize(createdNameWidth + gained, CmdName->height());
    CmdData->resize(createdDataWidth + gained, CmdData->height());
}

void TFormEditHelpCmd::CmdNameChange() {
    panel.StoreEditedText(panel.editedMacro, MacroDisplay::Names, ToCp1251(CmdName->text()));
}

void TFormEditHelpCmd::CmdDataChange() {
    panel.StoreEditedText(panel.editedMacro, MacroDisplay::Commands, ToCp1251(CmdData->text()));
}

// Changes only the label; the macro store is not touched here.
void TFormEditHelpCmd::EditChange(int line) {
    helpPanel[line]->SetCaption(helpEdits[line]->text());
}

// Positions count from 0 and help fields from 1: position 2 gives helpEdits[1] and position 13
// gives helpEdits[12]. A position outside 0..13 is not allowed.
EditField* TFormEditHelpCmd::FieldAt(int position) const {
    if (position == kCmdNameField) {
        return CmdName;
    }
    if (position == kCmdDataField) {
        return CmdData;
    }
    return helpEdits[static_cast<size_t>(position - kFirstHelpField + 1)];
}

// The rule only decides, from the position, the key and whether the field is empty; this method
// carries the decision out.
bool TFormEditHelpCmd::FieldKeyPress(int position, QKeyEvent& event) {
    const EditorKeyStep step =
        EditorKeyRule(position, KeyChar(event), FieldAt(position)->text().isEmpty());
    // A negative focusTo leaves the focus where it is.
    if (step.focusTo >= 0) {
        FieldAt(step.focusTo)->setFocus(Qt::TabFocusReason);
    }
    if (step.closes) {
        close();
    }
    return step.consumed;
}
