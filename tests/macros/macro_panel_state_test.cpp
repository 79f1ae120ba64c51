// The macro panel's state and decisions on their own, without a window: which edits
// count as changes, clearing and stepping through lists, and the load and save of the
// library's file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "macro_file_fixture.h"
#include "macros/macro_panel.h"
#include "support/unprivileged_user.h"

namespace {

// Exercises MacroPanel directly: its store, its current list and the macrosChanged flag that tells
// whether there is something to save. Rows of Edit prepare a list, apply an edit or a clearing,
// and compare the flag with the expected value. The file tests call Load first, since its outcome
// decides whether Save may write at all. They then check that the flag drops after a successful
// save and stays up after a refused one.
struct Edit {
    const char* name;
    std::function<void(MacroPanel&)> before;  // what the list holds first
    std::function<void(MacroPanel&)> edit;
    bool changed;
};

class MacroPanelEdits : public ::testing::Test {
  protected:
    MacroPanel panel;
    void SetUp() override {
        // Set first, because Current follows this number and the texts below must land in list 4.
        panel.currentList = 4;
        // Fills the name field exactly, so that 60 equal letters cut to 51 give the stored name
        // again and count as no change.
        panel.Current().SetName(2, std::string(51, 'n'));
        panel.Current().SetCommand(2, "AT");
        panel.Current().SetHelp(2, 3, "help");
        panel.Current().SetListName("Modem");
    }
};

TEST_F(MacroPanelEdits, OnlyATextThatDiffersAfterItsCutIsAChange) {
    const Edit rows[] = {
        {"same command",
         {},
         [](MacroPanel& p) { p.StoreEditedText(2, MacroDisplay::Commands, "AT"); },
         false},
        {"other command",
         {},
         [](MacroPanel& p) { p.StoreEditedText(2, MacroDisplay::Commands, "ATZ"); },
         true},
        {"longer name cut to what is stored",
         {},
         [](MacroPanel& p) { p.StoreEditedText(2, MacroDisplay::Names, std::string(60, 'n')); },
         false},
        {"name of another macro",
         {},
         [](MacroPanel& p) { p.StoreEditedText(3, MacroDisplay::Names, "x"); },
         true},
        {"same help line", {}, [](MacroPanel& p) { p.StoreHelpLine(2, 3, "help"); }, false},
        {"other help line", {}, [](MacroPanel& p) { p.StoreHelpLine(2, 4, "more"); }, true},
        {"same list name", {}, [](MacroPanel& p) { p.StoreTypedListName(4, "Modem"); }, false},
        {"name of another list", {}, [](MacroPanel& p) { p.StoreTypedListName(5, "Other"); }, true},
    };
    for (const Edit& row : rows) {
        // Puts macro 2 back after the previous row's edit; otherwise "AT" would be compared with
        // the "ATZ" stored before it. It leaves the other macros and list 5 alone, so their edits
        // can still be checked after the loop.
        SetUp();
        panel.macrosChanged = false;
        row.edit(panel);
        EXPECT_EQ(panel.macrosChanged, row.changed) << row.name;
    }
    EXPECT_EQ(panel.store.List(5).ListName(), "Other");
    EXPECT_EQ(panel.store.List(4).Help(2, 4), "more");
}

TEST_F(MacroPanelEdits, EditedTextsAreThoseOfTheEditedMacroOfTheCurrentList) {
    panel.editedMacro = 2;
    EXPECT_EQ(panel.EditedName(), std::string(51, 'n'));
    EXPECT_EQ(panel.EditedCommand(), "AT");
    // The edited macro stays 2 while the list changes, so the text now comes from list 5, whose
    // macro 2 is empty.
    panel.currentList = 5;
    EXPECT_EQ(panel.EditedCommand(), "");
}

// Clearing leaves the list named by its number, here "[7]". A list that held nothing but that name
// ends as it began, so there is nothing to save.
TEST(MacroPanelClear, ClearingIsAChangeUnlessOnlyTheShownNameWasThere) {
    const Edit rows[] = {
        {"only the shown name", [](MacroPanel& p) { p.Current().SetListName("[7]"); }, {}, false},
        {"a command", [](MacroPanel& p) { p.Current().SetCommand(9, "AT"); }, {}, true},
        {"a name of its own", [](MacroPanel& p) { p.Current().SetListName("Modem"); }, {}, true},
        {"a help line", [](MacroPanel& p) { p.Current().SetHelp(1, 12, "h"); }, {}, true},
    };
    for (const Edit& row : rows) {
        // A new panel for each row, so the flag and texts of one row cannot reach the next.
        MacroPanel panel;
        panel.currentList = 7;
        panel.Current().SetMarker(kMacroListMarker);
        if (row.before) {
            row.before(panel);
        }
        panel.ClearCurrentList();
        EXPECT_EQ(panel.macrosChanged, row.changed) << row.name;
        EXPECT_EQ(panel.Current().ListName(), "[7]") << row.name;
        EXPECT_EQ(panel.Current().Command(9), "") << row.name;
        EXPECT_EQ(panel.Current().Help(1, 12), "") << row.name;
        // The marker has to outlive the clearing: a library with a wrong marker in one record is
        // taken as damaged at the next load.
        EXPECT_EQ(panel.Current().Marker(), kMacroListMarker) << row.name;
    }
}

TEST(MacroPanelSteps, StepsStayWithinTheHundredLists) {
    const struct {
        const char* name;
        int from, step, to;
        bool moved;
    } rows[] = {
        {"back from the first", 1, -1, 1, false},   {"on from the first", 1, +1, 2, true},
        {"back from the middle", 50, -1, 49, true}, {"on from the last", 100, +1, 100, false},
        {"back from the last", 100, -1, 99, true},
    };
    for (const auto& row : rows) {
        MacroPanel panel;
        panel.currentList = row.from;
        // The result says whether the current list changed: a step back from 1 stays at 1 and
        // returns false.
        EXPECT_EQ(panel.StepList(row.step), row.moved) << row.name;
        EXPECT_EQ(panel.currentList, row.to) << row.name;
    }
}

// The panel is given no path and finds the library by name in the working folder, which is why the
// temporary folder is declared before it. The counter records how often Load reports a damaged
// library through its callback.
class MacroPanelFile : public ::testing::Test {
  protected:
    TempWorkDir folder;
    MacroPanel panel;
    int damagedTold = 0;
    FileError Load() {
        return panel.Load([this] { ++damagedTold; });
    }
};

TEST_F(MacroPanelFile, AValidFileIsLoadedWithListOneCurrentAndNoChange) {
    WriteFileBytes(folder.File(kMacroFileName), MyLibrary());
    // A list number and a flag left over from earlier use, both of which Load has to reset.
    panel.currentList = 9;
    panel.macrosChanged = true;
    EXPECT_FALSE(Load().Failed());
    EXPECT_EQ(damagedTold, 0);
    EXPECT_EQ(panel.currentList, 1);
    EXPECT_FALSE(panel.macrosChanged);
    EXPECT_EQ(panel.store.List(3).ListName(), "Mine 3");
    EXPECT_TRUE(panel.macrosLoad.MayWriteBack());
}

// A missing file takes the same way as a damaged one: the callback runs once, the lists get their
// default names and the new library is written, after which saving is allowed.
TEST_F(MacroPanelFile, AMissingFileIsToldOfAndRebuilt) {
    EXPECT_FALSE(Load().Failed());
    EXPECT_EQ(damagedTold, 1);
    EXPECT_EQ(panel.store.List(100).ListName(), "List 100");
    EXPECT_EQ(ReadFileBytes(folder.File(kMacroFileName)), panel.store.FileBytes());
    EXPECT_TRUE(panel.macrosLoad.MayWriteBack());
}

TEST_F(MacroPanelFile, AnUnreadableFileIsNeitherRebuiltNorWrittenOver) {
    // A directory under the library's name cannot be read as a file, so Load fails and the
    // callback is not called.
    ASSERT_EQ(mkdir(folder.File(kMacroFileName).c_str(), 0700), 0);
    EXPECT_TRUE(Load().Failed());
    EXPECT_EQ(damagedTold, 0);
    panel.store.List(1).SetCommand(1, "typed");
    panel.macrosChanged = true;
    const MacroSaveResult saved = panel.Save();
    // The save is turned down because nothing was loaded; writing the store would replace a
    // library whose content was never seen. The flag stays up, so the edit still counts as
    // unsaved.
    EXPECT_TRUE(saved.notLoaded);
    EXPECT_FALSE(saved.Saved());
    EXPECT_TRUE(panel.macrosChanged);
}

TEST_F(MacroPanelFile, ASaveWritesTheStoreAndClearsTheChange) {
    WriteFileBytes(folder.File(kMacroFileName), MyLibrary());
    ASSERT_FALSE(Load().Failed());
    panel.store.List(2).SetCommand(5, "typed");
    panel.macrosChanged = true;
    EXPECT_TRUE(panel.Save().Saved());
    EXPECT_FALSE(panel.macrosChanged);
    // The file is compared with the store after the save, so the typed command must be in both.
    EXPECT_EQ(ReadFileBytes(folder.File(kMacroFileName)), panel.store.FileBytes());
}

TEST_F(MacroPanelFile, AFailedSaveKeepsTheChangeAndTellsWhy) {
    WriteFileBytes(folder.File(kMacroFileName), MyLibrary());
    ASSERT_FALSE(Load().Failed());
    panel.macrosChanged = true;
    const std::string path = folder.Path().toStdString();
    // The folder turns read-only after the load, so the load succeeds and the save alone is
    // refused.
    ASSERT_EQ(chmod(path.c_str(), 0555), 0);
    MacroSaveResult saved;
    {
        // Where the tests run as root, whom a read-only folder does not stop.
        const UnprivilegedUser nobody;
        ASSERT_TRUE(nobody.Problem().empty()) << nobody.Problem();
        saved = panel.Save();
    }
    // Permissions are restored once the unprivileged scope has ended and before the checks, so a
    // failing check cannot leave the folder read-only.
    chmod(path.c_str(), 0755);
    // This refusal comes from the system, not from a missing load, so the reason is in failure
    // while notLoaded stays false.
    EXPECT_FALSE(saved.notLoaded);
    EXPECT_TRUE(saved.failure.Failed());
    EXPECT_TRUE(panel.macrosChanged);
    EXPECT_EQ(ReadFileBytes(folder.File(kMacroFileName)), MyLibrary());
}

}  // namespace
