// The macro panel in normal use: what the grid shows in both display modes, the clicks
// in manual mode, the help of the macro under the pointer, the list selector with its
// double clicks, the stepping and clearing buttons.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextDocument>

#include "platform/edit_field.h"
#include "platform/static_text.h"
#include "platform/text_codec.h"
#include "support/window_fixture.h"
#include "tx/send_mode_state.h"
#include "tx/send_state.h"

namespace {

// The text a button shows, as Qt reads its caption (accelerator marks taken out).
QString ShownText(QPushButton* button) {
    // A caption stored as "AT&&F" comes back as "AT&F", while a bare "AT&F" would come back as
    // "ATF", so comparing with the plain command line also proves that the ampersand was doubled.
    return QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name);
}

void MoveOver(QWidget* widget) {
    const QPointF local(5, 5);
    QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // sendEvent runs the handlers before it returns, so the caller can check the help panel on its
    // next line.
    QApplication::sendEvent(widget, &move);
}

// GoogleTest builds a new fixture for each test, so each one has its own program and form. Tests
// usually fill the store through List, bring a list on screen with Show or a mode change, then act
// on the widgets and check both the widgets and the store.
class MacroPanel : public ::testing::Test {
  protected:
    void SetUp() override {
        // Whatever the start-up put into the store, these tests begin with it empty.
        for (int n = 1; n <= kMacroListCount; ++n) {
            List(n) = MacroList{};
        }
    }

    // Lists are numbered from 1 and selector rows from 0, so list n stands in row n - 1. The
    // reference leads into the store itself; what is written through it reaches the grid when the
    // list is next shown.
    MacroList& List(int n) { return form.macroPanel.store.List(n); }
    // Makes list n the current one and shows it, as a choice in the selector does.
    void Show(int n) {
        // ReadListCmd fills the widgets but leaves currentList alone, so the number has to be set
        // here too, or clicks and help would still work on the list that was current before.
        form.macroPanel.currentList = n;
        form.ReadListCmd(n);
    }
    // The user picks list n in the selector with the arrow keys.
    void UserSelects(int n) {
        // Setting the index does not count as a user's choice, so the selector is first put on a
        // neighbouring row and a real key press makes the last step. For list 50 that is row 48,
        // then Down to row 49. List 1 has no row above it, so it starts from row 1 and goes Up.
        const bool fromAbove = n == 1;
        form.CBLists->setCurrentIndex(fromAbove ? 1 : n - 2);
        QTest::keyClick(form.CBLists, fromAbove ? Qt::Key_Up : Qt::Key_Down);
    }
    QStringList HelpPanel() const {
        QStringList lines;
        for (int j = 1; j <= kHelpLineCount; ++j) {
            lines << form.helpLines[j]->text();
        }
        return lines;
    }

    // Must stay declared before form: members are initialised in this order, and the reference
    // binds to a part of program.
    ProgramUnderTest program;
    TForm1& form = program.form;
};

// The text a tooltip shows: Qt renders one that looks like markup as rich text.
QString ShownToolTip(const QWidget* widget) {
    const QString tip = widget->toolTip();
    if (!Qt::mightBeRichText(tip)) {
        return tip;
    }
    QTextDocument document;
    // For the command line "<b>AT</b>" an unescaped tooltip would come out of this as "AT" and
    // fail the comparison; only an escaped one gives back the text with its tags.
    document.setHtml(tip);
    return document.toPlainText();
}

TEST_F(MacroPanel, ShowsNamesOrCommandLinesWithTheOtherTextAsTooltip) {
    List(2).SetName(5, "Factory");
    List(2).SetCommand(5, "AT&F");
    List(2).SetName(41, "\xC8\xEC\xFF");  // "Имя" in Windows-1251
    List(2).SetCommand(41, "AT+X<1>");
    List(2).SetName(42, "Bold?");
    List(2).SetCommand(42, "<b>AT</b>");
    const struct {
        const char* name;
        QRadioButton* TForm1::*mode;
        int macro;
        QString caption, tooltip;
        bool bold;
    } rows[] = {
        {"command-line mode", &TForm1::RbData, 5, "AT&F", "Factory", false},
        {"name mode", &TForm1::RBName, 5, "Factory", "AT&F", true},
        {"command-line mode, wide cell", &TForm1::RbData, 41, "AT+X<1>", QStringLiteral("Имя"),
         false},
        {"name mode, Cyrillic", &TForm1::RBName, 41, QStringLiteral("Имя"), "AT+X<1>", true},
        {"name mode, markup-like command line", &TForm1::RBName, 42, "Bold?", "<b>AT</b>", true},
    };
    // Each row selects the other mode, and selecting it shows the current list again.
    form.macroPanel.currentList = 2;
    // A radio button that is already checked emits nothing when checked again, so the refresh
    // comes from the change of mode. The last two rows are both in name mode: the fifth looks at
    // another cell of the display the fourth produced.
    for (const auto& row : rows) {
        (form.*row.mode)->setChecked(true);
        QPushButton* button = form.macroButtons[row.macro];
        EditField* edit = form.macroEdits[row.macro];
        EXPECT_EQ(ShownText(button), row.caption) << row.name;
        // With a single ampersand "AT&F" would turn into the shortcut Alt+F and lose the character
        // on screen.
        EXPECT_TRUE(QKeySequence::mnemonic(button->text()).isEmpty()) << row.name;
        // An edit field has no accelerators, so its text is compared as it is, without going
        // through ShownText.
        EXPECT_EQ(edit->text(), row.caption) << row.name;
        EXPECT_EQ(ShownToolTip(button), row.tooltip) << row.name;
        EXPECT_EQ(ShownToolTip(edit), row.tooltip) << row.name;
        EXPECT_EQ(button->font().bold(), row.bold) << row.name;
        EXPECT_EQ(edit->font().bold(), row.bold) << row.name;
        // An empty macro shows nothing in either mode.
        EXPECT_EQ(form.macroButtons[6]->text(), QString()) << row.name;
        EXPECT_EQ(form.macroButtons[6]->toolTip(), QString()) << row.name;
    }
}

TEST_F(MacroPanel, DisplayModeSetsTheLongestTypedText) {
    form.RbData->setChecked(true);
    // The first and last cells stand for the grid. Both limits are one below what the store's
    // fields hold, 251 bytes for a command and 51 for a name, so a text typed at full length is
    // not cut when stored.
    EXPECT_EQ(form.macroEdits[1]->MaxTypedLength(), 250);
    EXPECT_EQ(form.macroEdits[48]->MaxTypedLength(), 250);
    form.RBName->setChecked(true);
    EXPECT_EQ(form.macroEdits[1]->MaxTypedLength(), 50);
    EXPECT_EQ(form.macroEdits[48]->MaxTypedLength(), 50);
}

TEST_F(MacroPanel, ClickInManualModePutsTheCommandLineIntoTheCommandLine) {
    List(3).SetName(12, "Name shown");
    List(3).SetCommand(12, "AT+CSQ");
    // The same macro number is filled in another list, so a click that read the wrong list would
    // be noticed.
    List(1).SetCommand(12, "from another list");
    Show(3);
    form.MainStrCmd->setText(QStringLiteral("typed before"));
    QTest::mouseClick(form.macroButtons[12], Qt::LeftButton);
    EXPECT_EQ(form.MainStrCmd->text(), QStringLiteral("AT+CSQ"));
    // focusWidget of the form tells which child would have the focus even when the window is not
    // the active one; hasFocus would depend on the desktop.
    EXPECT_EQ(form.focusWidget(), form.MainStrCmd);

    // From the store, whatever the caption shows.
    form.RbData->setChecked(true);
    form.macroButtons[12]->setText(QStringLiteral("stale caption"));
    form.MainStrCmd->clear();
    QTest::mouseClick(form.macroButtons[12], Qt::LeftButton);
    EXPECT_EQ(form.MainStrCmd->text(), QStringLiteral("AT+CSQ"));
    // Manual mode only fills the command line; neither click may put anything into the send queue.
    EXPECT_EQ(form.tx->queue.sendCount, 0);
}

TEST_F(MacroPanel, ClickOnAnEmptyMacroEmptiesTheCommandLine) {
    Show(1);
    form.MainStrCmd->setText(QStringLiteral("typed before"));
    // The focus is moved away first, so the check below can pass only if the click itself brought
    // it to the command line.
    form.BTConnect->setFocus();
    QTest::mouseClick(form.macroButtons[30], Qt::LeftButton);
    EXPECT_EQ(form.MainStrCmd->text(), QString());
    EXPECT_EQ(form.focusWidget(), form.MainStrCmd);
}

TEST_F(MacroPanel, PointerOverAMacroShowsItsTwelveHelpLines) {
    QStringList expected;
    for (int j = 1; j <= kHelpLineCount; ++j) {
        List(4).SetHelp(9, j, "help " + std::to_string(j));
        List(1).SetHelp(9, j, "list one");
        expected << QStringLiteral("help %1").arg(j);
    }
    List(4).SetHelp(9, 7, "");  // a gap in the middle stays a gap
    expected[6] = QString();
    Show(4);
    const QStringList empty(kHelpLineCount, QString());

    // Without tracking Qt delivers moves only while a button is held. MoveOver sends its event
    // directly and would work all the same, so the flag needs its own check.
    EXPECT_TRUE(form.macroButtons[9]->hasMouseTracking());
    MoveOver(form.macroButtons[9]);
    EXPECT_EQ(HelpPanel(), expected);
    // All twelve lines must be overwritten with empty text, otherwise the help of macro 9 would
    // stay on the panel.
    MoveOver(form.macroButtons[10]);  // a macro without help
    EXPECT_EQ(HelpPanel(), empty);

    // The edit fields of editor mode do the same.
    EXPECT_TRUE(form.macroEdits[9]->hasMouseTracking());
    MoveOver(form.macroEdits[9]);
    EXPECT_EQ(HelpPanel(), expected);
    MoveOver(form.macroEdits[48]);
    EXPECT_EQ(HelpPanel(), empty);

    // Every move repeats it: help written meanwhile shows at the next move.
    List(4).SetHelp(10, 1, "\xD1\xEF\xF0\xE0\xE2\xEA\xE0");  // "Справка"
    MoveOver(form.macroButtons[10]);
    EXPECT_EQ(form.helpLines[1]->text(), QStringLiteral("Справка"));
}

TEST_F(MacroPanel, SelectorHoldsTheHundredNamesInItsDesignFont) {
    List(1).SetListName("Modem");
    List(100).SetListName("\xCF\xEE\xF1\xEB\xE5\xE4\xED\xE8\xE9");  // "Последний"
    Show(1);
    ASSERT_EQ(form.CBLists->count(), 100);
    EXPECT_EQ(form.CBLists->itemText(0), QStringLiteral("Modem"));
    EXPECT_EQ(form.CBLists->itemText(1), QString());  // unnamed, not shown
    EXPECT_EQ(form.CBLists->itemText(99), QStringLiteral("Последний"));
    EXPECT_EQ(form.CBLists->currentIndex(), 0);
    EXPECT_EQ(form.CBLists->view()->sizeHintForRow(0), 25);
    EXPECT_EQ(form.CBLists->view()->sizeHintForRow(99), 25);

    const struct {
        const char* name;
        QWidget* widget;
        int pixels;
    } fonts[] = {{"CBLists", form.CBLists, 20},
                 {"STListName", form.STListName, 24},
                 {"ListDec", form.ListDec, 16},
                 {"ListInc", form.ListInc, 16}};
    for (const auto& row : fonts) {
        // pixelSize gives -1 for a font set in points, so this also requires the sizes to be set
        // in pixels, which do not change with the screen's resolution.
        EXPECT_EQ(row.widget->font().pixelSize(), row.pixels) << row.name;
        EXPECT_TRUE(row.widget->font().bold()) << row.name;
    }
    EXPECT_EQ(form.CBLists->toolTip(), QStringLiteral("Можно дважды кликнуть мышкой"));
    EXPECT_EQ(form.STListName->toolTip(), QStringLiteral("Список откроется по двойному клику"));
    EXPECT_EQ(form.DelList->toolTip(), QStringLiteral("Очистить весь список команд"));
}

TEST_F(MacroPanel, UnloadedStoreShowsTheListByItsNumber) {
    Show(5);
    EXPECT_EQ(form.CBLists->itemText(4), QStringLiteral("[5]"));
    EXPECT_EQ(form.CBLists->currentText(), QStringLiteral("[5]"));
    EXPECT_EQ(form.STListName->text(), QStringLiteral("[5]"));
    EXPECT_EQ(form.ListNameEDT->text(), QStringLiteral("[5]"));
    // Showing a list without a name also writes the bracketed number into the store. List 4, which
    // was not shown, keeps its empty name.
    EXPECT_EQ(List(5).ListName(), "[5]");
    EXPECT_EQ(List(4).ListName(), "");
    for (int k = 1; k <= kMacroCount; ++k) {
        EXPECT_EQ(form.macroButtons[k]->text(), QString()) << k;
    }
}

TEST_F(MacroPanel, ChoosingAListShowsItAndEnablesTheSteppingButtonsByPosition) {
    const struct {
        const char* name;
        int list;
        bool previous, next;
    } rows[] = {
        {"first", 1, false, true},
        {"second", 2, true, true},
        {"fiftieth", 50, true, true},
        {"hundredth", 100, true, false},
    };
    for (int n = 1; n <= kMacroListCount; ++n) {
        List(n).SetListName('L' + std::to_string(n));
        List(n).SetName(1, "first of " + std::to_string(n));
    }
    // Starts on a list that is not among the rows, so even the first row has to bring about a
    // change.
    Show(7);
    for (const auto& row : rows) {
        UserSelects(row.list);
        EXPECT_EQ(form.macroPanel.currentList, row.list) << row.name;
        EXPECT_EQ(form.macroButtons[1]->text(), QStringLiteral("first of %1").arg(row.list))
            << row.name;
        EXPECT_EQ(form.CBLists->currentIndex(), row.list - 1) << row.name;
        EXPECT_EQ(form.ListDec->isEnabled(), row.previous) << row.name;
        EXPECT_EQ(form.ListInc->isEnabled(), row.next) << row.name;
    }
}

TEST_F(MacroPanel, SelectingByProgramRaisesNoClick) {
    Show(1);
    ASSERT_FALSE(form.ListDec->isEnabled());
    // setCurrentIndex emits currentIndexChanged but not activated, which Qt keeps for the user's
    // choices. Had either call below or here counted as a choice, currentList would have moved,
    // and list 100 would have disabled ListInc.
    form.CBLists->setCurrentIndex(49);
    form.ReadListCmd(100);
    EXPECT_EQ(form.macroPanel.currentList, 1);
    EXPECT_FALSE(form.ListDec->isEnabled());
    EXPECT_TRUE(form.ListInc->isEnabled());
}

TEST_F(MacroPanel, DoubleClicksSwapTheSelectorAndTheListName) {
    List(6).SetListName("Six & more");
    Show(6);
    // The selector is editable, so its inner line edit covers the text and is the widget that
    // receives the mouse there.
    QTest::mouseDClick(form.CBLists->lineEdit(), Qt::LeftButton);
    // isHidden reports the widget's own state; isVisible would also be false whenever the window
    // around it is not shown.
    EXPECT_TRUE(form.CBLists->isHidden());
    EXPECT_FALSE(form.STListName->isHidden());
    EXPECT_EQ(form.STListName->text(), QStringLiteral("Six & more"));

    QTest::mouseDClick(form.STListName, Qt::LeftButton);
    EXPECT_FALSE(form.CBLists->isHidden());
    EXPECT_TRUE(form.STListName->isHidden());
}

TEST_F(MacroPanel, ListNameStaysWhileACommandFileIsLoaded) {
    Show(1);
    QTest::mouseDClick(form.CBLists->lineEdit(), Qt::LeftButton);
    // Set only after the first double click, which needs the normal mode to swap the two widgets.
    // From here on the way back is barred.
    form.modes->fileMode = true;
    // A caption unlike any list name shows whether the double click wrote the name of the list
    // over it.
    form.STListName->SetCaption(QStringLiteral("commands.txt"));
    QTest::mouseDClick(form.STListName, Qt::LeftButton);
    EXPECT_TRUE(form.CBLists->isHidden());
    EXPECT_FALSE(form.STListName->isHidden());
    EXPECT_EQ(form.STListName->text(), QStringLiteral("commands.txt"));
}

TEST_F(MacroPanel, ClearingListTwelveLeavesItNamedByItsNumber) {
    List(12).SetListName("Twelve");
    for (int k = 1; k <= kMacroCount; ++k) {
        List(12).SetName(k, 'n' + std::to_string(k));
        List(12).SetCommand(k, 'c' + std::to_string(k));
        List(12).SetHelp(k, 12, "h");
    }
    // The neighbour is filled so that clearing by a wrong index, 11 in place of 12, would show.
    List(11).SetListName("Eleven");
    List(11).SetName(1, "kept");
    // The file may or may not exist at this point, so both its presence and its bytes are noted
    // and compared after the click.
    const bool fileBefore = FileExists(kMacroFileName);
    const std::string bytesBefore = fileBefore ? ReadFileBytes(kMacroFileName) : std::string();
    Show(12);
    form.DelList->show();  // as editor mode shows it
    QTest::mouseClick(form.DelList, Qt::LeftButton);

    // Row 11 is list 12. The cleared list gets the same bracketed number as a list shown without a
    // name.
    EXPECT_EQ(form.CBLists->itemText(11), QStringLiteral("[12]"));
    EXPECT_EQ(form.CBLists->itemText(10), QStringLiteral("Eleven"));
    EXPECT_EQ(form.CBLists->currentIndex(), 11);
    EXPECT_EQ(form.ListNameEDT->text(), QStringLiteral("[12]"));
    for (int k = 1; k <= kMacroCount; ++k) {
        EXPECT_EQ(form.macroButtons[k]->text(), QString()) << k;
        EXPECT_EQ(form.macroEdits[k]->text(), QString()) << k;
        EXPECT_EQ(List(12).Command(k), "") << k;
        EXPECT_EQ(List(12).Help(k, 12), "") << k;
    }
    EXPECT_EQ(List(11).Name(1), "kept");
    // Only memory changed: the file waits for the next save.
    EXPECT_EQ(FileExists(kMacroFileName), fileBefore);
    if (fileBefore) {
        EXPECT_EQ(ReadFileBytes(kMacroFileName), bytesBefore);
    }
}

class ListSteppingButtons : public MacroPanel {
  protected:
    void SetUp() override {
        // Has to come first: it empties all the lists and would wipe the names given below.
        MacroPanel::SetUp();
        for (int n = 1; n <= kMacroListCount; ++n) {
            List(n).SetListName('L' + std::to_string(n));
        }
        Show(1);
        for (QPushButton* w : {form.ListInc, form.ListDec, form.DelList}) {
            w->show();  // as editor mode shows them
        }
    }
};

TEST_F(ListSteppingButtons, InEditorModeTheListLeftIsStoredFirst) {
    form.macroPanel.editorMode = true;
    UserSelects(99);
    // These texts exist only in the widgets. The step must take them into list 99 before it reads
    // list 100 into the same fields, or they would be lost.
    form.ListNameEDT->setText(QStringLiteral("Typed name"));
    form.macroEdits[2]->setText(QStringLiteral("typed macro"));
    QTest::mouseClick(form.ListInc, Qt::LeftButton);
    EXPECT_EQ(List(99).ListName(), "Typed name");
    EXPECT_EQ(List(99).Name(2), "typed macro");
    EXPECT_EQ(form.macroPanel.currentList, 100);
    EXPECT_EQ(form.ListNameEDT->text(), QStringLiteral("L100"));
    EXPECT_FALSE(form.ListInc->isEnabled());
    EXPECT_TRUE(form.ListDec->isEnabled());

    // Going back reads list 99 from the store again, so the typed name appears only if the first
    // step really saved it.
    QTest::mouseClick(form.ListDec, Qt::LeftButton);
    EXPECT_EQ(form.macroPanel.currentList, 99);
    EXPECT_EQ(form.ListNameEDT->text(), QStringLiteral("Typed name"));
    EXPECT_TRUE(form.ListInc->isEnabled());
}

TEST_F(ListSteppingButtons, OutsideEditorModeNothingIsStored) {
    UserSelects(2);
    // Outside editor mode the step simply overwrites this text with the name of the next list
    // shown, and list 2 keeps "L2".
    form.ListNameEDT->setText(QStringLiteral("not stored"));
    QTest::mouseClick(form.ListDec, Qt::LeftButton);
    EXPECT_EQ(List(2).ListName(), "L2");
    EXPECT_EQ(form.macroPanel.currentList, 1);
    EXPECT_FALSE(form.ListDec->isEnabled());
    EXPECT_TRUE(form.ListInc->isEnabled());
    QTest::mouseClick(form.ListInc, Qt::LeftButton);
    EXPECT_EQ(form.macroPanel.currentList, 2);
    EXPECT_EQ(form.CBLists->currentText(), QStringLiteral("L2"));
}

}  // namespace
