// The macro panel's decisions that need no widget.
#include <gtest/gtest.h>

#include <QKeySequence>

#include "macros/macro_panel_rules.h"

namespace {

// Checks the panel's rules as plain functions on a MacroList, a caption or a list number, with no
// form and no file. The display mode decides which of a macro's two texts is the caption and which
// the tooltip, and StoreShownText has to write to that same shown text. The remaining tests cover
// names for unnamed lists, captions with ampersands and the limits of stepping.
TEST(MacroFace, NamesModeShowsTheNameInBoldAndTheCommandAsTooltip) {
    MacroList list;
    list.SetName(4, "Reset");
    list.SetCommand(4, "ATZ");
    const MacroFace names = FaceOf(list, 4, MacroDisplay::Names);
    EXPECT_EQ(names.caption, "Reset");
    EXPECT_EQ(names.tooltip, "ATZ");
    EXPECT_TRUE(names.bold);
    const MacroFace commands = FaceOf(list, 4, MacroDisplay::Commands);
    EXPECT_EQ(commands.caption, "ATZ");
    EXPECT_EQ(commands.tooltip, "Reset");
    EXPECT_FALSE(commands.bold);
}

TEST(MacroFace, AnEditedTextReplacesOnlyTheShownTextCutToItsField) {
    MacroList list;
    list.SetName(2, "name");
    list.SetCommand(2, "command");
    StoreShownText(list, 2, MacroDisplay::Names, std::string(60, 'n'));
    EXPECT_EQ(list.Name(2), std::string(51, 'n'));
    EXPECT_EQ(list.Command(2), "command");
    StoreShownText(list, 2, MacroDisplay::Commands, std::string(300, 'c'));
    EXPECT_EQ(list.Command(2), std::string(251, 'c'));
    // The command was stored after the name, so this shows that the second write left the first
    // text alone.
    EXPECT_EQ(list.Name(2), std::string(51, 'n'));
}

TEST(UnnamedList, GetsItsNumberInBracketsAndANamedListKeepsItsName) {
    MacroList unnamed;
    // The result tells whether a name was given: true here, false for the list that already had
    // one.
    EXPECT_TRUE(NameUnnamedList(unnamed, 12));
    EXPECT_EQ(unnamed.ListName(), "[12]");
    MacroList named;
    named.SetListName("Modem");
    EXPECT_FALSE(NameUnnamedList(named, 100));
    EXPECT_EQ(named.ListName(), "Modem");
}

// What a button shows of a caption is Qt's reading of it: the accelerator mark gone.
TEST(ButtonCaption, ShowsEveryAmpersandAndMakesNoAccelerator) {
    const struct {
        const char* name;
        const char* text;
    } rows[] = {
        {"no ampersand", "ATZ"},         {"one ampersand", "AT&F"},  {"doubled ampersand", "A&&B"},
        {"ampersand at the end", "AT&"}, {"only ampersands", "&&&"},
    };
    for (const auto& row : rows) {
        const QString caption = LiteralButtonCaption(QString::fromLatin1(row.text));
        // Qt takes a single ampersand as an accelerator mark and draws a doubled one as one
        // character, so "AT&F" has to arrive as "AT&&F".
        EXPECT_TRUE(QKeySequence::mnemonic(caption).isEmpty()) << row.name;
        QString shown = caption;
        // The replacement does not overlap, so six ampersands shrink to three, as Qt would draw
        // them.
        shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
        EXPECT_EQ(shown, QString::fromLatin1(row.text)) << row.name;
    }
}

// At an end the step returns the same list and that direction is disabled: from 100, one step on
// gives 100 and next is false.
TEST(ListStepping, StaysWithinTheHundredListsAndEnablesByPosition) {
    const struct {
        const char* name;
        int list;
        int previous, next;  // the lists one step back and on
        bool canGoBack, canGoOn;
    } rows[] = {
        {"first list", 1, 1, 2, false, true},     {"second list", 2, 1, 3, true, true},
        {"middle list", 50, 49, 51, true, true},  {"list 99", 99, 98, 100, true, true},
        {"last list", 100, 99, 100, true, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(SteppedList(row.list, -1), row.previous) << row.name;
        EXPECT_EQ(SteppedList(row.list, +1), row.next) << row.name;
        const ListSteps steps = StepsFrom(row.list);
        EXPECT_EQ(steps.previous, row.canGoBack) << row.name;
        EXPECT_EQ(steps.next, row.canGoOn) << row.name;
    }
}

}  // namespace
