/*
 * Stores an edit and reports a change by comparing the list's own text before and after.
 */
#include "macros/macro_edit_rules.h"

#include <string>

namespace {

std::string TextOf(const MacroList& list, int macro, MacroDisplay which) {
    return which == MacroDisplay::Names ? list.Name(macro) : list.Command(macro);
}

}  // namespace

bool StoreMacroText(MacroList& list, int macro, MacroDisplay which, std::string_view text) {
    const std::string before = TextOf(list, macro, which);
    StoreShownText(list, macro, which, text);
    // Reads the text back instead of comparing with the input: a 60-character name is held as 51,
    // so it would differ from the input even when stored again unchanged.
    return TextOf(list, macro, which) != before;
}

bool StoreHelpLine(MacroList& list, int macro, int line, std::string_view text) {
    const std::string before = list.Help(macro, line);
    list.SetHelp(macro, line, text);
    return list.Help(macro, line) != before;
}

bool StoreListName(MacroList& list, std::string_view text) {
    const std::string before = list.ListName();
    list.SetListName(text);
    return list.ListName() != before;
}
