// The copies of one list between the store and the macro panel, the load of the library
// at start-up and the saving of the whole library, and the accessors the edit dialogs
// use.
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include "app/main_window.h"
#include "macros/macro_file.h"
#include "macros/macro_panel_rules.h"
#include "platform/edit_field.h"
#include "platform/environment.h"
#include "platform/static_text.h"
#include "platform/text_codec.h"
#include "platform/widget_helpers.h"

namespace {

const QString kDamagedMessage =
    QStringLiteral("Проблема с файлом конфигурации, он будет перезаписан");
// A library that was never loaded is not written over a file this run has not read.
const QString kNotLoadedMessage = QStringLiteral(
    "Файл макросов \"CmdConfig\" не был загружен при запуске программы, поэтому изменения "
    "не сохранены: файл остаётся таким, каким был.");

void SetBoldness(QWidget* widget, bool bold) {
    QFont font = widget->font();
    font.setBold(bold);
    widget->setFont(font);
}

}  // namespace

std::string TForm1::GetMacroName(int list, int macro) const {
    return macros.List(list).Name(macro);
}

std::string TForm1::GetMacroData(int list, int macro) const {
    return macros.List(list).Command(macro);
}

void TForm1::SetMacroName(int list, int macro, std::string_view text) {
    macros.List(list).SetName(macro, text);
}

void TForm1::SetMacroData(int list, int macro, std::string_view text) {
    macros.List(list).SetCommand(macro, text);
}

int TForm1::CurrentListNumber() const {
    return state.currentList;
}

MacroDisplay TForm1::DisplayModeNow() const {
    return RbData->isChecked() ? MacroDisplay::Commands : MacroDisplay::Names;
}

void TForm1::ReadListCmd(int list) {
    MacroList& shown = macros.List(list);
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
        CBLists->addItem(FromCp1251(macros.List(n).ListName()));
    }
    SelectItem(CBLists, list - 1);
}

void TForm1::WriteListCmd(int list) {
    MacroList& target = macros.List(list);
    StoreTypedListName(list);
    const MacroDisplay display = DisplayModeNow();
    for (int k = 1; k <= kMacroCount; ++k) {
        StoreShownText(target, k, display, ToCp1251(macroEdits[k]->text()));
    }
}

void TForm1::ClrListCmd(int list) {
    macros.List(list).Clear();
}

bool TForm1::LoadMacroLibrary() {
    const MacroFileRead found = ReadMacroFile(kMacroFileName, macros);
    FileError failure = found.failure;
    if (!failure.Failed() && found.state == MacroFileState::Damaged) {
        Env().MessageBox(this, kDamagedMessage);
        macros.ResetAll();
        failure = RebuildMacroFile(kMacroFileName, kDamagedMacroFileName, found.existed, macros);
    }
    macrosLoad.Record(failure);
    if (failure.Failed()) {
        Env().MessageBox(this, FileErrorText(failure));
        return false;
    }
    state.currentList = 1;
    ReadListCmd(1);
    // What the file holds now is what the store holds ("[1]" for an unnamed list 1 is
    // no change of the user's).
    state.macrosChanged = false;
    return true;
}

bool TForm1::SaveAllLists() {
    WriteListCmd(state.currentList);
    if (!macrosLoad.MayWriteBack()) {
        Env().MessageBox(this, kNotLoadedMessage);
        return false;
    }
    const FileError failure = WriteMacroFile(kMacroFileName, macros);
    if (failure.Failed()) {
        Env().MessageBox(this, FileErrorText(failure));
        return false;
    }
    state.macrosChanged = false;
    return true;
}
