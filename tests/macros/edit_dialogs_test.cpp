// The macro editor, the small command-edit dialog and the save prompt, and the order in
// which the program creates its six windows.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>

#include "macros/edit_cmd_dialog.h"
#include "macros/edit_help_dialog.h"
#include "macros/save_window.h"
#include "platform/edit_field.h"
#include "platform/static_text.h"
#include "support/window_fixture.h"

namespace {

// Drives the program's dialogs with simulated keys and clicks and checks what reaches the macro
// store, the main window and the flags they share. Each test gets a new program in which list 3 is
// current and its macro 7, "Reset" with "ATZ", is the one being edited. A dialog takes its texts
// when it is activated, so the store, the help lines and editedMacro have to be set before Open.
// The save prompt is reached through Ask instead, with env.whileModal playing the user while it
// waits.
class EditDialogs : public ::testing::Test {
  protected:
    // The store is written directly, so ReadListCmd has to follow to bring the main window's
    // fields in line with it. Messages from the start-up are dropped, so that later counts begin
    // at zero.
    void SetUp() override {
        env.messages.clear();
        form.macroPanel.currentList = 3;
        form.macroPanel.editedMacro = 7;
        List().SetName(7, "Reset");
        List().SetCommand(7, "ATZ");
        form.ReadListCmd(3);
    }

    // Gives a reference into the program's own store: what a test sets through it is what the
    // dialogs read.
    MacroList& List() { return form.macroPanel.store.List(3); }
    // Opens a dialog as the user sees it: shown and active, so its activation ran.
    void Open(QDialog& dialog) {
        dialog.show();
        // A failed ASSERT ends only Open, and the calling test runs on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    // Has to stay the first member: members are initialised in the order of declaration, and the
    // three references below are taken from it.
    ProgramUnderTest program;
    TForm1& form = program.form;
    RecordingEnvironment& env = program.env;
    TFormEditHelpCmd& editor = *form.FormEditHelpCmd;
};

TEST_F(EditDialogs, TheMacroEditorHasItsControlsAtTheirPlaces) {
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Редактор макроса"));
    EXPECT_EQ(editor.size(), QSize(384, 397));
    EXPECT_TRUE(editor.windowFlags() & Qt::WindowCloseButtonHint);
    // The mask joins both hints, so either one alone fails the check.
    EXPECT_FALSE(editor.windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // The help fields count from 1. The rows take the first and the twelfth: their tops differ by
    // 332 - 112 = 220, eleven steps of 20 pixels.
    const struct {
        EditField* field;
        QRect place;
        int pixels;
        bool bold;
        int limit;
    } rows[] = {
        {editor.CmdName, {0, 20, 361, 19}, 11, true, 50},
        {editor.CmdData, {0, 64, 361, 19}, 11, false, 250},
        {editor.helpEdits[1], {0, 112, 361, 22}, 13, true, 50},
        {editor.helpEdits[12], {0, 332, 361, 22}, 13, true, 50},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.field->objectName().toStdString());
        EXPECT_EQ(row.field->geometry(), row.place);
        EXPECT_EQ(row.field->font().pixelSize(), row.pixels);
        EXPECT_EQ(row.field->font().bold(), row.bold);
        EXPECT_EQ(row.field->MaxTypedLength(), row.limit);
    }
    EXPECT_EQ(editor.helpEdits[5]->objectName(), QStringLiteral("Edit5"));
    EXPECT_EQ(editor.Label1->text(), QStringLiteral("Имя команды"));
    EXPECT_EQ(editor.Label2->text(), QStringLiteral("Командная строка"));
    EXPECT_EQ(editor.Label3->text(), QStringLiteral("Описание команды"));
    EXPECT_EQ(editor.Label3->pos(), QPoint(0, 96));
}

TEST_F(EditDialogs, ActivationFillsTheFieldsAndChangesNothing) {
    form.ClearHelp();  // the general help text of the start-up
    // In a label an ampersand can mark a shortcut letter; the edit field has to receive it as an
    // ordinary character.
    form.helpLines[1]->SetCaption(QStringLiteral("Head & tail"));
    form.helpLines[12]->SetCaption(QString(80, 'w'));  // longer than can be typed
    // An earlier opening for another macro left its texts in the fields.
    form.macroPanel.editedMacro = 8;
    // Written while editedMacro is 8, so that whatever the change sets off does not touch macro 7.
    // The opening below then has to replace this leftover text.
    editor.CmdName->setText(QStringLiteral("Eight"));
    form.macroPanel.editedMacro = 7;
    // Cleared just before opening, so that a set flag afterwards could come only from the
    // activation.
    form.macroPanel.macrosChanged = false;
    Open(editor);
    EXPECT_EQ(editor.CmdName->text(), QStringLiteral("Reset"));
    EXPECT_EQ(editor.CmdData->text(), QStringLiteral("ATZ"));
    EXPECT_EQ(editor.helpEdits[1]->text(), QStringLiteral("Head & tail"));
    // The limit of 50 characters applies to typing; a longer text set by the program is kept
    // whole.
    EXPECT_EQ(editor.helpEdits[12]->text(), QString(80, 'w'));
    EXPECT_EQ(editor.helpEdits[2]->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), editor.CmdName);
    EXPECT_EQ(List().Name(7), "Reset");
    EXPECT_EQ(form.helpLines[12]->text(), QString(80, 'w'));
    EXPECT_FALSE(form.macroPanel.macrosChanged);

    // Typing at the end of the long help line does not lengthen it.
    editor.helpEdits[12]->setFocus();
    // Moves the cursor to the end without selecting. With a selection the typed key would replace
    // text, and the limit would not be tested.
    editor.helpEdits[12]->end(false);
    QTest::keyClicks(editor.helpEdits[12], QStringLiteral("x"));
    EXPECT_EQ(form.helpLines[12]->text(), QString(80, 'w'));
    editor.close();
}

TEST_F(EditDialogs, TypingGoesIntoTheStoreAndTheHelpPanelAtOnce) {
    form.ClearHelp();  // the general help text of the start-up
    Open(editor);
    // Cleared after the opening, so that only the typing below can set it.
    form.macroPanel.macrosChanged = false;
    QTest::keyClicks(editor.CmdName, QStringLiteral("!"));
    EXPECT_EQ(List().Name(7), "Reset!");
    EXPECT_TRUE(form.macroPanel.macrosChanged);
    // The main window's field shows the new name only once the dialog has closed.
    EXPECT_EQ(form.macroEdits[7]->text(), QStringLiteral("Reset"));
    QTest::keyClicks(editor.CmdData, QStringLiteral("0"));
    EXPECT_EQ(List().Command(7), "ATZ0");
    // The help lines take another path than name and command: typing shows in the main window's
    // panel at once but leaves the store as it was.
    editor.helpEdits[3]->setFocus();
    QTest::keyClicks(editor.helpEdits[3], QStringLiteral("ab"));
    EXPECT_EQ(form.helpLines[3]->text(), QStringLiteral("ab"));
    EXPECT_EQ(List().Help(7, 3), "");  // the help lines are stored by whoever opened it
    editor.close();
    EXPECT_TRUE(editor.isHidden());
    EXPECT_EQ(List().Name(7), "Reset!");  // closing keeps every change
}

TEST_F(EditDialogs, EnterStepsForwardAndBackspaceInAnEmptyFieldStepsBack) {
    Open(editor);
    // The fields in the order in which Enter visits them, so fields[i + 1] and fields[i - 1] are
    // the expected targets.
    std::vector<EditField*> fields{editor.CmdName, editor.CmdData};
    for (int j = 1; j <= kEditorHelpFields; ++j) {
        fields.push_back(editor.helpEdits[j]);
    }
    // Every field but the one under test holds a text, which the keys must leave alone.
    for (size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(fields[i]->objectName().toStdString());
        for (EditField* field : fields) {
            field->setText(QStringLiteral("kept"));
        }
        fields[i]->clear();
        fields[i]->setFocus();
        // QLineEdit sends returnPressed when it handles the key itself, so a count of 0 shows that
        // the step forward took the key first.
        QSignalSpy passedOn(fields[i], &QLineEdit::returnPressed);
        QTest::keyClick(fields[i], Qt::Key_Return);
        EXPECT_EQ(passedOn.count(), 0);  // consumed
        if (i + 1 < fields.size()) {
            EXPECT_EQ(QApplication::focusWidget(), fields[i + 1]);
            EXPECT_TRUE(editor.isVisible());
        } else {
            // Enter in the last field closes the dialog. It is opened again for the Backspace
            // check, and since the activation fills the fields anew, the test texts have to be set
            // once more.
            EXPECT_TRUE(editor.isHidden());
            Open(editor);
            for (EditField* field : fields) {
                field->setText(QStringLiteral("kept"));
            }
            fields[i]->clear();
        }

        fields[i]->setFocus();
        QTest::keyClick(fields[i], Qt::Key_Backspace);
        // The first field has none before it and keeps the focus.
        EXPECT_EQ(QApplication::focusWidget(), i == 0 ? fields[0] : fields[i - 1]);
        // Shows that the key only moved the focus: a Backspace passed on to the previous field
        // would have left "kep" there.
        for (EditField* field : fields) {
            EXPECT_EQ(field->text(), field == fields[i] ? QString() : QStringLiteral("kept"));
        }
    }
    // A field with text takes its Backspace itself.
    editor.helpEdits[5]->setFocus();
    QTest::keyClick(editor.helpEdits[5], Qt::Key_Backspace);
    EXPECT_EQ(QApplication::focusWidget(), editor.helpEdits[5]);
    EXPECT_EQ(editor.helpEdits[5]->text(), QStringLiteral("kep"));
    // A plain QDialog closes on Escape; this one has to stay open.
    QTest::keyClick(editor.helpEdits[5], Qt::Key_Escape);
    EXPECT_TRUE(editor.isVisible());
    editor.close();
}

TEST_F(EditDialogs, ResizingGivesTheFieldsTheWidthTheDialogGainsOrLoses) {
    Open(editor);
    // Wider, narrower, then back to the starting width, so that an error adding up from one resize
    // to the next would show at the end.
    for (const int width : {484, 334, 384}) {
        SCOPED_TRACE(width);
        editor.resize(width, 397);
        // The window system may apply a resize later, so the test waits for the width before it
        // measures the fields.
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor.width() == width; }, 5000));
        // A field is 361 wide in a dialog of 384 and takes on the whole difference: 484 gives 461,
        // 334 gives 311.
        const int expected = 361 + width - 384;
        for (EditField* field :
             {editor.CmdName, editor.CmdData, editor.helpEdits[1], editor.helpEdits[12]}) {
            EXPECT_EQ(field->width(), expected) << field->objectName().toStdString();
            EXPECT_EQ(field->x(), 0);
        }
        EXPECT_EQ(editor.helpEdits[12]->height(), 22);
    }
    editor.close();
}

TEST_F(EditDialogs, TheCommandEditDialogFillsAndStoresThroughTheAccessors) {
    TFormEditCmd& small = *form.FormEditCmd;
    EXPECT_EQ(small.windowTitle(), QStringLiteral("Редактирование команды"));
    EXPECT_EQ(small.size(), QSize(211, 120));
    EXPECT_EQ(small.Label1->text(), QStringLiteral("Имя"));
    EXPECT_EQ(small.Label2->text(), QStringLiteral("Команда"));
    EXPECT_EQ(small.Label2->font().pixelSize(), 13);
    EXPECT_TRUE(small.Label2->font().bold());
    EXPECT_TRUE(small.CmdName->font().bold());
    EXPECT_EQ(small.CmdName->MaxTypedLength(), 50);
    EXPECT_EQ(small.CmdData->MaxTypedLength(), 250);
    EXPECT_EQ(small.Button1->text(), QStringLiteral("Редактирование справки"));
    // Set in the store alone, with no ReadListCmd after it: the main window's field still has the
    // old name, so the dialog can get this one only from the store.
    List().SetName(7, "A&B");
    Open(small);
    EXPECT_EQ(small.CmdName->text(), QStringLiteral("A&B"));
    EXPECT_EQ(small.CmdData->text(), QStringLiteral("ATZ"));
    form.macroPanel.macrosChanged = false;
    small.CmdData->setFocus();
    QTest::keyClicks(small.CmdData, QString(300, 'd'));
    // "ATZ" already takes 3 of the 250 characters, so 247 of the 300 typed ones fit.
    EXPECT_EQ(List().Command(7), "ATZ" + std::string(247, 'd'));
    EXPECT_TRUE(form.macroPanel.macrosChanged);
    small.close();
}

TEST_F(EditDialogs, TheSavePromptsButtonsAnswerAndOnlyASuccessfulSaveClosesIt) {
    TSave& prompt = *form.Save;
    EXPECT_EQ(prompt.size(), QSize(247, 63));
    EXPECT_EQ(prompt.windowTitle(), QString());
    EXPECT_FALSE(prompt.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(prompt.Label1->text(), QStringLiteral("Сохранить изменения  макросов?"));
    // The button is a pointer to a member of TSave, applied to the prompt at the click. The last
    // row uses the same button as the first but makes the save fail, which must leave the prompt
    // open and without an answer.
    const struct {
        const char* what;
        QPushButton* TSave::*button;
        bool breakTheFile;
        SaveAnswer answer;
        bool saved, cancelClose, closed;
    } rows[] = {
        {"Да", &TSave::BTYes, false, SaveAnswer::Yes, true, false, true},
        {"Нет", &TSave::BTNo, false, SaveAnswer::No, false, false, true},
        {"Отмена", &TSave::BTCancel, false, SaveAnswer::Cancel, false, true, true},
        {"Да with a failing save", &TSave::BTYes, true, SaveAnswer::None, false, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Clears what the row before left under this name, be it a saved file or the directory of
        // a failing save.
        std::filesystem::remove_all(kMacroFileName);
        if (row.breakTheFile) {
            // A directory in the file's place cannot be opened for writing, which makes the save
            // fail.
            std::filesystem::create_directory(kMacroFileName);
        }
        form.state.cancelClose = false;
        env.messages.clear();
        // Each row saves a name of its own, so the file read back below can only be the one this
        // row wrote.
        List().SetName(7, row.what);
        form.ReadListCmd(3);
        bool yesFocused = false;
        bool stillOpen = false;
        // Called while a modal window waits. A failing save shows its message box from within the
        // click, which calls this again; the early return keeps that second call from clicking the
        // button once more.
        env.whileModal = [&] {
            if (prompt.isVisible()) {
                return;  // the message box of a failed save, shown over the prompt
            }
            prompt.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&prompt));
            yesFocused = QApplication::focusWidget() == prompt.BTYes;
            QTest::mouseClick(prompt.*row.button, Qt::LeftButton);
            // Noted before the hide below, which would make an open prompt look closed.
            stillOpen = prompt.isVisible();
            // Ends the row whose prompt stays open. The next row also depends on it, since a
            // visible prompt makes the callback return at once.
            prompt.hide();
        };
        EXPECT_EQ(prompt.Ask(), row.answer);
        EXPECT_TRUE(yesFocused);
        EXPECT_EQ(prompt.Saved(), row.saved);
        EXPECT_EQ(form.state.cancelClose, row.cancelClose);
        EXPECT_EQ(stillOpen, !row.closed);
        EXPECT_EQ(env.messages.size(), row.breakTheFile ? 1 : 0);
        // False for the directory of the failing row as well as for a missing file.
        EXPECT_EQ(std::filesystem::is_regular_file(kMacroFileName), row.saved);
        if (row.saved) {
            // Loads into a separate store, so the name is proved to come from the file and not
            // from the program's memory.
            MacroStore stored;
            ASSERT_EQ(stored.Load(ReadFileBytes(kMacroFileName)), MacroFileState::Valid);
            EXPECT_EQ(stored.List(3).Name(7), row.what);
        }
    }
    // Esc gives no answer and leaves the prompt open.
    env.whileModal = [&] {
        prompt.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&prompt));
        QTest::keyClick(prompt.BTYes, Qt::Key_Escape);
        EXPECT_TRUE(prompt.isVisible());
        prompt.hide();
    };
    EXPECT_EQ(prompt.Ask(), SaveAnswer::None);
}

TEST(ProgramWindows, SixWindowsInTheirOrderAllButTheMainWindowHidden) {
    ProgramUnderTest program;
    AppWindows& windows = *program.windows;
    TForm1& form = windows.Form1;
    // The expected order of creation. The names below run parallel to it and have to be changed
    // together with it.
    const QWidget* order[] = {&windows.Form1, &windows.FormEditHelpCmd, &windows.Save,
                              &windows.Info,  &windows.FormEditCmd,     &windows.OpenPortError};
    const char* names[] = {"Form1", "FormEditHelpCmd", "Save",
                           "Info",  "FormEditCmd",     "OpenPortError"};
    for (size_t i = 0; i < std::size(order); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(order[i]->objectName(), QString::fromLatin1(names[i]));
        EXPECT_TRUE(order[i]->isHidden());  // the program shows the main window itself
        // Members are built in the order they are declared: that is the creation order.
        if (i > 0) {
            // Members of one object declared later lie at higher addresses, so comparing each
            // window with the one before it settles the whole order.
            EXPECT_LT(reinterpret_cast<const char*>(order[i - 1]),
                      reinterpret_cast<const char*>(order[i]));
        }
    }
    // The main window only points to the other five; the objects themselves are members of
    // AppWindows.
    EXPECT_EQ(form.FormEditHelpCmd, &windows.FormEditHelpCmd);
    EXPECT_EQ(form.Save, &windows.Save);
    EXPECT_EQ(form.Info, &windows.Info);
    EXPECT_EQ(form.FormEditCmd, &windows.FormEditCmd);
    EXPECT_EQ(form.OpenPortError, &windows.OpenPortError);
}

}  // namespace
