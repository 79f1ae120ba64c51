// The macro panel on the window: the grid of buttons and edit fields, the display mode,
// the list selector and its double clicks, the list stepping and clearing buttons, the
// editor mode, the edit dialogs opened from the grid, and the load and save of the
// library. The state and decisions are the panel's (macros/macro_panel.h); this file
// shows them and hands it what the user typed.
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <string>

#include "app/main_window.h"
#include "app/view_steps.h"
#include "macros/edit_cmd_dialog.h"
#include "macros/edit_help_dialog.h"
#include "macros/macro_panel_rules.h"
#include "platform/colours.h"
#include "platform/edit_field.h"
#include "platform/environment.h"
#include "platform/static_text.h"
#include "platform/text_codec.h"
#include "platform/widget_helpers.h"
#include "tx/send_mode_state.h"

namespace {

// The longest text the user can type into an edit field of the grid, by display mode.
constexpr int kTypedNameLength = 50;
constexpr int kTypedCommandLength = 250;

const QString kDamagedMessage =
    QStringLiteral("Проблема с файлом конфигурации, он будет перезаписан");
// A library that was never loaded is not written over a file this run has not read.
const QString kNotLoadedMessage = QStringLiteral(
    "Файл макросов \"CmdConfig\" не был загружен при запуске программы, поэтому изменения "
    "не сохранены: файл остаётся таким, каким был.");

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
    const ListSteps steps = StepsFrom(form.macroPanel.currentList);
    form.ListDec->setEnabled(steps.previous);
    form.ListInc->setEnabled(steps.next);
}

// One step through the lists; in editor mode the list being left is stored first.
void StepList(TForm1& form, int step) {
    if (form.macroPanel.editorMode) {
        form.WriteListCmd(form.macroPanel.currentList);
    }
    if (form.macroPanel.StepList(step)) {
        form.ReadListCmd(form.macroPanel.currentList);
    }
    ShowListSteps(form);
}

// The controls that editor mode and normal mode show in each other's place.
void ShowEditorControls(TForm1& form, bool editor) {
    form.CBLists->setVisible(!editor);
    form.ListNameEDT->setVisible(editor);
    for (QWidget* w : {static_cast<QWidget*>(form.DelList), static_cast<QWidget*>(form.ListInc),
                       static_cast<QWidget*>(form.ListDec), static_cast<QWidget*>(form.SaveF)}) {
        w->setVisible(editor);
    }
    form.STLog->setVisible(!editor);
    form.StaticText1->setVisible(editor);
    form.ButtonReadFile->setVisible(!editor);
}

void ShowGrid(TForm1& form, bool edits) {
    for (int k = 1; k <= kMacroCount; ++k) {
        form.macroButtons[k]->setVisible(!edits);
        form.macroEdits[k]->setVisible(edits);
    }
}

void SetBoldness(QWidget* widget, bool bold) {
    QFont font = widget->font();
    font.setBold(bold);
    widget->setFont(font);
}

// The list name typed into ListNameEDT, into the list.
void StoreTypedListName(TForm1& form, int list) {
    form.macroPanel.StoreTypedListName(list, ToCp1251(form.ListNameEDT->text()));
}

// The help panel's lines into the macro of the current list (cut to 151).
void StoreHelpFromPanel(TForm1& form, int macro) {
    for (int j = 1; j <= kHelpLineCount; ++j) {
        form.macroPanel.StoreHelpLine(macro, j, ToCp1251(form.helpLines[j]->text()));
    }
}

// The twelve help lines of the macro of the current list into STH1..STH12.
void ShowMacroHelp(TForm1& form, int macro) {
    const MacroList& list = form.macroPanel.Current();
    for (int j = 1; j <= kHelpLineCount; ++j) {
        form.helpLines[j]->SetCaption(FromCp1251(list.Help(macro, j)));
    }
}

}  // namespace

void ConnectMacroHandlers(TForm1& form) {
    new MacroPanelEvents(form);
    for (int k = 1; k <= kMacroCount; ++k) {
        QPushButton* button = form.macroButtons[k];
        QObject::connect(button, &QPushButton::clicked, &form,
                         [&form, button] { form.ButtonCmdClick(Tag(button)); });
        // A right click (or the menu key) edits that one macro in a small dialog.
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(button, &QWidget::customContextMenuRequested, &form,
                         [&form, button] { form.ButtonCmdEditClick(Tag(button)); });
        EditField* edit = form.macroEdits[k];
        QObject::connect(edit, &QLineEdit::textChanged, &form,
                         [&form, edit] { form.SaveEditTextCmd(Tag(edit)); });
        QObject::connect(edit, &EditField::FocusEntered, &form,
                         [&form, edit] { form.ShowHelpAsFocus(Tag(edit)); });
        QObject::connect(edit, &EditField::DoubleClicked, &form,
                         [&form, edit] { form.ShowWindowEdtHelp(Tag(edit)); });
    }
    QObject::connect(form.EditAllCmd, &QPushButton::clicked, &form, &TForm1::EditAllCmdClick);
    QObject::connect(form.SaveF, &QPushButton::clicked, &form, &TForm1::SaveFClick);
    // A radio button's handler runs whenever it becomes selected, by the user or by code.
    QObject::connect(form.RBName, &QRadioButton::toggled, &form, [&form](bool on) {
        if (on) {
            form.RBNameClick();
        }
    });
    QObject::connect(form.RbData, &QRadioButton::toggled, &form, [&form](bool on) {
        if (on) {
            form.RbDataClick();
        }
    });
    // Only the user's choice is a click; a selection made by the program raises none.
    QObject::connect(form.CBLists, &QComboBox::activated, &form, &TForm1::CBListsClick);
    QObject::connect(form.STListName, &StaticText::DoubleClicked, &form,
                     &TForm1::STListNameDblClick);
    QObject::connect(form.ListInc, &QPushButton::clicked, &form, &TForm1::ListIncClick);
    QObject::connect(form.ListDec, &QPushButton::clicked, &form, &TForm1::ListDecClick);
    QObject::connect(form.DelList, &QPushButton::clicked, &form, &TForm1::DelListClick);
}

// ----- Normal use

void TForm1::ButtonCmdClick(int macro) {
    // From the store, whatever the caption shows: alike in both display modes.
    const std::string command = macroPanel.Current().Command(macro);
    if (RBSel->isChecked()) {
        SendPortData(command);
        ButtonSend->setFocus();
    } else {
        MainStrCmd->setText(FromCp1251(command));
        MainStrCmd->setFocus();
    }
}

void TForm1::ButtonCmdHelp(int macro) {
    ShowMacroHelp(*this, macro);
}

void TForm1::EditCmdHelp(int macro) {
    ShowMacroHelp(*this, macro);
}

void TForm1::RBNameClick() {
    for (int k = 1; k <= kMacroCount; ++k) {
        macroEdits[k]->SetMaxTypedLength(kTypedNameLength);
    }
    ReadListCmd(macroPanel.currentList);
}

void TForm1::RbDataClick() {
    for (int k = 1; k <= kMacroCount; ++k) {
        macroEdits[k]->SetMaxTypedLength(kTypedCommandLength);
    }
    ReadListCmd(macroPanel.currentList);
}

void TForm1::CBListsClick(int index) {
    macroPanel.currentList = index + 1;
    ReadListCmd(macroPanel.currentList);
    ShowListSteps(*this);
}

void TForm1::CBListsDblClick() {
    CBLists->hide();
    STListName->SetCaption(FromCp1251(macroPanel.Current().ListName()));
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
    macroPanel.ClearCurrentList();
    ReadListCmd(macroPanel.currentList);
}

// ----- Editor mode and the edit dialogs

void TForm1::EditAllCmdClick() {
    if (!macroPanel.editorMode) {
        macroPanel.editorMode = true;
        EditAllCmd->setText(QStringLiteral("Назад"));
        ShowEditorControls(*this, true);
        ReadListCmd(macroPanel.currentList);
        ShowGrid(*this, true);
        ListNameEDT->setText(FromCp1251(macroPanel.Current().ListName()));
        return;
    }
    macroPanel.editorMode = false;
    EditAllCmd->setText(QStringLiteral("Редактор"));
    StoreTypedListName(*this, macroPanel.currentList);
    ListNameEDT->hide();
    STListName->SetCaption(FromCp1251(macroPanel.Current().ListName()));
    STListName->hide();
    ShowEditorControls(*this, false);
    WriteListCmd(macroPanel.currentList);
    ReadListCmd(macroPanel.currentList);
    ShowGrid(*this, false);
    // The panel is back in normal mode before the save: a failed save leaves it there.
    SaveAllLists();
}

void TForm1::SaveEditTextCmd(int macro) {
    macroPanel.editedMacro = macro;
    macroPanel.StoreEditedText(macro, DisplayModeNow(), ToCp1251(macroEdits[macro]->text()));
}

void TForm1::ShowHelpAsFocus(int macro) {
    ShowMacroHelp(*this, macro);
}

void TForm1::ShowWindowEdtHelp(int macro) {
    macroPanel.editedMacro = macro;
    EditField* edit = macroEdits[macro];
    SetBackground(edit, EditedMacroColour());
    WriteListCmd(macroPanel.currentList);
    RunMacroEditor(macro);
    SetBackground(edit, WindowColour());
}

void TForm1::RunMacroEditor(int macro) {
    if (FormEditHelpCmd != nullptr) {
        Env().ShowModal(*FormEditHelpCmd);
    }
    // The dialog changed the store directly; the panel shows what it holds now.
    ReadListCmd(macroPanel.currentList);
    StoreHelpFromPanel(*this, macro);
}

void TForm1::SaveFClick() {
    SaveF->setEnabled(false);
    SaveAllLists();
    SaveF->setEnabled(true);
}

void TForm1::ButtonCmdEditClick(int macro) {
    macroPanel.editedMacro = macro;
    // The macro editor, opened from this dialog, takes the help lines from the panel.
    ShowMacroHelp(*this, macro);
    if (FormEditCmd != nullptr) {
        Env().ShowModal(*FormEditCmd);
    }
    // The dialog changed the store directly: the panel shows, and a later WriteListCmd
    // keeps, what it holds now.
    ReadListCmd(macroPanel.currentList);
}

// ----- The copies between the store and the panel, the load and the save

MacroDisplay TForm1::DisplayModeNow() const {
    return RbData->isChecked() ? MacroDisplay::Commands : MacroDisplay::Names;
}

void TForm1::ReadListCmd(int list) {
    MacroList& shown = macroPanel.store.List(list);
    const MacroDisplay display = DisplayModeNow();
    for (int k = 1; k <= kMacroCount; ++k) {
        const MacroFace face = FaceOf(shown, k, display);
        const QString caption = FromCp1251(face.caption);
        const QString tooltip = LiteralToolTip(FromCp1251(face.tooltip));
        QPushButton* button = macroButtons[k];
        EditField* edit = macroEdits[k];
        SetBoldness(button, face.bold);
        SetBoldness(edit, face.bold);
        button->setText(LiteralButtonCaption(caption));
        // The edit field's change handler writes this text back into the store, where it
        // came from: the store stays as it was.
        edit->setText(caption);
        button->setToolTip(tooltip);
        edit->setToolTip(tooltip);
    }

    NameUnnamedList(shown, list);
    const QString name = FromCp1251(shown.ListName());
    STListName->SetCaption(name);
    ListNameEDT->setText(name);

    // Filling and selecting by program raises no click: CBListsClick follows `activated`.
    CBLists->clear();
    for (int n = 1; n <= kMacroListCount; ++n) {
        CBLists->addItem(FromCp1251(macroPanel.store.List(n).ListName()));
    }
    SelectItem(CBLists, list - 1);
}

void TForm1::WriteListCmd(int list) {
    MacroList& target = macroPanel.store.List(list);
    StoreTypedListName(*this, list);
    const MacroDisplay display = DisplayModeNow();
    for (int k = 1; k <= kMacroCount; ++k) {
        StoreShownText(target, k, display, ToCp1251(macroEdits[k]->text()));
    }
}

bool LoadMacroLibrary(TForm1& form) {
    const FileError failure =
        form.macroPanel.Load([&form] { Env().MessageBox(&form, kDamagedMessage); });
    if (failure.Failed()) {
        Env().MessageBox(&form, FileErrorText(failure));
        return false;
    }
    form.ReadListCmd(form.macroPanel.currentList);
    // What the file holds now is what the store holds ("[1]" for an unnamed list 1 is
    // no change of the user's).
    form.macroPanel.macrosChanged = false;
    return true;
}

bool TForm1::SaveAllLists() {
    WriteListCmd(macroPanel.currentList);
    const MacroSaveResult result = macroPanel.Save();
    if (result.notLoaded) {
        Env().MessageBox(this, kNotLoadedMessage);
    } else if (result.failure.Failed()) {
        Env().MessageBox(this, FileErrorText(result.failure));
    }
    return result.Saved();
}
