// Closing the main window with changes to the macro library that were never saved: the
// save prompt's answers decide whether the library is written and whether the close
// goes on (what needs no answer is written before it shows); without changes of the
// user's no prompt appears.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "macro_file_fixture.h"
#include "macros/save_window.h"
#include "platform/edit_field.h"
#include "platform/system_error.h"
#include "tx/history.h"
#include "tx/history_file.h"
#include "tx/send_state.h"

namespace {

class ClosePrompt : public StartedLater {
  protected:
    void SetUp() override {
        // Every list unnamed: showing one names it "[n]", which is no change of the user's.
        WriteFileBytes(library, LibraryBytes([](int) { return std::string(); }));
        Start().show();
        ASSERT_TRUE(env.messages.isEmpty());
        form().tx->history.Record("sent before the close");
        libraryBefore = Snapshot::Of(library);
        historyBefore = Snapshot::Of(history);
    }

    TForm1& form() { return windows->Form1; }

    // The user types a macro's name in editor mode and stays there.
    void UserRenamesMacro5() {
        QTest::mouseClick(form().EditAllCmd, Qt::LeftButton);
        QTest::keyClicks(form().macroEdits[5], "AT");
        ASSERT_TRUE(form().macroPanel.macrosChanged);
    }

    bool HistoryWritten() const { return !(Snapshot::Of(history) == historyBefore); }

    const std::string history = folder.File(kHistoryFileName);
    Snapshot libraryBefore;
    Snapshot historyBefore;
};

struct Answer {
    const char* name;
    QPushButton* (*button)(TSave&);  // nullptr: the prompt closed without an answer
    bool closes;
    bool saves;
};

void PrintTo(const Answer& row, std::ostream* out) {
    *out << row.name;
}

class ClosePromptAnswers : public ClosePrompt, public ::testing::WithParamInterface<Answer> {};

TEST_P(ClosePromptAnswers, DecideTheSaveAndTheClose) {
    const Answer& row = GetParam();
    UserRenamesMacro5();
    AnswerSavePromptWith(row.button);

    EXPECT_EQ(form().close(), row.closes);
    EXPECT_EQ(env.modalWindows, QStringList{"Save"});
    EXPECT_TRUE(env.messages.isEmpty());
    EXPECT_EQ(form().isVisible(), !row.closes);
    EXPECT_FALSE(form().state.cancelClose);
    // The history needs no answer: it is written before the prompt shows, whatever the
    // answer is then.
    EXPECT_TRUE(HistoryWritten());
    if (row.saves) {
        MacroStore saved;
        ASSERT_EQ(saved.Load(ReadFileBytes(library)), MacroFileState::Valid);
        EXPECT_EQ(saved.List(1).Name(5), "AT");
        EXPECT_FALSE(form().macroPanel.macrosChanged);
    } else {
        EXPECT_TRUE(Snapshot::Of(library) == libraryBefore);
        EXPECT_TRUE(form().macroPanel.macrosChanged);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ClosePromptAnswers,
                         ::testing::Values(Answer{"Yes", YesButton, true, true},
                                           Answer{"No", NoButton, true, false},
                                           Answer{"Cancel", CancelButton, false, false},
                                           Answer{"NoAnswer", nullptr, false, false}),
                         [](const ::testing::TestParamInfo<Answer>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ClosePrompt, AfterCancelTheNextCloseAsksAgain) {
    UserRenamesMacro5();
    AnswerSavePromptWith(CancelButton);
    ASSERT_FALSE(form().close());
    AnswerSavePromptWith(NoButton);
    EXPECT_TRUE(form().close());
    EXPECT_EQ(env.modalWindows, (QStringList{"Save", "Save"}));
}

TEST_F(ClosePrompt, WithoutChangesOfTheUserNothingIsAsked) {
    // Choosing unnamed lists names them "[2]", "[3]" in the store.
    form().CBLists->setFocus();
    QTest::keyClick(form().CBLists, Qt::Key_Down);
    QTest::keyClick(form().CBLists, Qt::Key_Down);
    ASSERT_EQ(form().macroPanel.currentList, 3);
    ASSERT_EQ(form().macroPanel.store.List(3).ListName(), "[3]");

    EXPECT_TRUE(form().close());
    EXPECT_EQ(env.modalWindows, QStringList{});
    EXPECT_TRUE(Snapshot::Of(library) == libraryBefore);
    EXPECT_TRUE(HistoryWritten());
}

TEST_F(ClosePrompt, FailedSaveUnderYesKeepsTheWindowOpen) {
    UserRenamesMacro5();
    // Something that a file cannot replace now stands where the library goes.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(library)));
    ASSERT_TRUE(QDir(folder.Path()).mkpath(QStringLiteral("CmdConfig/inside")));
    AnswerSavePromptWith(YesButton);

    EXPECT_FALSE(form().close());
    EXPECT_TRUE(form().isVisible());
    ASSERT_EQ(env.messages.size(), 1);
    EXPECT_TRUE(env.messages[0].startsWith(SystemErrorText(EISDIR)))
        << env.messages[0].toStdString();
    EXPECT_TRUE(HistoryWritten());  // before the prompt
    EXPECT_TRUE(form().macroPanel.macrosChanged);
    EXPECT_EQ(Leftovers(), QStringList{});

    // The user gives up the changes; the close goes on.
    AnswerSavePromptWith(NoButton);
    EXPECT_TRUE(form().close());
    EXPECT_FALSE(form().isVisible());
}

}  // namespace
