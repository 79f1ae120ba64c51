// The text of a file error: the system's text, then the file, what was being done and,
// where the system's text cannot say it, why the file could not be used.
#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "platform/file_error.h"

namespace {

// Each row makes a failure through one of the four helpers and compares the whole text, line break
// included. The first line is the system's wording for the error code, the second the action and
// the quoted name. Rows from SystemFailure end there; the others go on with a colon and the
// reason.
TEST(FileErrorText, SecondLineNamesTheFileAndWhatFailed) {
    struct Row {
        // Labels the row in a failed check and takes no part in the comparison.
        const char* name;
        FileError failure;
        QString text;
    };
    // The size 4294967296 does not fit in 32 bits, so that row also shows that sizes reach the
    // text uncut. Of the file kinds, the directory has a system text of its own and the rest share
    // "Invalid argument", which is why the second line has to name the kind.
    const std::vector<Row> rows = {
        {"read", SystemFailure(EACCES, FileAction::Read, "OldCmd"),
         "Permission denied\nЧтение файла \"OldCmd\""},
        {"write", SystemFailure(ENOSPC, FileAction::Write, "LOG_2026 12 30 12 0 0.txt"),
         "No space left on device\nЗапись файла \"LOG_2026 12 30 12 0 0.txt\""},
        {"too short", TooShort("Cfg", 10, 792),
         "Input/output error\nЧтение файла \"Cfg\": файл слишком короткий, 10 байт вместо 792"},
        {"directory", NotRegular(FileAction::Write, "OldCmd", FileKind::Directory),
         "Is a directory\nЗапись файла \"OldCmd\": это не обычный файл, а папка"},
        {"named pipe", NotRegular(FileAction::Read, "OldCmd", FileKind::Fifo),
         "Invalid argument\nЧтение файла \"OldCmd\": это не обычный файл, а именованный канал"},
        {"device", NotRegular(FileAction::Read, "CmdConfig", FileKind::Device),
         "Invalid argument\nЧтение файла \"CmdConfig\": это не обычный файл, а устройство"},
        {"socket", NotRegular(FileAction::Read, "OldCmd", FileKind::Socket),
         "Invalid argument\nЧтение файла \"OldCmd\": это не обычный файл, а сокет"},
        {"file too large", SystemFailure(EFBIG, FileAction::Write, "OldCmd"),
         "File too large\nЗапись файла \"OldCmd\""},
        {"larger than the limit", TooLarge(FileAction::Read, "CfgExtra", 4294967296, 1048576),
         "File too large\nЧтение файла \"CfgExtra\": файл слишком большой, 4294967296 байт, а "
         "допустимо не более 1048576"},
    };
    for (const Row& row : rows) {
        EXPECT_TRUE(row.failure.Failed()) << row.name;
        EXPECT_EQ(FileErrorText(row.failure), row.text) << row.name;
    }
    // The other side of Failed(): a default-built FileError stands for success.
    EXPECT_FALSE(FileError{}.Failed());
}

}  // namespace
