#include "macros/macro_panel.h"

#include "macros/macro_edit_rules.h"
#include "macros/macro_file.h"

void MacroPanel::StoreEditedText(int macro, MacroDisplay which, std::string_view text) {
    if (StoreMacroText(Current(), macro, which, text)) {
        macrosChanged = true;
    }
}

void MacroPanel::StoreTypedListName(int list, std::string_view text) {
    if (StoreListName(store.List(list), text)) {
        macrosChanged = true;
    }
}

void MacroPanel::StoreHelpLine(int macro, int line, std::string_view text) {
    if (::StoreHelpLine(Current(), macro, line, text)) {
        macrosChanged = true;
    }
}

void MacroPanel::ClearCurrentList() {
    MacroList& cleared = Current();
    const MacroList before = cleared;
    cleared.Clear();
    NameUnnamedList(cleared, currentList);
    if (cleared != before) {
        macrosChanged = true;
    }
}

bool MacroPanel::StepList(int step) {
    const int next = SteppedList(currentList, step);
    if (next == currentList) {
        return false;
    }
    currentList = next;
    return true;
}

FileError MacroPanel::Load(const std::function<void()>& onDamaged) {
    const MacroFileRead found = ReadMacroFile(kMacroFileName, store);
    FileError failure = found.failure;
    if (!failure.Failed() && found.state == MacroFileState::Damaged) {
        onDamaged();
        store.ResetAll();
        failure = RebuildMacroFile(kMacroFileName, kDamagedMacroFileName, found.existed, store);
    }
    macrosLoad.Record(failure);
    if (!failure.Failed()) {
        currentList = 1;
        macrosChanged = false;
    }
    return failure;
}

MacroSaveResult MacroPanel::Save() {
    MacroSaveResult result;
    if (!macrosLoad.MayWriteBack()) {
        result.notLoaded = true;
        return result;
    }
    result.failure = WriteMacroFile(kMacroFileName, store);
    if (!result.failure.Failed()) {
        macrosChanged = false;
    }
    return result;
}
