// A limit on the size of files (ulimit -f) fails the write with EFBIG, reported like a
// full disk, instead of ending the program with SIGXFSZ. The limit is set in a child
// process, so the tests themselves are never limited.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <csignal>
#include <string>

#include "app/settings_record.h"
#include "platform/edit_field.h"
#include "platform/unique_fd.h"
#include "support/temp_dir.h"
#include "support/window_fixture.h"
#include "tx/history.h"
#include "tx/history_file.h"
#include "tx/send_state.h"

namespace {

// How the child ended and the text it would have shown.
struct ChildOutcome {
    int status = 0;
    std::string message;
};

// Saves the history under a limit far below its size, in a child that keeps the signal
// dispositions this process got from the program's set-up.
ChildOutcome SaveUnderFileSizeLimit(const std::string& path) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        History history;
        history.Record("kept");
        const FileError failure = SaveHistoryFile(path, history);
        const std::string text = FileErrorText(failure).toStdString();
        (void)WriteAll(pipeEnds[1], text);
        ::_exit(failure.error == EFBIG ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    ChildOutcome outcome;
    char buffer[512];
    ssize_t n = 0;
    while ((n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        outcome.message.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipeEnds[0]);
    ::waitpid(child, &outcome.status, 0);
    return outcome;
}

TEST(FileSizeLimit, AWritePastItIsReportedAndTheOldFileStaysWhole) {
    TempWorkDir folder;
    const std::string path = folder.File(kHistoryFileName);
    const std::string old(kHistoryFileSize, '\0');
    WriteFileBytes(path, old);

    const ChildOutcome outcome = SaveUnderFileSizeLimit(path);
    ASSERT_FALSE(WIFSIGNALED(outcome.status)) << "ended by signal " << WTERMSIG(outcome.status);
    ASSERT_TRUE(WIFEXITED(outcome.status));
    EXPECT_EQ(WEXITSTATUS(outcome.status), 0);
    EXPECT_EQ(QString::fromStdString(outcome.message),
              QStringLiteral("File too large\nЗапись файла \"%1\"").arg(path.c_str()));
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"OldCmd"});
}

// The close of a program whose disk takes no more than 100 bytes a file: each failed
// save is reported, none is reported as done, the old files stay whole, and the second
// close ends the program. The messages of each close, one a line, come from the child.
TEST(FileSizeLimit, TheCloseReportsEveryFailedSaveAndKeepsTheOldFiles) {
    ProgramFolder folder;
    {
        RecordingEnvironment env;
        AppWindows first(folder.File("sys"));
        first.Form1.tx->history.Record("from the run before");
        ASSERT_TRUE(first.Form1.close());
    }
    const std::string oldHistory = ReadFileBytes(folder.File(kHistoryFileName));
    const std::string oldSettings = ReadFileBytes(folder.File(kSettingsFileName));
    const QStringList before = QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden);

    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string report;
        {
            RecordingEnvironment env;
            AppWindows windows(folder.File("sys"));
            TForm1& form = windows.Form1;
            form.show();
            form.tx->history.Record("sent under the limit");
            form.MainStrCmd->setText(QStringLiteral("typed under the limit"));
            const rlimit limit{100, RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            for (int close = 0; close < 2; ++close) {
                env.messages.clear();
                const bool closed = form.close();
                report += (closed ? "closed: " : "open: ") +
                          env.messages.join(QStringLiteral(" | ")).toStdString() + "\n";
            }
        }
        (void)WriteAll(pipeEnds[1], report);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string report;
    char buffer[512];
    ssize_t n = 0;
    while ((n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        report.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);

    // The first close stops at the history and keeps the window open; the second tries
    // again, goes on to the settings and ends the program.
    EXPECT_EQ(QString::fromStdString(report),
              QStringLiteral("open: File too large\nЗапись файла \"OldCmd\"\n"
                             "closed: File too large\nЗапись файла \"OldCmd\" | "
                             "File too large\nЗапись файла \"Cfg\"\n"));
    EXPECT_EQ(ReadFileBytes(folder.File(kHistoryFileName)), oldHistory);
    EXPECT_EQ(ReadFileBytes(folder.File(kSettingsFileName)), oldSettings);
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden), before);
}

}  // namespace
