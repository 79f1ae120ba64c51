// Command-file playback with a pseudo-terminal as device and the clock stepped by the
// test: the file view and back, what a file lists, files that fail, manual, periodic and
// after-answer playback through the file and around, and the end message.
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>

#include "platform/file_error.h"
#include "tx/command_file.h"
#include "tx/send_mode_fixture.h"
#include "tx/send_mode_state.h"
#include "tx/send_state.h"

namespace {

class Playback : public SendModeFixture {};

TEST_F(Playback, FileViewTakesThePlaceOfTheMacroViewAndBackGivesItBack) {
    form.macroPanel.store.List(1).SetListName("Modem");
    form.ReadListCmd(1);
    form.RBAfterAns->setChecked(true);
    form.ButtonReadFileClick();  // the dialog cancelled: nothing changes
    EXPECT_FALSE(form.modes->fileMode);
    EXPECT_EQ(form.ButtonReadFile->text(), QStringLiteral("Из файла"));

    form.modes->playbackIndex = 7;
    LoadFile("A\nB\n");
    const QString path = QString::fromStdString(program.folder.File("commands.txt"));
    struct Shown {
        QWidget* control;
        bool inFileView;
    };
    const Shown controls[] = {
        {form.CBLists, false},   {form.EditAllCmd, false}, {form.RBName, false},
        {form.RbData, false},    {form.CiklSend, true},    {form.STListName, true},
        {form.OldCmdList, true}, {form.SendStart, true},
    };
    auto expectView = [&](bool file) {
        for (const Shown& shown : controls) {
            EXPECT_EQ(!shown.control->isHidden(), shown.inFileView == file)
                << shown.control->objectName().toStdString();
        }
    };
    expectView(true);
    EXPECT_TRUE(form.modes->fileMode);
    EXPECT_EQ(form.modes->playbackIndex, 0);
    EXPECT_EQ(form.ButtonReadFile->text(), QStringLiteral("Назад"));
    EXPECT_EQ(form.STListName->text(), path);
    EXPECT_EQ(form.STListName->toolTip(), QString());
    EXPECT_EQ(form.STListName->width(), 8 + 564 - 20);
    EXPECT_TRUE(form.CiklSend->isEnabled());
    EXPECT_TRUE(form.OldCmdList->isEnabled());
    EXPECT_EQ(Listed(), (QStringList{"A", "B"}));
    EXPECT_EQ(program.env.fileFilters, (QStringList{QString(), QString()}));  // no filter

    form.modes->playbackIndex = 1;
    form.ButtonReadFileClick();
    expectView(false);
    EXPECT_FALSE(form.modes->fileMode);
    EXPECT_EQ(form.modes->playbackIndex, 1);  // kept
    EXPECT_EQ(form.ButtonReadFile->text(), QStringLiteral("Из файла"));
    EXPECT_EQ(form.STListName->text(), QStringLiteral("Modem"));
    EXPECT_EQ(form.STListName->toolTip(), QStringLiteral("Список откроется по двойному клику"));
    // Shown again by a double click on the selector, it covers the selector only.
    EXPECT_EQ(form.STListName->width(), form.CBLists->width());
    EXPECT_EQ(form.OldCmdList->count(), 0);

    form.RBManual->setChecked(true);
    LoadFile("A\n");
    EXPECT_FALSE(form.CiklSend->isEnabled());  // only the automatic modes cycle
    EXPECT_TRUE(Messages().isEmpty());
}

constexpr const char* kBigFile = "Большой файл";
constexpr const char* kFileCut = "Большой файл: прочитан только его первый мегабайт";

TEST_F(Playback, TheViewListsShortLinesAndWarnsOfAFileReadInPart) {
    auto lines = [](int count) {
        std::string bytes;
        for (int i = 1; i <= count; ++i) {
            bytes += 'c' + std::to_string(i) + "\r\n";
        }
        return bytes;
    };
    const std::string overMebibyte(kMaxCommandFileBytes + 1, 'x');
    struct Row {
        const char* name;
        std::string bytes;
        int listed;
        const char* message;  // none: nullptr
    };
    const Row rows[] = {
        {"a 255-character line is counted, not listed", std::string(255, 'x') + "\nA\n\nB", 3,
         nullptr},
        {"499 lines", lines(499), 499, nullptr},
        {"500 lines", lines(500), 500, kBigFile},
        {"501 lines", lines(501), 500, kBigFile},
        {"500 lines with one too long", std::string(300, 'x') + "\n" + lines(499), 499, kBigFile},
        {"a line beyond the first mebibyte", lines(3) + overMebibyte + "\n" + lines(3), 3,
         kFileCut},
        {"the first mebibyte exactly", std::string(kMaxCommandFileBytes - 2, 'x') + "\nA", 1,
         nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        program.env.messages.clear();
        LoadFile(row.bytes);
        EXPECT_EQ(form.OldCmdList->count(), row.listed);
        EXPECT_EQ(Messages(), row.message ? QStringList{row.message} : QStringList());
        form.ButtonReadFileClick();  // back
    }
    LoadFile(std::string(255, 'x') + "\nA\n\nB");
    EXPECT_EQ(Listed(), (QStringList{"A", "", "B"}));
}

TEST_F(Playback, AFileOfTwentyGigabytesWithoutALineEndListsWhatComesBeforeIt) {
    Connect();
    const std::string path = program.folder.File("huge.txt");
    WriteFileBytes(path, "AT\r\n\r\nATI\r\n");
    // Sparse: it takes no room, and holds no line end after the first lines.
    ASSERT_EQ(::truncate(path.c_str(), off_t{20} << 30), 0);
    program.env.fileAnswers.push_back(QString::fromStdString(path));
    form.ButtonReadFileClick();
    EXPECT_EQ(Listed(), (QStringList{"AT", "", "ATI"}));
    EXPECT_EQ(Messages(), QStringList{kFileCut});
    EXPECT_EQ(form.STListName->text(), QString::fromStdString(path));
    for (int i = 0; i < 3; ++i) {
        form.SendStartClick();
        Received();
    }
    EXPECT_EQ(Received(), (Commands{"AT", "ATI"}));
}

TEST_F(Playback, AFileThatCannotBeReadIsReportedInTheFileView) {
    const std::string path = program.folder.File("folder");
    ::mkdir(path.c_str(), 0700);
    program.env.fileAnswers.push_back(QString::fromStdString(path));
    form.ButtonReadFileClick();
    EXPECT_EQ(Messages(),
              QStringList{FileErrorText(NotRegular(FileAction::Read, path, FileKind::Directory))});
    EXPECT_TRUE(form.modes->fileMode);
    EXPECT_EQ(form.ButtonReadFile->text(), QStringLiteral("Назад"));
    EXPECT_EQ(form.OldCmdList->count(), 0);
    form.ButtonReadFileClick();
    EXPECT_FALSE(form.modes->fileMode);
    EXPECT_FALSE(form.CBLists->isHidden());
}

TEST_F(Playback, TheListHoldsWhatWasReadWhateverBecomesOfTheFile) {
    Connect();
    LoadFile("A\n\xC0\x98\nB\n");  // "А" and a byte Windows-1251 leaves undefined
    const std::string path = program.folder.File("commands.txt");
    WriteFileBytes(path, "X\nY\nZ\n");
    for (int i = 0; i < 3; ++i) {
        form.SendStartClick();
        Received();
    }
    ::unlink(path.c_str());
    form.SendStartClick();
    EXPECT_EQ(Received(), (Commands{"A", "\xC0\x98", "B"}));
    EXPECT_EQ(Messages(), QStringList{kAllSent});
}

TEST_F(Playback, ManualPlaybackSendsLineByLineThenEndsThenStartsAgain) {
    Connect();
    LoadFile("A\n\nB\n");
    for (int press = 0; press < 5; ++press) {
        QTest::mouseClick(form.SendStart, Qt::LeftButton);
        Received();
    }
    // The empty line's turn sends nothing but moves on; the fourth press only ends.
    EXPECT_EQ(Received(), (Commands{"A", "B", "A"}));
    EXPECT_EQ(Messages(), QStringList{kAllSent});
    EXPECT_EQ(form.modes->playbackIndex, 1);
}

TEST_F(Playback, WithThePortClosedEachPressShowsTheOpenThePortWindowAndMovesOn) {
    LoadFile("A\nB\n");
    form.SendStartClick();
    EXPECT_EQ(program.env.modalWindows, QStringList{"OpenPortError"});
    EXPECT_EQ(form.modes->playbackIndex, 1);
    form.RBSel->setChecked(true);
    QTest::mouseClick(form.OldCmdList->viewport(), Qt::LeftButton, {},
                      form.OldCmdList->visualItemRect(form.OldCmdList->item(0)).center());
    EXPECT_EQ(program.env.modalWindows, (QStringList{"OpenPortError", "OpenPortError"}));
    EXPECT_EQ(form.modes->playbackIndex, 1);
    EXPECT_EQ(form.tx->queue.sendCount, 0);
}

TEST_F(Playback, AfterAnswerPlaysTheFileAnswerByAnswerWithOneEndMessage) {
    Connect();
    form.RBAfterAns->setChecked(true);
    LoadFile("A\nB\nC\n");
    form.SendStartClick();
    Answer("a");
    Answer("b");
    EXPECT_EQ(Received(), (Commands{"A", "B", "C"}));

    // The answer to the last line sends nothing and shows the end once: a packet that
    // arrives while the message is open neither opens another nor sends.
    bool nested = false;
    program.env.whileModal = [&] {
        if (nested) {
            return;
        }
        nested = true;
        Send("late");
        Tick();  // the tick that is waiting in the message only clears the guard
        Tick();
        Tick();
    };
    Answer("c");
    EXPECT_TRUE(nested);
    EXPECT_EQ(Messages(), QStringList{kAllSent});
    EXPECT_TRUE(Shown().last().startsWith(QStringLiteral("late")));
    EXPECT_EQ(Received().size(), 3u);
    EXPECT_EQ(form.modes->playbackIndex, 0);

    Answer("again");  // a later packet starts the file again
    EXPECT_EQ(Received(), (Commands{"A", "B", "C", "A"}));
}

TEST_F(Playback, AfterAnswerWithCiklSendGoesOnWithTheFirstLineAndEmptyLinesWait) {
    Connect();
    form.RBAfterAns->setChecked(true);
    LoadFile("A\n\nB\n");
    form.CiklSend->setChecked(true);
    form.SendStartClick();
    Answer("1");  // the empty line: nothing sent, the chain waits
    EXPECT_EQ(form.modes->playbackIndex, 2);
    Answer("2");
    Answer("3");  // the last answered: the first line at once
    EXPECT_EQ(Received(), (Commands{"A", "B", "A"}));
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(Playback, OnlyAPacketTheReceiveTickCompletesDrivesTheNextLine) {
    Connect();
    form.RBAfterAns->setChecked(true);
    LoadFile("A\nB\nC\n");
    form.SendStartClick();
    Received();
    // An answer that still waits in the port when the next line is sent is logged by
    // that send, ahead of its purge, and drives nothing.
    Send("early");
    form.SendStartClick();
    EXPECT_EQ(Received(), (Commands{"A", "B"}));
    EXPECT_EQ(form.modes->playbackIndex, 2);
    EXPECT_TRUE(Shown()[1].startsWith(QStringLiteral("early")));
}

class PeriodicPlayback : public SendModeFixture {
  protected:
    void SetUp() override {
        Connect();
        LoadFile("A\nB\nC\n");
        form.RBPeriod->setChecked(true);
        PeriodTick(0);  // the first line at once
    }
};

TEST_F(PeriodicPlayback, WithoutCiklSendTheTimerStopsOnePeriodAfterTheLastLine) {
    PeriodTick(1001);
    PeriodTick(1000);
    EXPECT_EQ(Received(), (Commands{"A", "B"}));
    PeriodTick(1);
    PeriodTick(1001);
    EXPECT_FALSE(form.TimerPeriod->isActive());
    EXPECT_EQ(form.modes->playbackIndex, 0);
    EXPECT_EQ(Messages(), QStringList{kAllSent});
    EXPECT_FALSE(form.modes->doneMessagePending);
    program.env.Advance(5000);
    QTest::qWait(20);
    EXPECT_EQ(Received(), (Commands{"A", "B", "C"}));

    QTest::mouseClick(form.SendStart, Qt::LeftButton);  // starts the file again
    EXPECT_TRUE(form.TimerPeriod->isActive());
    PeriodTick(0);
    EXPECT_EQ(Received(), (Commands{"A", "B", "C", "A"}));
}

TEST_F(PeriodicPlayback, WithCiklSendOnePeriodPassesWithoutASendThenTheFileAgain) {
    form.CiklSend->setChecked(true);
    PeriodTick(1001);
    PeriodTick(1001);
    PeriodTick(1001);  // the gap
    EXPECT_EQ(Received(), (Commands{"A", "B", "C"}));
    EXPECT_EQ(form.modes->playbackIndex, 0);
    PeriodTick(1001);
    EXPECT_EQ(Received(), (Commands{"A", "B", "C", "A"}));
    EXPECT_TRUE(form.TimerPeriod->isActive());
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(PeriodicPlayback, TickingCiklSendAfterTheStopRestartsTheTimer) {
    PeriodTick(1001);
    PeriodTick(1001);
    PeriodTick(1001);
    ASSERT_FALSE(form.TimerPeriod->isActive());
    form.CustomFunctionsTimer();
    EXPECT_FALSE(form.TimerPeriod->isActive());
    form.CiklSend->setChecked(true);
    form.CustomFunctionsTimer();
    EXPECT_TRUE(form.TimerPeriod->isActive());
    PeriodTick(1001);
    EXPECT_EQ(Received(), (Commands{"A", "B", "C", "A"}));
}

TEST_F(PeriodicPlayback, BackToTheMacrosTheTimerGoesOnWithTheCommandLine) {
    Command("CMD");
    form.ButtonReadFileClick();
    PeriodTick(1001);
    PeriodTick(1001);
    EXPECT_EQ(Received(), (Commands{"A", "CMD", "CMD"}));
    EXPECT_EQ(form.modes->playbackIndex, 1);
}

}  // namespace
