// Editor mode: entering and leaving it, the edit fields that store every keystroke, their
// typed limits, the macro editor opened by a double click, saving, the record of unsaved
// changes, and the small command-edit dialog from a right click in normal mode.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <functional>

#include "macros/edit_cmd_dialog.h"
#include "macros/edit_help_dialog.h"
#include "macros/macro_panel_rules.h"
#include "platform/edit_field.h"
#include "platform/static_text.h"
#include "platform/text_codec.h"
#include "platform/widget_helpers.h"
#include "support/window_fixture.h"

namespace {

// The library as the file "CmdConfig" holds it now.
MacroStore StoredLibrary() {
    MacroStore stored;
    // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function returning
    // void. After a failed load the caller still gets the store and its own checks fail too.
    EXPECT_EQ(stored.Load(ReadFileBytes(kMacroFileName)), MacroFileState::Valid);
    return stored;
}

// Sends the context menu event straight to the widget. sendEvent returns only after the handler
// has run, so whatever dialog the click opens is over by then, and the event can live on the
// stack.
void RightClick(QWidget* widget) {
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                            widget->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(widget, &click);
}

// Gives each test a running main window, a recording environment in place of real modal windows,
// and short helpers. Tests prepare data through List(), bring it on screen with Show(), and act
// through the real controls with Type() and Enter(). What a dialog's user would do goes into
// env.whileModal, which must be set before the action that opens the dialog.
class MacroEditing : public ::testing::Test {
  protected:
    void SetUp() override {
        // The start-up's message about the missing file is not what these tests look at.
        env.messages.clear();
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    // Reaches into the store behind the controls. A text set this way appears in the grid only
    // after the list is read again, for example by Show().
    MacroList& List(int n) { return form.macroPanel.store.List(n); }
    void Show(int n) {
        // The current list is set along with reading it, so that later edits and steps start from
        // the list on display.
        form.macroPanel.currentList = n;
        form.ReadListCmd(n);
    }
    void Type(QWidget* field, const QString& text) { QTest::keyClicks(field, text); }
    // The same button enters and leaves editor mode, so a second call leaves it, which also saves
    // the library.
    void Enter() { QTest::mouseClick(form.EditAllCmd, Qt::LeftButton); }

    // Must stay declared before the two references below, which are bound to its members in order
    // of declaration.
    ProgramUnderTest program;
    TForm1& form = program.form;
    RecordingEnvironment& env = program.env;
};

TEST_F(MacroEditing, EnteringAndLeavingSwitchEveryControlAndTheCaption) {
    const struct {
        const char* name;
        std::function<QWidget*()> control;
        bool inEditor;
    } rows[] = {
        {"CBLists", [&] { return form.CBLists; }, false},
        {"ListNameEDT", [&] { return form.ListNameEDT; }, true},
        {"DelList", [&] { return form.DelList; }, true},
        {"ListInc", [&] { return form.ListInc; }, true},
        {"ListDec", [&] { return form.ListDec; }, true},
        {"STLog", [&] { return form.STLog; }, false},
        {"StaticText1", [&] { return form.StaticText1; }, true},
        {"SaveF", [&] { return form.SaveF; }, true},
        {"ButtonReadFile", [&] { return form.ButtonReadFile; }, false},
        {"Button1", [&] { return form.macroButtons[1]; }, false},
        {"Button48", [&] { return form.macroButtons[48]; }, false},
        {"Edit1", [&] { return form.macroEdits[1]; }, true},
        {"Edit48", [&] { return form.macroEdits[48]; }, true},
    };
    // The list name was shown in STListName before: leaving puts CBLists back.
    form.CBListsDblClick();
    // The first pass enters editor mode, the second leaves it again, so each row is checked both
    // ways.
    for (const bool editor : {true, false}) {
        Enter();
        EXPECT_EQ(form.macroPanel.editorMode, editor);
        EXPECT_EQ(form.EditAllCmd->text(), editor ? QStringLiteral("Назад") : "Редактор");
        for (const auto& row : rows) {
            // A control must be shown exactly when the mode matches its row: CBLists has false, so
            // it is hidden in the first pass and back in the second. isHidden asks for the
            // widget's own state, whatever its parents show.
            EXPECT_EQ(!row.control()->isHidden(), editor == row.inEditor)
                << row.name << (editor ? " in editor mode" : " in normal mode");
        }
        // The stepping buttons keep their enabled states: list 1 is current.
        EXPECT_FALSE(form.ListDec->isEnabled());
        EXPECT_TRUE(form.ListInc->isEnabled());
    }
    // Leaving hid the list name display, which had taken the selector's place.
    EXPECT_TRUE(form.STListName->isHidden());
    // The hint stands exactly where STLog stands; the rows above make sure that only one of them
    // is shown at a time.
    EXPECT_EQ(form.StaticText1->geometry(), form.STLog->geometry());
    EXPECT_EQ(form.StaticText1->text(),
              QStringLiteral("Двойной клик по команде откроет окно редактирования справки"));
}

TEST_F(MacroEditing, LeavingSavesWithoutAQuestionWhatWasTyped) {
    Enter();
    EXPECT_EQ(form.ListNameEDT->text(), QStringLiteral("List 1"));
    Type(form.macroEdits[3], QStringLiteral("Reset"));
    EXPECT_EQ(List(1).Name(3), "Reset");  // each keystroke is in the store at once
    EXPECT_TRUE(form.macroPanel.macrosChanged);
    // The file still has the empty name here, which shows that a keystroke reaches the store but
    // not the disk.
    EXPECT_EQ(StoredLibrary().List(1).Name(3), "");
    Enter();
    EXPECT_EQ(form.macroButtons[3]->text(), QStringLiteral("Reset"));
    EXPECT_EQ(StoredLibrary().List(1).Name(3), "Reset");
    EXPECT_TRUE(env.messages.isEmpty());
    EXPECT_TRUE(env.modalWindows.isEmpty());
    EXPECT_FALSE(form.macroPanel.macrosChanged);
}

TEST_F(MacroEditing, AnEmptiedListNameIsShownAndSavedAsTheListsNumber) {
    Show(4);
    Enter();
    form.ListNameEDT->clear();
    Enter();
    EXPECT_EQ(form.STListName->text(), QStringLiteral("[4]"));
    // The selector counts from 0, so list 4 is item 3.
    EXPECT_EQ(form.CBLists->itemText(3), QStringLiteral("[4]"));
    EXPECT_EQ(form.CBLists->currentText(), QStringLiteral("[4]"));
    EXPECT_EQ(StoredLibrary().List(4).ListName(), "[4]");
}

// Two different bounds meet here: what the keyboard may enter and what the store can hold. A name
// stops at 50 typed characters, yet a longer one that fills the capacity must survive being shown
// and edited.
TEST_F(MacroEditing, TheTypedLimitFollowsTheDisplayModeAndStoredTextsStayWhole) {
    const struct {
        const char* what;
        QRadioButton* TForm1::*mode;
        int limit;
        size_t capacity;
    } rows[] = {
        {"names", &TForm1::RBName, 50, kMacroNameCapacity},
        {"command lines", &TForm1::RbData, 250, kCommandCapacity},
    };
    Enter();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        (form.*row.mode)->setChecked(true);
        EditField* edit = form.macroEdits[9];
        // One character more than allowed is typed, 51 for a name, and the last one must be
        // refused.
        Type(edit, QString(row.limit + 1, 'a'));
        EXPECT_EQ(edit->text(), QString(row.limit, 'a'));

        // A text of the field's whole capacity from the file is shown and kept whole,
        // and typing does not lengthen it.
        const std::string full(row.capacity, 'z');
        // Written past the edit field, as if it came from the file. Macro 10 is used so that the
        // text typed into field 9 does not interfere.
        StoreShownText(List(1), 10, form.DisplayModeNow(), full);
        Show(1);
        EditField* longer = form.macroEdits[10];
        EXPECT_EQ(longer->text().size(), static_cast<qsizetype>(row.capacity));
        longer->setFocus();
        // Puts the cursor behind the text with nothing selected; with a selection the key would
        // replace text instead of trying to lengthen it.
        longer->end(false);
        Type(longer, QStringLiteral("b"));
        EXPECT_EQ(longer->text(), QString::fromStdString(full));
        EXPECT_EQ(FaceOf(List(1), 10, form.DisplayModeNow()).caption, full);
    }
}

TEST_F(MacroEditing, SwitchingTheDisplayModeLosesNothingTyped) {
    Enter();
    Type(form.macroEdits[5], QStringLiteral("Version"));
    form.RbData->setChecked(true);
    // Macro 5 has no command line yet, so the same field turns empty while the typed name waits in
    // the store.
    EXPECT_EQ(form.macroEdits[5]->text(), QString());
    Type(form.macroEdits[5], QStringLiteral("AT+GMR"));
    form.ListNameEDT->setText(QStringLiteral("Modem"));
    form.RBName->setChecked(true);
    EXPECT_EQ(form.macroEdits[5]->text(), QStringLiteral("Version"));
    form.RbData->setChecked(true);
    EXPECT_EQ(form.macroEdits[5]->text(), QStringLiteral("AT+GMR"));
    Enter();
    // The store needs a name of its own because the next line keeps a reference into it, which
    // would dangle if the store were a temporary.
    const MacroStore library = StoredLibrary();
    const MacroList& saved = library.List(1);
    EXPECT_EQ(saved.Name(5), "Version");
    EXPECT_EQ(saved.Command(5), "AT+GMR");
}

TEST_F(MacroEditing, FocusOnAnEditFieldShowsItsMacrosHelp) {
    List(1).SetHelp(14, 1, "Heading");
    List(1).SetHelp(14, 12, "last");
    Enter();
    form.macroEdits[14]->setFocus();
    EXPECT_EQ(form.helpLines[1]->text(), QStringLiteral("Heading"));
    EXPECT_EQ(form.helpLines[12]->text(), QStringLiteral("last"));
    // A line without text must be shown empty, between two that are filled.
    EXPECT_EQ(form.helpLines[2]->text(), QString());
}

TEST_F(MacroEditing, DoubleClickOpensTheEditorWithTheFieldInLimeAndStoresThePanelsHelp) {
    List(1).SetHelp(6, 4, "old line four");
    Enter();
    form.ListNameEDT->setText(QStringLiteral("Typed"));
    EditField* edit = form.macroEdits[6];
    QColor whileOpen;
    std::string nameWhileOpen;
    const QString longLine(200, 'h');
    // Runs while the dialog counts as open, inside the double click below. The colour and the
    // stored list name have to be caught here, since the colour is back to normal once the click
    // returns.
    env.whileModal = [&] {
        whileOpen = Background(edit);
        nameWhileOpen = List(1).ListName();
        // What the user does in the dialog's help fields reaches the help panel.
        TFormEditHelpCmd& dialog = *form.FormEditHelpCmd;
        dialog.helpEdits[2]->setText(longLine);
        dialog.helpEdits[4]->setText(QStringLiteral("new line four"));
        dialog.CmdName->setText(QStringLiteral("Named"));
    };
    QTest::mouseDClick(edit, Qt::LeftButton);
    EXPECT_EQ(env.modalWindows, QStringList{QStringLiteral("FormEditHelpCmd")});
    EXPECT_EQ(form.macroPanel.editedMacro, 6);
    EXPECT_EQ(whileOpen, QColor(0, 255, 0));
    EXPECT_EQ(Background(edit), WindowColour());
    EXPECT_EQ(nameWhileOpen, "Typed");  // the panel was stored before the dialog opened
    EXPECT_EQ(edit->text(), QStringLiteral("Named"));
    // The 200 characters set in the dialog arrive in the store cut to 151.
    EXPECT_EQ(List(1).Help(6, 2), std::string(151, 'h'));
    EXPECT_EQ(List(1).Help(6, 4), "new line four");
    EXPECT_EQ(List(1).Help(6, 1), "");
    EXPECT_TRUE(form.macroPanel.macrosChanged);
    // Nothing of it is in the file before the next save.
    EXPECT_EQ(StoredLibrary().List(1).Help(6, 4), "");
}

TEST_F(MacroEditing, SaveIsUsableAgainAfterAFailedSave) {
    Enter();
    Type(form.macroEdits[2], QStringLiteral("x"));
    std::filesystem::remove(kMacroFileName);
    // A directory under the library's name makes the write fail without touching permissions.
    std::filesystem::create_directory(kMacroFileName);
    bool enabledDuringSave = true;
    // Runs while the error message is up. The flag starts as true, so the check for false also
    // fails if this never ran.
    env.whileModal = [&] { enabledDuringSave = form.SaveF->isEnabled(); };
    QTest::mouseClick(form.SaveF, Qt::LeftButton);
    ASSERT_EQ(env.messages.size(), 1);
    EXPECT_TRUE(env.messages[0].contains(QString::fromLatin1(kMacroFileName)))
        << env.messages[0].toStdString();
    EXPECT_FALSE(enabledDuringSave);
    EXPECT_TRUE(form.SaveF->isEnabled());
    EXPECT_TRUE(form.macroPanel.macrosChanged);

    // Removes the directory again, which works only while it is empty; a leftover inside it would
    // make this throw.
    std::filesystem::remove(kMacroFileName);
    QTest::mouseClick(form.SaveF, Qt::LeftButton);
    // Still the one message from the first attempt: the second save succeeds silently.
    EXPECT_EQ(env.messages.size(), 1);
    EXPECT_EQ(StoredLibrary().List(1).Name(2), "x");
    EXPECT_FALSE(form.macroPanel.macrosChanged);
}

TEST_F(MacroEditing, OnlyTheUsersEditsCountAsUnsavedChanges) {
    // Gives list 7 something to lose, so that clearing it is a real change, unlike clearing list
    // 6.
    List(7).SetName(1, "kept");
    const struct {
        const char* what;
        std::function<void()> act;
        bool changed;
    } rows[] = {
        {"showing an unnamed list",
         [&] {
             // Showing a list without a name gives it "[5]" in the store. The program does that,
             // not the user, so it must not count.
             List(5).SetListName("");
             Show(5);
         },
         false},
        {"switching the display mode", [&] { form.RbData->setChecked(true); }, false},
        {"stepping on with the shown name", [&] { form.ListIncClick(); }, false},
        {"stepping on with a typed name",
         [&] {
             // Stepping stores the name field into the list being left. "Other" differs from the
             // name of list 3, whereas the row before stores the same name back.
             form.ListNameEDT->setText(QStringLiteral("Other"));
             form.ListIncClick();
         },
         true},
        {"typing into a field", [&] { Type(form.macroEdits[1], QStringLiteral("q")); }, true},
        {"clearing an empty list",
         [&] {
             List(6).SetListName("");
             Show(6);
             form.DelListClick();
         },
         false},
        {"clearing a list with a macro",
         [&] {
             Show(7);
             form.DelListClick();
         },
         true},
    };
    Enter();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        form.RBName->setChecked(true);
        Show(3);
        // Cleared after the mode and the list are set, so that only the row's own action can raise
        // it. The rows share one window, and their edits to the store stay for the later rows.
        form.macroPanel.macrosChanged = false;
        row.act();
        EXPECT_EQ(form.macroPanel.macrosChanged, row.changed);
    }
}

TEST_F(MacroEditing, RightClickOnAButtonEditsThatMacroAndTheNextSaveKeepsIt) {
    Show(2);
    List(2).SetName(12, "Old");
    List(2).SetCommand(12, "AT");
    List(2).SetHelp(12, 3, "help three");
    // Reads the list again, because the three texts were set behind the grid.
    Show(2);
    QStringList filled;
    env.whileModal = [&] {
        // Called once for each modal window. The number recorded so far tells which one is open: 1
        // is the small dialog, 2 the macro editor.
        if (env.modalWindows.size() == 1) {
            TFormEditCmd& small = *form.FormEditCmd;
            small.show();
            // Typed keys need an active window. A failure here leaves only the lambda, and the
            // check of the collected texts then fails as well.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&small));
            filled << small.CmdName->text() << small.CmdData->text();
            // With "Old" selected, the typed "New" replaces it instead of being added to it.
            small.CmdName->selectAll();
            QTest::keyClicks(small.CmdName, QStringLiteral("New"));
            QTest::mouseClick(small.Button1, Qt::LeftButton);
            filled << (small.isHidden() ? "closed" : "open");
        } else {
            // The macro editor, opened from the small dialog's button.
            form.FormEditHelpCmd->helpEdits[3]->setText(QStringLiteral("help 3"));
        }
    };
    RightClick(form.macroButtons[12]);
    ASSERT_EQ(env.modalWindows, (QStringList{"FormEditCmd", "FormEditHelpCmd"}));
    EXPECT_EQ(filled, (QStringList{"Old", "AT", "closed"}));
    EXPECT_EQ(form.macroPanel.editedMacro, 12);
    EXPECT_EQ(List(2).Name(12), "New");
    EXPECT_EQ(List(2).Help(12, 3), "help 3");
    EXPECT_EQ(form.macroButtons[12]->text(), QStringLiteral("New"));
    // The edit was made in normal mode, where no leaving of the editor saves it, so it stays
    // marked until the next save.
    EXPECT_TRUE(form.macroPanel.macrosChanged);
    EXPECT_FALSE(form.macroPanel.editorMode);

    ASSERT_TRUE(form.SaveAllLists());
    EXPECT_EQ(StoredLibrary().List(2).Name(12), "New");
    EXPECT_EQ(StoredLibrary().List(2).Help(12, 3), "help 3");
}

TEST_F(MacroEditing, ASmallDialogClosedAtOnceLeavesItsChangeToTheNextSave) {
    List(1).SetCommand(4, "AT");
    form.RbData->setChecked(true);  // the grid shows command lines
    env.whileModal = [&] {
        TFormEditCmd& small = *form.FormEditCmd;
        small.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&small));
        small.CmdData->setFocus();
        // Typed behind the "AT" that the dialog was filled with, which makes "AT+CSQ".
        QTest::keyClicks(small.CmdData, QStringLiteral("+CSQ"));
        // Closed straight after the last key, without pressing any button; the typed text must
        // reach the macro all the same.
        small.close();
    };
    RightClick(form.macroButtons[4]);
    EXPECT_EQ(env.modalWindows, QStringList{QStringLiteral("FormEditCmd")});
    EXPECT_EQ(form.macroButtons[4]->text(), QStringLiteral("AT+CSQ"));
    ASSERT_TRUE(form.SaveAllLists());
    EXPECT_EQ(StoredLibrary().List(1).Command(4), "AT+CSQ");
}

}  // namespace
