// Reading command files: line ends, the length that is not listed, the 500 lines, the
// most bytes that are read, odd bytes, chunks, and the files that are refused or fail.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "support/temp_dir.h"
#include "tx/command_file.h"

namespace {

using Lines = std::vector<std::string>;

// Every line ends in CR LF and carries its own number from 1, so the last entry of a list tells
// how far the reading went: NumberedLines(2) is "c1\r\nc2\r\n". A count of 0 gives no bytes.
std::string NumberedLines(int count) {
    std::string bytes;
    for (int i = 1; i <= count; ++i) {
        bytes += 'c' + std::to_string(i) + "\r\n";
    }
    return bytes;
}

// The lines of NumberedLines(count) as listed.
Lines NumberedList(int count) {
    // The entries carry no line end, since the reader strips the CR LF that NumberedLines writes.
    Lines lines;
    for (int i = 1; i <= count; ++i) {
        lines.push_back('c' + std::to_string(i));
    }
    return lines;
}

TEST(CommandFileFromBytes, LinesAsListedAndCounted) {
    using namespace std::string_literals;
    struct Row {
        const char* name;
        std::string bytes;
        Lines lines;
        // Counts the lines that are too long to be listed as well, so it can exceed lines.size():
        // 255 characters followed by "Y" list one line and count two.
        int read;
    };
    // The rows with the s suffix are std::string literals. For "A\0B\n" this matters, because a
    // plain literal would be converted as a C string and end at the NUL.
    const Row rows[] = {
        {"empty file", "", {}, 0},
        {"LF line ends", "AT\nATI\n", {"AT", "ATI"}, 2},
        {"CR LF line ends", "AT\r\nATI\r\n", {"AT", "ATI"}, 2},
        {"no line end after the last line", "AT\r\nATZ", {"AT", "ATZ"}, 2},
        {"empty lines are listed", "\n\r\nX\n", {"", "", "X"}, 3},
        {"a lone CR belongs to the line", "A\rB\n", {"A\rB"}, 1},
        {"a CR at the very end without LF stays", "A\r", {"A\r"}, 1},
        {"two CRs before LF: one ends the line", "A\r\r\n", {"A\r"}, 1},
        {"a NUL byte belongs to the line", "A\0B\n"s, {"A\0B"s}, 1},
        {"binary bytes", "\xff\x01\x98\n\x1a"s, {"\xff\x01\x98", "\x1a"}, 2},
        {"254 characters are listed", std::string(254, 'x') + "\r\n", {std::string(254, 'x')}, 1},
        {"255 characters are counted only", std::string(255, 'x') + "\nY\n", {"Y"}, 2},
        {"255 characters without a line end", std::string(255, 'x'), {}, 1},
        {"a long line with CR LF", std::string(3000, 'x') + "\r\nY", {"Y"}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CommandFile file = CommandFileFromBytes(row.bytes);
        EXPECT_EQ(file.lines, row.lines);
        EXPECT_EQ(file.linesRead, row.read);
    }
}

// The limit applies to lines read, not to lines listed. Exactly 500 lines already make the file
// full, even when nothing follows them.
TEST(CommandFileFromBytes, AtMost500LinesAreRead) {
    struct Row {
        const char* name;
        std::string bytes;
        size_t listed;
        std::string last;
        bool full;
    };
    // In the last row the 255-character line takes one of the 500 places, so c1 to c499 are listed
    // and c500 is never reached.
    const Row rows[] = {
        {"499 lines", NumberedLines(499), 499, "c499", false},
        {"500 lines", NumberedLines(500), 500, "c500", true},
        {"501 lines", NumberedLines(501), 500, "c500", true},
        {"500 lines, the last without a line end", NumberedLines(499) + "c500", 500, "c500", true},
        {"a long line counts towards the 500", std::string(255, 'x') + "\n" + NumberedLines(500),
         499, "c499", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CommandFile file = CommandFileFromBytes(row.bytes);
        EXPECT_EQ(file.lines.size(), row.listed);
        // back() needs a list that is not empty; the shortest list expected here has 499 entries.
        EXPECT_EQ(file.lines.back(), row.last);
        EXPECT_EQ(file.Full(), row.full);
    }
}

TEST(CommandFileFromBytes, ReadingStopsAfterTheFirstMebibyte) {
    const size_t most = kMaxCommandFileBytes;
    struct Row {
        const char* name;
        std::string bytes;
        Lines lines;
        int read;
        bool cut;
    };
    // The lengths are counted out to the byte. most - 3 characters, the LF and "AB" make exactly
    // the limit, so "AB" is a whole last line. With "ABC" the limit falls inside the line, and the
    // part already read is dropped instead of being listed as a shortened command. In the last row
    // the 500th line ends the reading first, so cut stays false although the bytes go on past the
    // limit.
    const Row rows[] = {
        {"the most bytes, all read", std::string(most - 3, 'x') + "\nAB", {"AB"}, 2, false},
        {"one byte more: the last line is cut off",
         std::string(most - 3, 'x') + "\nABC",
         {},
         1,
         true},
        {"cut right after a line end", std::string(most - 1, 'x') + "\nA\n", {}, 1, true},
        {"one line without an end, far longer", std::string(3 * most, 'x'), {}, 0, true},
        {"short lines before a long one are kept",
         "AT\r\nATI\r\n" + std::string(2 * most, 'x'),
         {"AT", "ATI"},
         2,
         true},
        {"500 lines within the bytes: full, not cut", NumberedLines(500) + std::string(most, 'x'),
         NumberedList(500), 500, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CommandFile file = CommandFileFromBytes(row.bytes);
        EXPECT_EQ(file.lines, row.lines);
        EXPECT_EQ(file.linesRead, row.read);
        EXPECT_EQ(file.cut, row.cut);
    }
}

TEST(BigFileMessage, NamesTheMebibyteOnlyWhenTheFileWasCut) {
    struct Row {
        const char* name;
        bool cut;
        const char* message;
    };
    const Row rows[] = {
        {"cut after the most bytes", true, "Большой файл: прочитан только его первый мегабайт"},
        {"stopped at the most lines", false, "Большой файл"},
    };
    for (const Row& row : rows) {
        // Only cut is set, so the two wordings must follow from this flag alone; the lines and
        // their count keep their initial values.
        CommandFile file;
        file.cut = row.cut;
        EXPECT_EQ(BigFileMessage(file), row.message) << row.name;
    }
}

TEST(CommandFileReader, ChunksSplitAnywhereReadAsTheWhole) {
    // The text puts the awkward places side by side: a CR LF, an empty line, a lone CR, a line too
    // long to list and a CR at the very end. By the rules tested above it lists four lines and
    // counts five.
    const std::string bytes = "AT\r\n\r\nA\rB\n" + std::string(256, 'y') + "\r\nlast\r";
    const CommandFile whole = CommandFileFromBytes(bytes);
    // Both ends are included, so the first or the second chunk is empty once. A cut at 3 parts the
    // CR of "AT" from its LF, which works only if the reader remembers the CR between two calls.
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        CommandFileReader reader;
        ASSERT_TRUE(reader.Feed(std::string_view(bytes).substr(0, cut)));
        ASSERT_TRUE(reader.Feed(std::string_view(bytes).substr(cut)));
        // "last\r" has no LF, so only the end of the input shows that it is a complete line.
        // Finish therefore comes after the last chunk and before the result is looked at.
        reader.Finish();
        EXPECT_EQ(reader.Result().lines, whole.lines) << "cut at " << cut;
        EXPECT_EQ(reader.Result().linesRead, whole.linesRead) << "cut at " << cut;
    }
}

class ReadCommandFileTest : public ::testing::Test {
  protected:
    // gtest constructs a new fixture object for each test, so the folder is constructed anew each
    // time as well.
    TempWorkDir folder;
};

TEST_F(ReadCommandFileTest, ReadsARegularFileAndStopsAt500Lines) {
    const std::string path = folder.File("big.txt");
    // Far more than one chunk of the read, beyond the 500th line.
    WriteFileBytes(path, NumberedLines(400) + std::string(200000, 'z') + "\n" + NumberedLines(200));
    CommandFile file;
    EXPECT_FALSE(ReadCommandFile(path, file).Failed());
    // The 400 numbered lines, the long line and 99 lines of the second batch make 500. The long
    // one is not listed, which leaves 499 entries: c400 at index 399 is followed directly by c1,
    // and the last is c99.
    EXPECT_EQ(file.linesRead, 500);
    ASSERT_EQ(file.lines.size(), 499u);
    EXPECT_EQ(file.lines[399], "c400");
    EXPECT_EQ(file.lines[400], "c1");
    EXPECT_EQ(file.lines.back(), "c99");
}

// The bytes this thread has read from files since it started, as the kernel counts them.
uint64_t BytesReadByThisThread() {
    // thread-self keeps the reads of other threads out of the count. rchar counts what read calls
    // return, even if it comes from the page cache, so the figure does not depend on whether the
    // disk was touched.
    std::ifstream io("/proc/thread-self/io");
    std::string key;
    uint64_t value = 0;
    // The file consists of pairs such as "rchar: 123". The key is read up to the blank and so
    // keeps its colon.
    while (io >> key >> value) {
        if (key == "rchar:") {
            return value;
        }
    }
    // ADD_FAILURE records the failure and goes on; the fatal FAIL and ASSERT macros cannot be used
    // in a function that returns a value.
    ADD_FAILURE() << "no rchar in /proc/thread-self/io";
    return 0;
}

TEST_F(ReadCommandFileTest, AHugeFileIsReadOnlyAsFarAsTheMostBytes) {
    // 20 GiB that take no room on the disk: no line end after the first lines.
    const std::string path = folder.File("huge.txt");
    WriteFileBytes(path, "AT\nATI\n");
    // Extending a file with truncate leaves a hole that reads as zero bytes, so after the two
    // lines comes one endless line without an LF. The shift is done in off_t because 20 << 30 does
    // not fit into a 32-bit int.
    ASSERT_EQ(::truncate(path.c_str(), off_t{20} << 30), 0) << std::strerror(errno);
    CommandFile file;
    const uint64_t before = BytesReadByThisThread();
    EXPECT_FALSE(ReadCommandFile(path, file).Failed());
    const uint64_t read = BytesReadByThisThread() - before;
    EXPECT_EQ(file.lines, (Lines{"AT", "ATI"}));
    EXPECT_EQ(file.linesRead, 2);
    EXPECT_TRUE(file.cut);
    // At least one byte beyond the limit has to be read, or a file that ends exactly there could
    // not be told from one that is cut.
    EXPECT_GT(read, kMaxCommandFileBytes);
    EXPECT_LE(read, kMaxCommandFileBytes + 65536 + 4096);  // one chunk more, and the counter
}

TEST_F(ReadCommandFileTest, WhatCannotBeReadFailsWithTheSystemsErrorAndNoLines) {
    const std::string fifo = folder.File("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::mkdir(folder.File("folder").c_str(), 0700);
    struct Row {
        const char* name;
        std::string path;
        int error;
    };
    const Row rows[] = {
        {"missing file", folder.File("missing.txt"), ENOENT},
        {"a folder", folder.File("folder"), EISDIR},
        {"a named pipe, never opened (it would block)", fifo, EINVAL},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CommandFile file;
        // The result starts with an old entry, so a failed read that merely left the caller's
        // object untouched would not pass.
        file.lines = {"stale"};
        const FileError failure = ReadCommandFile(row.path, file);
        EXPECT_EQ(failure.error, row.error);
        EXPECT_EQ(failure.action, FileAction::Read);
        EXPECT_EQ(failure.path, row.path);
        EXPECT_TRUE(file.lines.empty());
        EXPECT_EQ(file.linesRead, 0);
    }
}

}  // namespace
