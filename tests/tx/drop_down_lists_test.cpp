// The two drop-down lists under the command line (history) and the tail (checksum
// templates), the keys of the tail field and the default tails of the data-mode buttons.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "platform/edit_field.h"
#include "platform/static_text.h"
#include "support/window_fixture.h"
#include "tx/send_state.h"

namespace {

// Gives the texts in row order, top entry first. It works on a hidden list too, as it reads the
// items and not what is on the screen.
QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) {
        items << list->item(i)->text();
    }
    return items;
}

// The window is shown and active, so focus moves as it does for the user.
class DropDownLists : public ::testing::Test {
  protected:
    void SetUp() override {
        form.show();
        form.activateWindow();
        // hasFocus() is true only in the active window, so the focus checks mean nothing before
        // this point. A fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Puts the commands straight into the history, oldest first, without sending anything. The
    // list shows them the other way round: Record({"A", "B"}) appears as B, A.
    void Record(std::initializer_list<const char*> commands) {
        for (const char* c : commands) {
            form.tx->history.Record(c);
        }
    }

    // Must stay declared before form, which is bound to a member of it; members are initialised in
    // the order of their declaration.
    ProgramUnderTest program;
    TForm1& form = program.form;
};

TEST_F(DropDownLists, DownInTheCommandLineOpensTheHistoryNewestFirst) {
    Record({"A", "B", "C"});
    EXPECT_FALSE(form.FastOldCmd->isVisible());
    form.MainStrCmd->setFocus();
    // This key goes to the field, but it hands the focus to the list. Later keys therefore have to
    // be sent to FastOldCmd.
    QTest::keyClick(form.MainStrCmd, Qt::Key_Down);
    EXPECT_TRUE(form.FastOldCmd->isVisible());
    EXPECT_TRUE(form.FastOldCmd->hasFocus());
    EXPECT_EQ(Items(form.FastOldCmd), (QStringList{"C", "B", "A"}));
}

TEST_F(DropDownLists, EnterOnAnEntryTakesItIntoTheCommandLineWithoutSending) {
    Record({"old", "newer", "newest"});
    form.MainStrCmd->setText(QStringLiteral("typed text"));
    form.MainStrCmd->setFocus();
    QTest::keyClick(form.MainStrCmd, Qt::Key_Down);
    // The first arrow selects the newest entry, the next one moves on.
    QTest::keyClick(form.FastOldCmd, Qt::Key_Down);
    // Opening the list selects nothing, so the first Down stops on row 0 instead of moving past
    // it. With the rows newest, newer, old, the second Down reaches "newer".
    EXPECT_EQ(form.FastOldCmd->currentRow(), 0);
    QTest::keyClick(form.FastOldCmd, Qt::Key_Down);
    QTest::keyClick(form.FastOldCmd, Qt::Key_Return);
    EXPECT_EQ(form.MainStrCmd->text(), QStringLiteral("newer"));
    EXPECT_FALSE(form.FastOldCmd->isVisible());
    EXPECT_TRUE(form.MainStrCmd->hasFocus());
    // The port is closed: a send would have shown the open-the-port window.
    EXPECT_TRUE(program.env.modalWindows.isEmpty());
}

TEST_F(DropDownLists, EnterWithNothingSelectedDoesNothing) {
    Record({"A"});
    form.MainStrCmd->setText(QStringLiteral("kept"));
    // keyClick delivers the key directly to the widget it is given, so the field need not be
    // focused first.
    QTest::keyClick(form.MainStrCmd, Qt::Key_Down);
    QTest::keyClick(form.FastOldCmd, Qt::Key_Return);
    // Without a selection Enter neither takes the current row nor closes the list. The user can
    // still choose an entry or leave with Esc.
    EXPECT_TRUE(form.FastOldCmd->isVisible());
    EXPECT_EQ(form.MainStrCmd->text(), QStringLiteral("kept"));
}

TEST_F(DropDownLists, EscAndLosingTheFocusCloseTheHistory) {
    Record({"A"});
    form.MainStrCmd->setText(QStringLiteral("kept"));
    QTest::keyClick(form.MainStrCmd, Qt::Key_Down);
    QTest::keyClick(form.FastOldCmd, Qt::Key_Down);
    // An entry is selected at this point, so the unchanged text below shows that Esc drops the
    // choice instead of taking it.
    QTest::keyClick(form.FastOldCmd, Qt::Key_Escape);
    EXPECT_FALSE(form.FastOldCmd->isVisible());
    EXPECT_TRUE(form.MainStrCmd->hasFocus());
    EXPECT_EQ(form.MainStrCmd->text(), QStringLiteral("kept"));

    QTest::keyClick(form.MainStrCmd, Qt::Key_Down);
    ASSERT_TRUE(form.FastOldCmd->hasFocus());
    // The second way to close: the focus moves to another control while the list is open. The
    // assertion before it matters, since a list without the focus could not lose it.
    form.ButtonSend->setFocus();
    EXPECT_FALSE(form.FastOldCmd->isVisible());
}

TEST_F(DropDownLists, Str1TogglesTheHistoryAndRefillsIt) {
    Record({"A"});
    QTest::mouseClick(form.Str1, Qt::LeftButton);
    EXPECT_TRUE(form.FastOldCmd->isVisible());
    EXPECT_TRUE(form.FastOldCmd->hasFocus());
    EXPECT_EQ(Items(form.FastOldCmd), QStringList{"A"});
    // A command recorded while the list is open shows the next time it opens.
    Record({"B"});
    // The list is filled when it opens and is not tied to the history afterwards, so B is missing
    // until the list has been closed and opened again.
    EXPECT_EQ(Items(form.FastOldCmd), QStringList{"A"});
    // An open list also hides when it loses the focus. The click must not hide it that way first
    // and then toggle it open again.
    QTest::mouseClick(form.Str1, Qt::LeftButton);
    EXPECT_FALSE(form.FastOldCmd->isVisible());
    QTest::mouseClick(form.Str1, Qt::LeftButton);
    EXPECT_EQ(Items(form.FastOldCmd), (QStringList{"B", "A"}));
}

TEST_F(DropDownLists, OpeningTheHistoryLeavesACommandFileListAlone) {
    Record({"A"});
    form.OldCmdList->addItems({"line 1", "line 2"});
    // A row other than the first is made current, so that refilling the list or resetting its
    // position would both be noticed.
    form.OldCmdList->setCurrentRow(1);
    QTest::keyClick(form.MainStrCmd, Qt::Key_Down);
    EXPECT_EQ(Items(form.OldCmdList), (QStringList{"line 1", "line 2"}));
    EXPECT_EQ(form.OldCmdList->currentRow(), 1);
}

TEST_F(DropDownLists, EnterOnATemplateReplacesTheWholeTail) {
    form.AddStrCmd->setText(QStringLiteral("$0D$0A"));
    form.AddStrCmd->setFocus();
    QTest::keyClick(form.AddStrCmd, Qt::Key_Down);
    EXPECT_TRUE(form.LBTail->isVisible());
    EXPECT_TRUE(form.LBTail->hasFocus());
    // The first Down only selects row 0, so four of them end on row 3, the fourth template.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(form.LBTail, Qt::Key_Down);
    }
    QTest::keyClick(form.LBTail, Qt::Key_Return);
    // The earlier "$0D$0A" is gone: the template replaces the text and is not inserted at the
    // cursor or appended. A user who wants line-end escapes after it has to type them again.
    EXPECT_EQ(form.AddStrCmd->text(), QStringLiteral("[XOR_8 (0..n)]"));
    EXPECT_FALSE(form.LBTail->isVisible());
    EXPECT_TRUE(form.AddStrCmd->hasFocus());
}

TEST_F(DropDownLists, TemplateListClosesByEscFocusLossAndStr2) {
    form.AddStrCmd->setText(QStringLiteral("$0D"));
    QTest::keyClick(form.AddStrCmd, Qt::Key_Down);
    QTest::keyClick(form.LBTail, Qt::Key_Down);
    // A template is selected here, yet the tail must keep its "$0D"; only Enter takes an entry.
    QTest::keyClick(form.LBTail, Qt::Key_Escape);
    EXPECT_FALSE(form.LBTail->isVisible());
    EXPECT_TRUE(form.AddStrCmd->hasFocus());
    EXPECT_EQ(form.AddStrCmd->text(), QStringLiteral("$0D"));

    // Str2 works as a toggle like Str1: the first click opens the list and gives it the focus, the
    // second hides it. The third click further down opens it once more for the focus-loss case.
    QTest::mouseClick(form.Str2, Qt::LeftButton);
    EXPECT_TRUE(form.LBTail->isVisible());
    EXPECT_TRUE(form.LBTail->hasFocus());
    QTest::mouseClick(form.Str2, Qt::LeftButton);
    EXPECT_FALSE(form.LBTail->isVisible());

    QTest::mouseClick(form.Str2, Qt::LeftButton);
    form.MainStrCmd->setFocus();
    EXPECT_FALSE(form.LBTail->isVisible());
}

TEST_F(DropDownLists, DestroyingTheWindowWithAListOpenIsSafe) {
    Record({"A"});
    QTest::keyClick(form.MainStrCmd, Qt::Key_Down);
    ASSERT_TRUE(form.FastOldCmd->hasFocus());
    // The window is destroyed while its list holds the focus, when focus changes can still reach
    // the list. No expectation follows, as the test passes by getting through this line. From here
    // on form refers to a destroyed object and must not be used.
    program.windows.reset();
}

// A freshly opened list has a current row but no selection; every navigation key
// selects, as in a list box, so Enter right after it takes an entry.
// The entry Enter takes: the first, the last, or the one a page down from the first.
enum class Takes { First, Last, PageDown };
// One key pressed in a freshly opened list. The name becomes part of the test's name, so it has to
// be unique and made of letters, digits and underscores.
struct NavigationRow {
    const char* name;
    bool history;  // the history under the command line, else the template list
    Qt::Key key;
    Takes takes;
};

// DropDownLists is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class DropDownNavigation : public DropDownLists,
                           public ::testing::WithParamInterface<NavigationRow> {};

TEST_P(DropDownNavigation, FirstKeySelectsSoEnterTakesTheEntry) {
    const NavigationRow& row = GetParam();
    Record({"oldest", "middle", "newest"});
    // Both lists follow the same rules, so the row merely picks the pair of field and list. The
    // recorded commands play no part in the template rows.
    QLineEdit* field = row.history ? form.MainStrCmd : form.AddStrCmd;
    QListWidget* list = row.history ? form.FastOldCmd : form.LBTail;
    field->setText(QStringLiteral("typed"));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Down);
    ASSERT_TRUE(list->hasFocus());
    // This is the precondition of the whole case: if an entry were selected on opening, Enter
    // would take it and the tested key would prove nothing.
    ASSERT_TRUE(list->selectedItems().isEmpty());
    QTest::keyClick(list, row.key);
    QTest::keyClick(list, Qt::Key_Return);
    int taken = 0;
    if (row.takes == Takes::Last) {
        taken = list->count() - 1;
    } else if (row.takes == Takes::PageDown) {
        // The template list is longer than a page: Page Down goes to a later entry.
        taken = list->currentRow();
        // The page size depends on the height of the list, so the row is read from the list
        // instead of being fixed. It must at least differ from row 0, or a Page Down that did not
        // move would pass.
        ASSERT_GT(taken, 0);
    }
    // The list is closed by now but keeps its items, so the expected text can still be read from
    // it.
    const QString expected = list->item(taken)->text();
    EXPECT_EQ(field->text().toStdString(), expected.toStdString());
    EXPECT_FALSE(list->isVisible());
}

// The history is shorter than one page, so Page Down reaches its last entry.
INSTANTIATE_TEST_SUITE_P(
    Keys, DropDownNavigation,
    ::testing::Values(NavigationRow{"HistoryHome", true, Qt::Key_Home, Takes::First},
                      NavigationRow{"HistoryEnd", true, Qt::Key_End, Takes::Last},
                      NavigationRow{"HistoryPageUp", true, Qt::Key_PageUp, Takes::First},
                      NavigationRow{"HistoryPageDown", true, Qt::Key_PageDown, Takes::Last},
                      NavigationRow{"HistoryDown", true, Qt::Key_Down, Takes::First},
                      NavigationRow{"HistoryUp", true, Qt::Key_Up, Takes::First},
                      NavigationRow{"TemplatesHome", false, Qt::Key_Home, Takes::First},
                      NavigationRow{"TemplatesEnd", false, Qt::Key_End, Takes::Last},
                      NavigationRow{"TemplatesPageUp", false, Qt::Key_PageUp, Takes::First},
                      NavigationRow{"TemplatesPageDown", false, Qt::Key_PageDown, Takes::PageDown},
                      NavigationRow{"TemplatesDown", false, Qt::Key_Down, Takes::First}),
    [](const ::testing::TestParamInfo<NavigationRow>& info) { return info.param.name; });

// Unlike the fixture above, this one neither shows nor activates the window. Its tests send keys
// directly to the fields and check no focus; a test that does belongs in DropDownLists.
class TailField : public ::testing::Test {
  protected:
    ProgramUnderTest program;
    TForm1& form = program.form;
};

TEST_F(TailField, EnterIsSwallowedAndEscEmptiesTheTail) {
    form.AddStrCmd->setText(QStringLiteral("$0D"));
    // Enter comes before Esc because the field must still hold text to show that Enter leaves it
    // alone.
    QTest::keyClick(form.AddStrCmd, Qt::Key_Return);
    EXPECT_EQ(form.AddStrCmd->text(), QStringLiteral("$0D"));
    EXPECT_TRUE(program.env.modalWindows.isEmpty());  // nothing was sent
    QTest::keyClick(form.AddStrCmd, Qt::Key_Escape);
    EXPECT_EQ(form.AddStrCmd->text(), QString());
}

TEST_F(TailField, DataModeButtonsPutTheirDefaultTail) {
    form.AddStrCmd->setText(QStringLiteral("*[XOR_8 (1..n)]$0D$0A"));
    // setChecked emits toggled but not clicked, so the default tail has to follow the change of
    // state. The other button is clicked below, which covers both ways of switching.
    form.RBHEX->setChecked(true);
    // The typed tail is discarded, not converted. "$" escapes have no meaning in HEX mode, where
    // the tail " $0D" after "01" would go out as the single byte 00.
    EXPECT_EQ(form.AddStrCmd->text(), QString());
    form.AddStrCmd->setText(QStringLiteral(" 0D"));
    form.RBASCII->click();
    EXPECT_TRUE(form.RBASCII->isChecked());
    EXPECT_EQ(form.AddStrCmd->text(), QStringLiteral("$0D"));
}

TEST_F(TailField, EscInTheCommandLineEmptiesIt) {
    form.MainStrCmd->setText(QStringLiteral("AT"));
    // With no list open, Esc acts on the field itself and clears it. Pressed in the open history
    // it only closes the list and keeps the text.
    QTest::keyClick(form.MainStrCmd, Qt::Key_Escape);
    EXPECT_EQ(form.MainStrCmd->text(), QString());
}

}  // namespace
