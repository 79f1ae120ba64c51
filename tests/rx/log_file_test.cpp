// The log file writer: exact bytes, each entry on file at once, appending to an existing
// file, and failures that keep what could not be written.
#include <gtest/gtest.h>

#include <QDir>
#include <cerrno>

#include "rx/log_file.h"
#include "support/temp_dir.h"

namespace {

using namespace std::string_literals;

class LogFileTest : public ::testing::Test {
  protected:
    TempWorkDir folder;
    // Members initialise in the order they are declared, so folder has to stay above path, whose
    // value is built from it.
    std::string path = folder.File("log.txt");
};

TEST_F(LogFileTest, WritesEveryEntryWholeWithCrLf) {
    LogFile file;
    ASSERT_TRUE(file.Open(path));
    // The s suffix keeps the closing NUL in the string; from a plain literal the conversion would
    // stop before it, and the test would not show that NUL bytes reach the file.
    EXPECT_TRUE(file.WriteLine("4F 4B\0"s));
    EXPECT_TRUE(file.WriteLine("a\r\nb\r\0"s));
    EXPECT_TRUE(file.WriteLine(""));
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(ReadFileBytes(path), "4F 4B\0\r\na\r\nb\r\0\r\n\r\n"s);
}

TEST_F(LogFileTest, ContinuesAnExistingFileInsteadOfEmptyingIt) {
    WriteFileBytes(path, "earlier run\r\n");
    LogFile file;
    ASSERT_TRUE(file.Open(path));
    file.WriteLine("this run");
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(ReadFileBytes(path), "earlier run\r\nthis run\r\n");
}

TEST_F(LogFileTest, EveryLineIsInTheFileWhenItsWriteReturns) {
    LogFile file;
    ASSERT_TRUE(file.Open(path));
    ASSERT_TRUE(file.WriteLine("first"));
    EXPECT_EQ(ReadFileBytes(path), "first\r\n");
    ASSERT_TRUE(file.WriteLine("second"));
    EXPECT_EQ(ReadFileBytes(path), "first\r\nsecond\r\n");
    EXPECT_EQ(file.Kept(), 0u);
}

TEST_F(LogFileTest, OpenFailureGivesTheSystemsError) {
    // A folder under the log's own name makes opening for writing fail with EISDIR for every user,
    // root included, which permission bits would not.
    ASSERT_TRUE(QDir(folder.Path()).mkdir(QStringLiteral("log.txt")));
    LogFile file;
    EXPECT_FALSE(file.Open(path));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.LastError(), EISDIR);
}

TEST_F(LogFileTest, WriteFailureKeepsTheUnwrittenBytes) {
    LogFile file;
    // /dev/full opens normally but answers each write with ENOSPC, so the failure appears at
    // WriteLine and not at Open.
    ASSERT_TRUE(file.Open("/dev/full"));
    EXPECT_FALSE(file.WriteLine("kept"));
    EXPECT_EQ(file.LastError(), ENOSPC);
    // Four characters plus CR LF make 6 bytes; "more" later queues another 6 behind them, giving
    // 12.
    EXPECT_EQ(file.Kept(), 6u);
    EXPECT_FALSE(file.WriteKept());  // still there, still failing
    EXPECT_FALSE(file.WriteLine("more"));
    EXPECT_EQ(file.Kept(), 12u);
    // Close reports the bytes it could not write, yet the file still ends up closed.
    EXPECT_FALSE(file.Close());
    EXPECT_FALSE(file.IsOpen());
}

}  // namespace
