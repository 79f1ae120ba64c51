// Recording when the log file is not a plain file in a writable folder: a symbolic link
// under its name, a named pipe (with no reader, with one that stops reading or goes),
// the folder made read-only while the file is open, and a working folder deeper than
// any path the system takes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QPushButton>
#include <atomic>
#include <chrono>
#include <thread>

#include "receive_fixture.h"
#include "support/unprivileged_user.h"

namespace {

const std::string kFileName = "LOG_2026 12 30 12 0 0.txt";

class LogFileHazards : public ReceiveFixture {
  protected:
    std::string FilePath() const { return program.folder.File(kFileName); }
    void Add(const std::string& line) { form.AddLogLine(line); }
};

TEST_F(LogFileHazards, ASymbolicLinkIsFollowedAndTheTargetContinued) {
    TempWorkDir elsewhere;  // also the working folder until it goes: the program's stays
    const std::string target = elsewhere.File("kept.txt");
    ASSERT_TRUE(QDir::setCurrent(program.folder.Path()));
    WriteFileBytes(target, "before\r\n");
    ASSERT_EQ(::symlink(target.c_str(), FilePath().c_str()), 0);
    form.StartLogClick();
    Add("through the link");
    form.close();
    EXPECT_TRUE(program.env.messages.isEmpty());
    EXPECT_EQ(ReadFileBytes(target), "before\r\nthrough the link\r\n");
    struct stat link {};
    ASSERT_EQ(::lstat(FilePath().c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
}

TEST_F(LogFileHazards, ANamedPipeWithoutAReaderIsReportedAndDoesNotHoldTheWindow) {
    ASSERT_EQ(::mkfifo(FilePath().c_str(), 0600), 0);
    // Should the open wait for a reader, this one lets it go on, and the test fails.
    std::atomic<bool> opened{false};
    std::atomic<bool> rescued{false};
    std::thread rescue([&] {
        for (int i = 0; i < 200 && !opened; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!opened) {
            rescued = true;
            const int fd = ::open(FilePath().c_str(), O_RDONLY | O_NONBLOCK);
            while (!opened) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            ::close(fd);
        }
    });
    form.StartLogClick();
    opened = true;
    rescue.join();
    EXPECT_FALSE(rescued) << "the open waited for a reader";
    ASSERT_EQ(program.env.messages.size(), 1);
    EXPECT_EQ(program.env.messages[0].section(QLatin1Char('\n'), 1),
              QStringLiteral("Запись файла \"") + QString::fromStdString(kFileName) +
                  QStringLiteral("\": это не обычный файл, а именованный канал"));
    EXPECT_FALSE(form.rx->logToFile);
    EXPECT_EQ(form.StartLog->text(), QStringLiteral("Start Log"));
}

TEST_F(LogFileHazards, ANamedPipeThatFillsUpPausesRecordingOnceInsteadOfHoldingTheWindow) {
    ASSERT_EQ(::mkfifo(FilePath().c_str(), 0600), 0);
    const int reader = ::open(FilePath().c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    form.StartLogClick();
    ASSERT_TRUE(form.rx->logFileOpen);
    // Nobody reads: the pipe fills up after some 64 KB.
    for (int i = 0; i < 100; ++i) {
        Add(std::string(2000, 'p'));
    }
    EXPECT_EQ(program.env.messages.size(), 1);
    EXPECT_FALSE(form.rx->logToFile);
    EXPECT_EQ(form.StartLog->text(), QStringLiteral("Go Log"));
    ::close(reader);
}

TEST_F(LogFileHazards, AReaderThatLeavesIsReportedAndDoesNotEndTheProgram) {
    ASSERT_EQ(::mkfifo(FilePath().c_str(), 0600), 0);
    const int reader = ::open(FilePath().c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    form.StartLogClick();
    ASSERT_TRUE(form.rx->logFileOpen);
    Add("read");
    ::close(reader);
    Add("nobody reads");
    EXPECT_EQ(program.env.messages.size(), 1);
    EXPECT_FALSE(form.rx->logToFile);
}

TEST_F(LogFileHazards, AFolderMadeReadOnlyMeanwhileStillTakesTheEntries) {
    form.StartLogClick();
    Add("one");
    ASSERT_EQ(::chmod(program.folder.Path().toLocal8Bit().constData(), 0500), 0);
    {
        UnprivilegedUser nobody;
        ASSERT_TRUE(nobody.Problem().empty()) << nobody.Problem();
        Add("two");
    }
    ASSERT_EQ(::chmod(program.folder.Path().toLocal8Bit().constData(), 0700), 0);
    form.close();
    EXPECT_TRUE(program.env.messages.isEmpty()) << program.env.messages.join("|").toStdString();
    EXPECT_EQ(ReadFileBytes(FilePath()), "one\r\ntwo\r\n");
}

TEST_F(LogFileHazards, AWorkingFolderDeeperThanTheLongestPathStillRecords) {
    // Entered a step at a time: no path to it fits the system's limit.
    const std::string step(200, 'd');
    int levels = 0;
    for (auto depth = static_cast<size_t>(program.folder.Path().size()); depth <= 4096;
         depth += step.size() + 1, ++levels) {
        ASSERT_EQ(::mkdir(step.c_str(), 0700), 0);
        ASSERT_EQ(::chdir(step.c_str()), 0);
    }
    form.StartLogClick();
    Add("deep");
    form.FlushLogView();
    EXPECT_TRUE(program.env.messages.isEmpty()) << program.env.messages.join("|").toStdString();
    EXPECT_EQ(ReadFileBytes(kFileName), "deep\r\n");
    form.CloseLogFile();
    // Removed a step at a time too, which the temporary folder could not do.
    ::unlink(kFileName.c_str());
    for (; levels > 0; --levels) {
        ASSERT_EQ(::chdir(".."), 0);
        ASSERT_EQ(::rmdir(step.c_str()), 0);
    }
}

}  // namespace
