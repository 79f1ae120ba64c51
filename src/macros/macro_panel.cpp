// The macro panel in normal use: the macro buttons, the display mode, the list selector
// and its double clicks, the list stepping and clearing buttons; and the wiring of the
// editor mode's controls, whose handlers are in macro_editing.cpp.
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <algorithm>
#include <string>

#include "app/main_window.h"
#include "macros/macro_panel_rules.h"
#include "platform/edit_field.h"
#include "platform/static_text.h"
#include "platform/text_codec.h"
#include "platform/widget_helpers.h"
#include "tx/send_mode_state.h"

namespace {

// The longest text the user can type into an edit field of the grid, by display mode.
constexpr int kTypedNameLength = 50;
constexpr int kTypedCommandLength = 250;

// Routes the events Qt has no signal for: a mouse move over a macro button or edit field
// (the help of that macro) and a double click on the list selector.
class MacroPanelEvents : public QObject {
  public:
    explicit MacroPanelEvents(TForm1& owner) : QObject(&owner), form(owner) {
        for (int k = 1; k <= kMacroCount; ++k) {
            Watch(form.macroButtons[k], buttons);
            Watch(form.macroEdits[k], edits);
        }
        // The selector's text part takes the clicks that land on it.
        selector = form.CBLists;
        selectorText = form.CBLists->lineEdit();
        selector->installEventFilter(this);
        selectorText->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseMove) {
            if (buttons.contains(watched)) {
                form.ButtonCmdHelp(Tag(static_cast<QWidget*>(watched)));
            } else if (edits.contains(watched)) {
                form.EditCmdHelp(Tag(static_cast<QWidget*>(watched)));
            }
        } else if (event->type() == QEvent::MouseButtonDblClick &&
                   (watched == selector || watched == selectorText)) {
            form.CBListsDblClick();
        }
        return false;
    }

  private:
    // Mouse moves without a pressed button reach a widget only while it tracks them.
    void Watch(QWidget* widget, QSet<QObject*>& group) {
        widget->setMouseTracking(true);
        widget->installEventFilter(this);
        group.insert(widget);
    }

    TForm1& form;
    QSet<QObject*> buttons;
    QSet<QObject*> edits;
    QObject* selector = nullptr;
    QObject* selectorText = nullptr;
};

// Enables the stepping buttons as the current list allows.
void ShowListSteps(TForm1& form) {
    const ListSteps steps = StepsFrom(form.state.currentList);
    form.ListDec->setEnabled(steps.previous);
    form.ListInc->setEnabled(steps.next);
}

// One step through the lists; in editor mode the list being left is stored first.
void StepList(TForm1& form, int step) {
    if (form.state.editorMode) {
        form.WriteListCmd(form.state.currentList);
    }
    const int next = SteppedList(form.state.currentList, step);
    if (next != form.state.currentList) {
        form.state.currentList = next;
        form.ReadListCmd(next);
    }
    ShowListSteps(form);
}

}  // namespace

void TForm1::ConnectMacroHandlers() {
    new MacroPanelEvents(*this);
    for (int k = 1; k <= kMacroCount; ++k) {
        QPushButton* button = macroButtons[k];
        connect(button, &QPushButton::clicked, this,
                [this, button] { ButtonCmdClick(Tag(button)); });
        // A right click (or the menu key) edits that one macro in a small dialog.
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QWidget::customContextMenuRequested, this,
                [this, button] { ButtonCmdEditClick(Tag(button)); });
        EditField* edit = macroEdits[k];
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { SaveEditTextCmd(Tag(edit)); });
        connect(edit, &EditField::FocusEntered, this, [this, edit] { ShowHelpAsFocus(Tag(edit)); });
        connect(edit, &EditField::DoubleClicked, this,
                [this, edit] { ShowWindowEdtHelp(Tag(edit)); });
    }
    connect(EditAllCmd, &QPushButton::clicked, this, &TForm1::EditAllCmdClick);
    connect(SaveF, &QPushButton::clicked, this, &TForm1::SaveFClick);
    // A radio button's handler runs whenever it becomes selected, by the user or by code.
    connect(RBName, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            RBNameClick();
        }
    });
    connect(RbData, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            RbDataClick();
        }
    });
    // Only the user's choice is a click; a selection made by the program raises none.
    connect(CBLists, &QComboBox::activated, this, &TForm1::CBListsClick);
    connect(STListName, &StaticText::DoubleClicked, this, &TForm1::STListNameDblClick);
    connect(ListInc, &QPushButton::clicked, this, &TForm1::ListIncClick);
    connect(ListDec, &QPushButton::clicked, this, &TForm1::ListDecClick);
    connect(DelList, &QPushButton::clicked, this, &TForm1::DelListClick);
}

void TForm1::ButtonCmdClick(int macro) {
    // From the store, whatever the caption shows: alike in both display modes.
    const std::string command = macros.List(state.currentList).Command(macro);
    if (RBSel->isChecked()) {
        SendPortData(command);
        ButtonSend->setFocus();
    } else {
        MainStrCmd->setText(FromCp1251(command));
        MainStrCmd->setFocus();
    }
}

void TForm1::ButtonCmdHelp(int macro) {
    ShowMacroHelp(macro);
}

void TForm1::EditCmdHelp(int macro) {
    ShowMacroHelp(macro);
}

void TForm1::ShowMacroHelp(int macro) {
    const MacroList& list = macros.List(state.currentList);
    for (int j = 1; j <= kHelpLineCount; ++j) {
        helpLines[j]->SetCaption(FromCp1251(list.Help(macro, j)));
    }
}

void TForm1::RBNameClick() {
    for (int k = 1; k <= kMacroCount; ++k) {
        macroEdits[k]->SetMaxTypedLength(kTypedNameLength);
    }
    ReadListCmd(state.currentList);
}

void TForm1::RbDataClick() {
    for (int k = 1; k <= kMacroCount; ++k) {
        macroEdits[k]->SetMaxTypedLength(kTypedCommandLength);
    }
    ReadListCmd(state.currentList);
}

void TForm1::CBListsClick(int index) {
    state.currentList = index + 1;
    ReadListCmd(state.currentList);
    ShowListSteps(*this);
}

void TForm1::CBListsDblClick() {
    CBLists->hide();
    STListName->SetCaption(FromCp1251(macros.List(state.currentList).ListName()));
    STListName->show();
}

void TForm1::STListNameDblClick() {
    // While a command file is loaded, STListName shows the file's name and stays.
    if (modes->fileMode) {
        return;
    }
    CBLists->show();
    STListName->hide();
}

void TForm1::ListIncClick() {
    StepList(*this, +1);
}

void TForm1::ListDecClick() {
    StepList(*this, -1);
}

void TForm1::DelListClick() {
    // Clearing a list that held nothing but its shown name "[n]" changes nothing.
    const MacroList& cleared = macros.List(state.currentList);
    const std::string before(cleared.bytes.begin(), cleared.bytes.end());
    ClrListCmd(state.currentList);
    ReadListCmd(state.currentList);
    if (!std::equal(cleared.bytes.begin(), cleared.bytes.end(), before.begin())) {
        state.macrosChanged = true;
    }
}
