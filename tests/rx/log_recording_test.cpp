// Recording the log into a file: the three states of the button, the file's name and
// contents byte for byte, pause and resume, the same second as an earlier run, and the
// failures of creating, writing and closing the file.
#include <unistd.h>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "receive_fixture.h"
#include "support/file_size_limit.h"

namespace {

using namespace std::string_literals;

// The recording clock starts on Wednesday 30 December 2026 at noon.
const std::string kFileName = "LOG_2026 12 30 12 0 0.txt";
const QString kIdleText = QStringLiteral("Запись в файл не ведётся");

class LogRecording : public ReceiveFixture {
  protected:
    std::string FilePath() const { return program.folder.File(kFileName); }
    std::string Contents() {
        form.FlushLogView();
        return ReadFileBytes(FilePath());
    }
    void Add(const std::string& line) { form.AddLogLine(line); }
    QStringList Button() const { return {form.StartLog->text(), form.STLog->text()}; }
    // The system's text that opens each message box so far.
    QStringList Reported() const {
        QStringList first;
        for (const QString& message : program.env.messages) {
            first << message.section(QLatin1Char('\n'), 0, 0);
        }
        return first;
    }
};

TEST_F(LogRecording, StartPauseGoUseOneFile) {
    EXPECT_EQ(Button(), (QStringList{"Start Log", kIdleText}));
    Add("idle");
    QTest::mouseClick(form.StartLog, Qt::LeftButton);
    EXPECT_EQ(Button(), (QStringList{"Pause Log", QStringLiteral("Лог записывается в файл ") +
                                                      QString::fromStdString(kFileName)}));
    EXPECT_TRUE(form.rx->logToFile);
    EXPECT_TRUE(form.rx->logFileOpen);
    Add("one");
    EXPECT_EQ(ReadFileBytes(FilePath()), "one\r\n");  // on file as soon as it is logged
    program.env.Advance(5000);
    form.StartLogClick();
    EXPECT_EQ(Button(),
              (QStringList{"Go Log", QStringLiteral("Запись в файл лога приостановлена (") +
                                         QString::fromStdString(kFileName) + ")"}));
    Add("while paused");
    form.StartLogClick();
    EXPECT_EQ(form.StartLog->text(), QStringLiteral("Pause Log"));
    Add("two");
    EXPECT_EQ(Contents(), "one\r\ntwo\r\n");
    EXPECT_EQ(QDir(program.folder.Path()).entryList({"LOG_*"}, QDir::Files).size(), 1);
    EXPECT_TRUE(program.env.messages.isEmpty());
}

TEST_F(LogRecording, FileIsNamedAfterTheFirstStart) {
    program.env.clock = QDateTime(QDate(2024, 3, 1), QTime(9, 5, 3, 456));
    form.StartLogClick();
    EXPECT_TRUE(FileExists(program.folder.File("LOG_2024 3 1 9 5 3.txt")));
}

TEST_F(LogRecording, ReceivedAndSentEntriesAreWrittenWhole) {
    Connect();
    form.StartLogClick();
    form.RBHEX->setChecked(true);
    Send("OK");
    Tick();
    Tick();
    form.RBASCII->setChecked(true);
    form.VisTime->setChecked(true);
    program.env.clock = QDateTime(QDate(2027, 1, 6), QTime(1, 2, 3, 4));
    Send("OK\r\n");
    Tick(0);
    Tick(1);  // completes the packet at 01:02:03:005
    Add(form.MakeLogLine(LogDirection::TX, "cmd\r"));
    form.VisTime->setChecked(false);
    Send("A\rB\r");
    Tick();
    Tick();
    EXPECT_EQ(Contents(),
              "4F 4B\0\r\n"s
              " [ 01:02:03:005 < ] OK\r\0\r\n"s
              " [ 01:02:03:005 > ] cmd\r\r\n"s
              "A\r\nB\r\0\r\n"s);
}

TEST_F(LogRecording, EntriesTheFilterDropsAreNotWritten) {
    form.StartLogClick();
    form.FiltrLog->setText(QStringLiteral("keep"));
    Add("keep this");
    Add("drop this");
    EXPECT_EQ(Contents(), "keep this\r\n");
}

TEST_F(LogRecording, SameSecondAsAnEarlierRunContinuesItsFile) {
    WriteFileBytes(FilePath(), "earlier run\r\n");
    form.StartLogClick();
    Add("this run");
    EXPECT_EQ(Contents(), "earlier run\r\nthis run\r\n");
}

TEST_F(LogRecording, FileThatCannotBeCreatedReportsAndReturnsToIdle) {
    ASSERT_TRUE(QDir(program.folder.Path()).mkdir(QString::fromStdString(kFileName)));
    form.StartLogClick();
    EXPECT_EQ(Reported(), QStringList{"Is a directory"});
    EXPECT_EQ(Button(), (QStringList{"Start Log", kIdleText}));
    EXPECT_FALSE(form.rx->logToFile);
    EXPECT_FALSE(form.rx->logFileOpen);
    Add("not recorded");  // no message: recording is off
    EXPECT_EQ(program.env.messages.size(), 1);

    ASSERT_TRUE(QDir(program.folder.Path()).rmdir(QString::fromStdString(kFileName)));
    program.env.Advance(1000);
    form.StartLogClick();
    EXPECT_EQ(form.StartLog->text(), QStringLiteral("Pause Log"));
    Add("recorded");
    form.FlushLogView();
    EXPECT_EQ(ReadFileBytes(program.folder.File("LOG_2026 12 30 12 0 1.txt")), "recorded\r\n");
}

TEST_F(LogRecording, FailingWriteReportsOnceAndPausesRecording) {
    ASSERT_EQ(symlink("/dev/full", FilePath().c_str()), 0);
    form.StartLogClick();
    ASSERT_TRUE(form.rx->logFileOpen);
    EXPECT_FALSE(form.AddLogLine("lost to a full disk"));  // reported at once
    EXPECT_EQ(Reported(), QStringList{"No space left on device"});
    EXPECT_FALSE(form.rx->logToFile);
    EXPECT_EQ(form.StartLog->text(), QStringLiteral("Go Log"));
    for (int i = 0; i < 100; ++i) {
        EXPECT_TRUE(form.AddLogLine(std::string(2000, 'z')));
    }
    form.FlushLogView();
    EXPECT_EQ(program.env.messages.size(), 1);
    EXPECT_EQ(Shown().size(), 101);  // the view goes on
}

TEST_F(LogRecording, WriteFailureInsideAnEntryEndsTheTickWithTheFlagSet) {
    Connect();
    ASSERT_EQ(symlink("/dev/full", FilePath().c_str()), 0);
    form.StartLogClick();
    form.RBHEX->setChecked(true);
    Send("q");
    Tick();
    ASSERT_EQ(form.rx->rxCount, 1);
    Tick();  // completes the packet, whose entry cannot be written
    ASSERT_EQ(Reported(), QStringList{"No space left on device"});
    EXPECT_EQ(form.rx->rxCount, 0);  // consumed and shown all the same
    EXPECT_EQ(Shown().size(), 1);
    EXPECT_TRUE(form.rx->rxBusy);
    Tick();
    EXPECT_FALSE(form.rx->rxBusy);
}

// The message of a failed write comes from inside the receive timer's tick, and Qt fires
// no timer again inside its own tick: the port is still read while the message shows.
TEST_F(LogRecording, ThePortIsReadWhileAWriteFailureShowsFromTheReceiveTimer) {
    Connect();
    ASSERT_EQ(symlink("/dev/full", FilePath().c_str()), 0);
    form.StartLogClick();
    // An answer is awaited: the receive timer itself completes the packet, at its next tick.
    form.RBAfterAns->setChecked(true);
    program.env.FollowRealTime();
    bool cameMeanwhile = false;
    program.env.whileModal = [&] {
        device.Answer("more");
        cameMeanwhile = QTest::qWaitFor([&] { return form.rx->rxTotalBytes >= 5; }, 10000);
    };
    device.Answer("q");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !program.env.messages.isEmpty(); }, 10000));
    EXPECT_TRUE(cameMeanwhile) << "received " << form.rx->rxTotalBytes;
    EXPECT_EQ(program.env.messages.size(), 1);
}

// What happens between a failed write to a full disk (reported at once) and closing the
// log file, which tries the kept bytes once more.
struct BeforeClosing {
    const char* name;
    std::function<void(TForm1&)> steps;
    int messages;  // in all, closing included
    friend void PrintTo(const BeforeClosing& row, std::ostream* out) { *out << row.name; }
};

class LogClosing : public LogRecording, public ::testing::WithParamInterface<BeforeClosing> {};

TEST_P(LogClosing, ReportsOnlyAFailureTheUserHasNotBeenToldOf) {
    ASSERT_EQ(symlink("/dev/full", FilePath().c_str()), 0);
    form.StartLogClick();
    ASSERT_TRUE(form.rx->logFileOpen);
    Add("lost to a full disk");
    GetParam().steps(form);
    form.close();
    EXPECT_FALSE(form.rx->logFileOpen);
    EXPECT_EQ(Reported(),
              QStringList(GetParam().messages, QStringLiteral("No space left on device")));
}

INSTANTIATE_TEST_SUITE_P(
    FullDisk, LogClosing,
    ::testing::Values(BeforeClosing{"NothingMoreBeforeClosing", [](TForm1&) {}, 1},
                      BeforeClosing{"ResumedAfterTheReportAndFailedAgain",
                                    [](TForm1& form) {
                                        form.StartLogClick();
                                        form.AddLogLine("again");
                                    },
                                    2},
                      BeforeClosing{"ResumedAfterTheReportFailingAgainAtClosing",
                                    [](TForm1& form) { form.StartLogClick(); }, 2}),
    [](const ::testing::TestParamInfo<BeforeClosing>& info) { return info.param.name; });

TEST_F(LogRecording, ClosingWritesWhatAFailedWriteKept) {
    form.StartLogClick();
    Add("written");
    form.FlushLogView();
    {
        // The file may not grow past what it holds plus three bytes: the next write
        // stops there and fails.
        FileSizeLimit limit(ReadFileBytes(FilePath()).size() + 3);
        Add("kept after the failure");
        form.FlushLogView();
    }
    ASSERT_EQ(Reported(), QStringList{"File too large"});
    EXPECT_EQ(form.StartLog->text(), QStringLiteral("Go Log"));
    Add("not recorded");
    form.close();  // the file has room again
    EXPECT_FALSE(form.rx->logFileOpen);
    EXPECT_EQ(program.env.messages.size(), 1);
    EXPECT_EQ(ReadFileBytes(FilePath()), "written\r\nkept after the failure\r\n");
}

TEST_F(LogRecording, ClosingTheWindowWritesEverythingAlsoWhilePaused) {
    form.StartLogClick();
    Add("last words");
    form.StartLogClick();  // paused
    Add("not recorded");
    form.StartLogClick();
    Add("really last");
    form.StartLogClick();
    form.close();
    EXPECT_FALSE(form.rx->logFileOpen);
    EXPECT_EQ(ReadFileBytes(FilePath()), "last words\r\nreally last\r\n");
}

TEST_F(LogRecording, NothingIsWrittenBeforeTheFirstStart) {
    Add("idle");
    form.FlushLogView();
    EXPECT_TRUE(QDir(program.folder.Path()).entryList({"LOG_*"}).isEmpty());
}

}  // namespace
