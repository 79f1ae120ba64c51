#pragma once
// The macro panel's state and decisions, without a widget: the library, the list the
// panel shows, the macro the edit dialogs work on, the editor mode and whether the user
// changed the library since it was loaded or saved. The window shows what it holds and
// hands it what the user typed, as Windows-1251 bytes.
#include <functional>
#include <string>
#include <string_view>

#include "macros/macro_panel_rules.h"
#include "macros/macro_store.h"
#include "platform/file_error.h"
#include "platform/startup_load.h"

// The macro buttons and edit fields of the panel, one for each macro of a list.
constexpr int kMacroCount = kMacrosPerList;

// What a save of the library came to.
struct MacroSaveResult {
    // The library was never loaded this run: nothing was written over its file.
    bool notLoaded = false;
    FileError failure;
    bool Saved() const { return !notLoaded && !failure.Failed(); }
};

class MacroPanel {
  public:
    // The 100 lists; all zero until the load at start-up fills them.
    MacroStore store;
    int currentList = 1;
    // The macro the edit dialogs work on: the one whose edit field changed or was
    // double-clicked last, or whose button was right-clicked.
    int editedMacro = 0;
    bool editorMode = false;  // the tag of EditAllCmd
    // The user changed the library since it was loaded or last saved; the names that
    // showing an unnamed list gives it are no change of the user's.
    bool macrosChanged = false;
    // Whether the file may be written: only after its load (or rebuild) succeeded.
    StartupLoad macrosLoad;

    MacroList& Current() { return store.List(currentList); }
    const MacroList& Current() const { return store.List(currentList); }
    // The texts of the edited macro of the current list.
    std::string EditedName() const { return Current().Name(editedMacro); }
    std::string EditedCommand() const { return Current().Command(editedMacro); }

    // The user's edits into a list; a text that differs from the stored one (after the
    // cut to its field) is recorded in macrosChanged.
    void StoreEditedText(int macro, MacroDisplay which, std::string_view text);
    void StoreTypedListName(int list, std::string_view text);
    void StoreHelpLine(int macro, int line, std::string_view text);

    // Empties the current list's name and every text of its macros, then names it as
    // the panel shows it ("[n]"): clearing a list that held nothing but that name is no
    // change.
    void ClearCurrentList();
    // One step through the lists (+1 or -1), never beyond 1..100; true when the current
    // list changed.
    bool StepList(int step);

    // The start-up load of the file: read and validated; a missing or damaged file is
    // rebuilt (the damaged one kept aside), after onDamaged has told the user. A file
    // error is returned and recorded, so the library is never written back over it.
    // A good load makes list 1 current, with no change recorded.
    FileError Load(const std::function<void()>& onDamaged);
    // Writes the whole library to its file; a save clears macrosChanged.
    MacroSaveResult Save();
};
