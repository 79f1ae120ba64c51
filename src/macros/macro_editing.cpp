// Editor mode: the grid of edit fields that write every keystroke into the store, the
// list name editor, the macro editor opened from a field, saving; and the small
// command-edit dialog opened from a macro button in normal mode.
#include <QComboBox>
#include <QPushButton>

#include "app/main_window.h"
#include "macros/edit_cmd_dialog.h"
#include "macros/edit_help_dialog.h"
#include "macros/macro_edit_rules.h"
#include "macros/macro_panel_rules.h"
#include "platform/colours.h"
#include "platform/edit_field.h"
#include "platform/environment.h"
#include "platform/static_text.h"
#include "platform/text_codec.h"
#include "platform/widget_helpers.h"

namespace {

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

}  // namespace

void TForm1::EditAllCmdClick() {
    if (!state.editorMode) {
        state.editorMode = true;
        EditAllCmd->setText(QStringLiteral("Назад"));
        ShowEditorControls(*this, true);
        ReadListCmd(state.currentList);
        ShowGrid(*this, true);
        ListNameEDT->setText(FromCp1251(macros.List(state.currentList).ListName()));
        return;
    }
    state.editorMode = false;
    EditAllCmd->setText(QStringLiteral("Редактор"));
    StoreTypedListName(state.currentList);
    ListNameEDT->hide();
    STListName->SetCaption(FromCp1251(macros.List(state.currentList).ListName()));
    STListName->hide();
    ShowEditorControls(*this, false);
    WriteListCmd(state.currentList);
    ReadListCmd(state.currentList);
    ShowGrid(*this, false);
    // The panel is back in normal mode before the save: a failed save leaves it there.
    SaveAllLists();
}

void TForm1::SaveEditTextCmd(int macro) {
    editedMacro = macro;
    StoreEditedText(macro, DisplayModeNow(), macroEdits[macro]->text());
}

void TForm1::ShowHelpAsFocus(int macro) {
    ShowMacroHelp(macro);
}

void TForm1::ShowWindowEdtHelp(int macro) {
    editedMacro = macro;
    EditField* edit = macroEdits[macro];
    SetBackground(edit, EditedMacroColour());
    WriteListCmd(state.currentList);
    RunMacroEditor(macro);
    SetBackground(edit, WindowColour());
}

void TForm1::RunMacroEditor(int macro) {
    if (FormEditHelpCmd != nullptr) {
        Env().ShowModal(*FormEditHelpCmd);
    }
    // The dialog changed the store directly; the panel shows what it holds now.
    ReadListCmd(state.currentList);
    StoreHelpFromPanel(macro);
}

void TForm1::SaveFClick() {
    SaveF->setEnabled(false);
    SaveAllLists();
    SaveF->setEnabled(true);
}

void TForm1::ButtonCmdEditClick(int macro) {
    editedMacro = macro;
    // The macro editor, opened from this dialog, takes the help lines from the panel.
    ShowMacroHelp(macro);
    if (FormEditCmd != nullptr) {
        Env().ShowModal(*FormEditCmd);
    }
    // The dialog changed the store directly: the panel shows, and a later WriteListCmd
    // keeps, what it holds now.
    ReadListCmd(state.currentList);
}

void TForm1::StoreEditedText(int macro, MacroDisplay which, const QString& text) {
    if (StoreMacroText(macros.List(state.currentList), macro, which, ToCp1251(text))) {
        state.macrosChanged = true;
    }
}

void TForm1::StoreTypedListName(int list) {
    if (StoreListName(macros.List(list), ToCp1251(ListNameEDT->text()))) {
        state.macrosChanged = true;
    }
}

void TForm1::StoreHelpFromPanel(int macro) {
    MacroList& list = macros.List(state.currentList);
    for (int j = 1; j <= kHelpLineCount; ++j) {
        if (StoreHelpLine(list, macro, j, ToCp1251(helpLines[j]->text()))) {
            state.macrosChanged = true;
        }
    }
}
