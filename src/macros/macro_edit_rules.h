#pragma once
// The stores an edit of the user's makes into a list, each telling whether the list
// changed: a text equal to what the field holds after the cut to its capacity is no change.
#include <string_view>

#include "macros/macro_panel_rules.h"
#include "macros/macro_store.h"

// The name (cut to 51) or the command line (cut to 251) of the macro.
bool StoreMacroText(MacroList& list, int macro, MacroDisplay which, std::string_view text);
// Help line 1..12 of the macro, cut to 151.
bool StoreHelpLine(MacroList& list, int macro, int line, std::string_view text);
// The list's name, cut to 151.
bool StoreListName(MacroList& list, std::string_view text);
