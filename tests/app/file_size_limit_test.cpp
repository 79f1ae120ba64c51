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

#include "platform/unique_fd.h"
#include "support/temp_dir.h"
#include "tx/history.h"
#include "tx/history_file.h"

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

}  // namespace
