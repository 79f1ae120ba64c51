// Reading a file whole or piece by piece: every byte comes, in order, across the pieces a
// read is split into; a file past its limit, something other than a regular file and a
// missing file fail with what stopped them, and nothing half read is handed back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/whole_file.h"
#include "support/temp_dir.h"

namespace {

// Bytes that differ from one position to the next, so a piece lost, doubled or out of
// order shows; every byte value, the NUL included.
std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    }
    return bytes;
}

// Sizes around the piece a read asks for (64 KiB), where a loop slips most easily.
constexpr size_t kPiece = 65536;

TEST(ReadWholeFile, GivesEveryByteOfFilesOfAnySizeUpToTheLimit) {
    struct Row {
        const char* name;
        size_t size;
        size_t limit;
    };
    const std::vector<Row> rows = {
        {"empty file", 0, 100},
        {"one byte", 1, 100},
        {"exactly at the limit", 100, 100},
        {"exactly one piece", kPiece, 4 * kPiece},
        {"one byte past a piece", kPiece + 1, 4 * kPiece},
        {"several pieces and a rest", 3 * kPiece + 17, 4 * kPiece},
    };
    for (const Row& row : rows) {
        TempWorkDir folder;
        const std::string path = folder.File("file");
        WriteFileBytes(path, Pattern(row.size));
        std::string bytes = "left over";
        const FileError read = ReadWholeFile(path, row.limit, bytes);
        EXPECT_FALSE(read.Failed()) << row.name;
        EXPECT_EQ(bytes, Pattern(row.size)) << row.name;
    }
}

TEST(ReadWholeFile, FailsWithWhatStoppedItAndHandsBackNothing) {
    struct Row {
        const char* name;
        void (*make)(const std::string& path);
        int error;
        bool tooLarge;
        FileKind kind;
    };
    const std::vector<Row> rows = {
        {"one byte past the limit",
         [](const std::string& path) { WriteFileBytes(path, Pattern(101)); }, EFBIG, true,
         FileKind::Regular},
        {"missing file", [](const std::string&) {}, ENOENT, false, FileKind::Regular},
        {"folder", [](const std::string& path) { std::filesystem::create_directory(path); }, EISDIR,
         false, FileKind::Directory},
        // Refused before it is opened, so the read cannot wait for a writer.
        {"named pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         EINVAL, false, FileKind::Fifo},
    };
    for (const Row& row : rows) {
        TempWorkDir folder;
        const std::string path = folder.File("file");
        row.make(path);
        std::string bytes = "left over";
        const FileError read = ReadWholeFile(path, 100, bytes);
        EXPECT_EQ(read.error, row.error) << row.name;
        EXPECT_EQ(read.tooLarge, row.tooLarge) << row.name;
        EXPECT_EQ(read.kind, row.kind) << row.name;
        EXPECT_EQ(read.path, path) << row.name;
        EXPECT_EQ(read.action, FileAction::Read) << row.name;
        EXPECT_EQ(bytes, "") << row.name;
    }
}

TEST(ReadFileInPieces, HandsOnEveryByteInOrderAndNoEmptyPiece) {
    for (const size_t size : {size_t{0}, size_t{5}, kPiece, 2 * kPiece, 2 * kPiece + 5}) {
        TempWorkDir folder;
        const std::string path = folder.File("file");
        WriteFileBytes(path, Pattern(size));
        std::string joined;
        int empty = 0;
        const FileError read = ReadFileInPieces(path, [&](std::string_view piece) {
            empty += piece.empty() ? 1 : 0;
            joined.append(piece);
            return true;
        });
        EXPECT_FALSE(read.Failed()) << size;
        EXPECT_EQ(joined, Pattern(size)) << size;
        EXPECT_EQ(empty, 0) << size;
    }
}

TEST(ReadFileInPieces, StopsAsSoonAsTheTakerHasEnough) {
    TempWorkDir folder;
    const std::string path = folder.File("file");
    WriteFileBytes(path, Pattern(10 * kPiece));
    int pieces = 0;
    size_t taken = 0;
    const FileError read = ReadFileInPieces(path, [&](std::string_view piece) {
        ++pieces;
        taken += piece.size();
        return taken < kPiece + 1;  // the start of the second piece is enough
    });
    EXPECT_FALSE(read.Failed());
    EXPECT_EQ(pieces, 2);
    EXPECT_LT(taken, 10 * kPiece);
}

TEST(ReadFileInPieces, RefusesWhatIsNoRegularFileWithoutHandingOnAnything) {
    TempWorkDir folder;
    const std::string path = folder.File("pipe");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    bool handed = false;
    const FileError read = ReadFileInPieces(path, [&](std::string_view) {
        handed = true;
        return true;
    });
    EXPECT_EQ(read.kind, FileKind::Fifo);
    EXPECT_TRUE(read.Failed());
    EXPECT_FALSE(handed);
}

}  // namespace
