// The plain rules of editing: the key table of the macro editor, and which stores of an
// edit count as a change of the library.
#include <gtest/gtest.h>

#include <string>

#include "macros/macro_edit_rules.h"
#include "macros/macro_editor_keys.h"

namespace {

// Runs the editor's rules as plain functions, with no window or widget involved. The first table
// feeds a field, a key and whether the field is empty to EditorKeyRule and compares the step it
// answers with. The other tests put a text into a fresh MacroList, store a second one over it and
// check both the returned change flag and the text that remains. Every store cuts to the capacity
// of its field before comparing, so a text that differs only beyond the cut is no change.
TEST(MacroEditorKeys, EnterStepsForwardAndBackspaceInAnEmptyFieldStepsBack) {
    // Stands for no field to go to, as when Enter in the last help field closes the editor. Rows
    // with {} expect a default-made step instead.
    constexpr int none = -1;
    const int help1 = kFirstHelpField;
    const int help12 = kLastEditorField;
    const struct {
        const char* what;
        int field;
        char key;
        bool empty;
        EditorKeyStep expected;
    } rows[] = {
        {"Enter in CmdName", kCmdNameField, kEnterChar, false, {kCmdDataField, true, false}},
        {"Enter in an empty CmdName",
         kCmdNameField,
         kEnterChar,
         true,
         {kCmdDataField, true, false}},
        {"Enter in CmdData", kCmdDataField, kEnterChar, false, {help1, true, false}},
        {"Enter in help field 11", help12 - 1, kEnterChar, false, {help12, true, false}},
        {"Enter in help field 12 closes", help12, kEnterChar, false, {none, true, true}},
        {"Backspace in an empty CmdName has no rule", kCmdNameField, kBackspaceChar, true, {}},
        {"Backspace in an empty CmdData",
         kCmdDataField,
         kBackspaceChar,
         true,
         {kCmdNameField, false, false}},
        {"Backspace in an empty help field 1",
         help1,
         kBackspaceChar,
         true,
         {kCmdDataField, false, false}},
        {"Backspace in an empty help field 5",
         help1 + 4,
         kBackspaceChar,
         true,
         {help1 + 3, false, false}},
        {"Backspace in an empty help field 12",
         help12,
         kBackspaceChar,
         true,
         {help12 - 1, false, false}},
        {"Backspace in a help field with text deletes there", help1 + 4, kBackspaceChar, false, {}},
        {"Esc does nothing", help12, 27, true, {}},
        {"a letter does nothing", kCmdDataField, 'a', true, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const EditorKeyStep step = EditorKeyRule(row.field, row.key, row.empty);
        EXPECT_EQ(step.focusTo, row.expected.focusTo);
        EXPECT_EQ(step.consumed, row.expected.consumed);
        EXPECT_EQ(step.closes, row.expected.closes);
    }
}

TEST(MacroEditStores, OnlyATextThatDiffersAfterTheCutIsAChange) {
    // Name and command line are as long as the cut leaves them, so typing one more character gives
    // 52 or 252 that are cut back to the stored text.
    const std::string name51(51, 'n');
    const std::string command251(251, 'c');
    const struct {
        const char* what;
        MacroDisplay which;
        std::string stored, typed;
        bool changed;
    } rows[] = {
        {"the same name again", MacroDisplay::Names, "Reset", "Reset", false},
        {"one more letter of a name", MacroDisplay::Names, "Reset", "Reset!", true},
        {"an emptied name", MacroDisplay::Names, "Reset", "", true},
        {"a longer name equal within 51", MacroDisplay::Names, name51, name51 + "x", false},
        {"a command line written where a name stands", MacroDisplay::Commands, "", "Reset", true},
        {"a longer command line equal within 251", MacroDisplay::Commands, command251,
         command251 + "x", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        MacroList list;
        // The name is "Reset" and the command line empty before each row. Typing "Reset" as a
        // command line must therefore count as a change: the comparison is with the text of the
        // same kind, not with the name.
        list.SetName(7, "Reset");
        list.SetCommand(7, "");
        StoreShownText(list, 7, row.which, row.stored);
        EXPECT_EQ(StoreMacroText(list, 7, row.which, row.typed), row.changed);
        const std::string shown = row.which == MacroDisplay::Names ? list.Name(7) : list.Command(7);
        const size_t capacity =
            row.which == MacroDisplay::Names ? kMacroNameCapacity : kCommandCapacity;
        EXPECT_EQ(shown, row.typed.substr(0, capacity));
    }
}

TEST(MacroEditStores, HelpLinesAndListNamesCountAChangeAlike) {
    MacroList list;
    list.SetHelp(3, 12, "line");
    EXPECT_FALSE(StoreHelpLine(list, 3, 12, "line"));
    EXPECT_TRUE(StoreHelpLine(list, 3, 12, "Line"));
    EXPECT_EQ(list.Help(3, 12), "Line");
    // The 200 characters are stored as 151. Storing 152 of the same letter afterwards is cut to
    // those 151 again and so reports no change.
    EXPECT_TRUE(StoreHelpLine(list, 3, 11, std::string(200, 'h')));
    EXPECT_EQ(list.Help(3, 11), std::string(151, 'h'));
    EXPECT_FALSE(StoreHelpLine(list, 3, 11, std::string(152, 'h')));

    list.SetListName("[4]");
    EXPECT_FALSE(StoreListName(list, "[4]"));
    // The rule stores an empty list name as it is; the number in brackets is not put in at this
    // level.
    EXPECT_TRUE(StoreListName(list, ""));
    EXPECT_EQ(list.ListName(), "");
}

}  // namespace
