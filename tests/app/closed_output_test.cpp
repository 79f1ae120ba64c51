// The program's diagnostics go to standard error, which may be a pipe whose reader has
// gone (started as "quillon 2>&1 | head", or by a launcher that went away). A write there
// must fail, not end the program by SIGPIPE before its close could save anything. The
// child keeps the signal dispositions this process got from the program's set-up.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QtGlobal>
#include <cerrno>
#include <csignal>

namespace {

TEST(ClosedOutput, AWarningIntoAPipeWithNoReaderDoesNotEndTheProgram) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ::close(pipeEnds[0]);  // the reader has gone
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(pipeEnds[1], STDERR_FILENO);
        ::close(pipeEnds[1]);
        qWarning("a diagnostic nobody reads");
        // A plain write as well: Qt's message handler may have written it any way.
        const ssize_t written = ::write(STDERR_FILENO, "x\n", 2);
        ::_exit(written < 0 && errno == EPIPE ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
