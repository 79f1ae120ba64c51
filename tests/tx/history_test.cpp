// The history of sent commands and its file "OldCmd".
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tx/history.h"
#include "tx/history_file.h"

namespace {

using Texts = std::vector<std::string>;

// Record puts each text in front of the earlier ones, so the last argument ends up in entries[0]:
// {"one", "two"} lists as "two", "one". Its result is ignored here, so a refused text would simply
// be absent.
History Recorded(const Texts& commands) {
    History history;
    for (const std::string& c : commands) {
        history.Record(c);
    }
    return history;
}

// One 256-byte record: the length byte, the characters, then the given filler.
std::string RecordBytes(const std::string& text, char filler = '\0') {
    // The length has to fit one byte, so 255 characters is the most a record can describe; 256
    // would wrap to a length of 0.
    std::string record(1, static_cast<char>(text.size()));
    record += text;
    // Pads to the fixed record size. A filler other than zero puts bytes after the text that a
    // reader must not mistake for part of it.
    record.resize(kHistoryRecordSize, filler);
    return record;
}

TEST(HistoryRecord, OrderOfRecording) {
    struct Row {
        const char* name;
        Texts sent;
        Texts listed;
    };
    // Sent is in order of recording, listed is newest first. For A, B, C, B the second B is not
    // added again: the entry leaves its place and goes to the front, giving B, C, A.
    const std::vector<Row> rows = {
        {"newest first", {"A", "B", "C"}, {"C", "B", "A"}},
        {"a repeated command moves to the top", {"A", "B", "C", "B"}, {"B", "C", "A"}},
        {"the top command sent again", {"A", "B", "B"}, {"B", "A"}},
        {"the oldest moved up", {"A", "B", "C", "A"}, {"A", "C", "B"}},
        {"letter case makes two entries", {"at", "AT"}, {"AT", "at"}},
        {"empty command is not recorded", {"A", ""}, {"A"}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Recorded(row.sent).Listed(), row.listed) << row.name;
    }
}

TEST(HistoryRecord, FiftyOneCommandsDropTheOldest) {
    Texts sent;
    // 51 different texts for 50 places: cmd1 falls out, which leaves cmd2 as the oldest.
    for (int i = 1; i <= 51; ++i) {
        sent.push_back("cmd" + std::to_string(i));
    }
    const Texts listed = Recorded(sent).Listed();
    // Has to stop the test on failure, since front() and back() of an empty vector are undefined.
    ASSERT_EQ(listed.size(), 50u);
    EXPECT_EQ(listed.front(), "cmd51");
    EXPECT_EQ(listed.back(), "cmd2");
}

TEST(HistoryRecord, AFullHistoryKeepsItsSizeWhenAnOldCommandComesBack) {
    Texts sent;
    for (int i = 1; i <= 50; ++i) {
        sent.push_back("cmd" + std::to_string(i));
    }
    // cmd1 is the oldest entry of a full list. Moving it up frees its own place, so nothing is
    // dropped and cmd2 becomes the last.
    sent.push_back("cmd1");
    const Texts listed = Recorded(sent).Listed();
    ASSERT_EQ(listed.size(), 50u);
    EXPECT_EQ(listed[0], "cmd1");
    EXPECT_EQ(listed[1], "cmd50");
    EXPECT_EQ(listed.back(), "cmd2");
}

// The limit for recording is one character below what a record in the file can hold. A refused
// text returns false and leaves the list unchanged.
TEST(HistoryRecord, CommandsOf255CharactersAreNotRecorded) {
    History history;
    EXPECT_TRUE(history.Record(std::string(254, 'x')));
    EXPECT_FALSE(history.Record(std::string(255, 'y')));
    EXPECT_FALSE(history.Record(std::string(1000, 'z')));
    EXPECT_EQ(history.Listed(), Texts{std::string(254, 'x')});
}

TEST(HistoryRecord, OfLoadedDuplicatesTheLastOneMoves) {
    History history;
    // Filled directly, as Record moves a repeated text instead of storing it twice. Of the two
    // D's, the one at index 3 goes to the front; the one at index 1 stays between X and Y.
    history.entries[0] = "X";
    history.entries[1] = "D";
    history.entries[2] = "Y";
    history.entries[3] = "D";
    history.entries[4] = "Z";
    history.Record("D");
    EXPECT_EQ(history.Listed(), (Texts{"D", "X", "D", "Y", "Z"}));
}

TEST(HistoryFormat, RecordsByteForByte) {
    History history = Recorded({"AT", "\xC0\xC1"});  // Cyrillic in Windows-1251
    history.entries[49] = std::string(255, 'q');     // a full record, as a file can hold
    std::string expected = RecordBytes("\xC0\xC1") + RecordBytes("AT");
    // Unused entries still take a whole record each, so an entry's index fixes its offset: 2 used,
    // 47 empty and the full last one make 50 * 256 = 12800 bytes.
    for (int k = 2; k < 49; ++k) {
        expected += RecordBytes("");
    }
    expected += RecordBytes(std::string(255, 'q'));
    EXPECT_EQ(EncodeHistory(history), expected);
    EXPECT_EQ(EncodeHistory(History{}), std::string(kHistoryFileSize, '\0'));
}

TEST(HistoryFormat, ReadingTakesTheCountedTextOnly) {
    // The second record has length 0 but is full of 'h': the length byte alone decides that its
    // entry is empty.
    std::string bytes = RecordBytes("B", 'g') + RecordBytes("", 'h') + RecordBytes("A", 'i');
    for (int k = 3; k < 50; ++k) {
        bytes += RecordBytes("");
    }
    bytes += RecordBytes("beyond the fiftieth record");
    const History history = DecodeHistory(bytes);
    EXPECT_EQ(history.entries[0], "B");
    EXPECT_EQ(history.entries[1], "");
    // Listed skips empty entries, so a place in the list is not an entry index: "A" is entries[2]
    // but comes second.
    EXPECT_EQ(history.Listed(), (Texts{"B", "A"}));
}

class HistoryFileTest : public ::testing::Test {
  protected:
    TempWorkDir folder;
    // Initialised from folder, so it must stay declared after it.
    const std::string path = folder.File(kHistoryFileName);
};

TEST_F(HistoryFileTest, MissingFileIsCreatedEmptyAtLoad) {
    History history;
    EXPECT_FALSE(LoadHistoryFile(path, history).Failed());
    EXPECT_EQ(ReadFileBytes(path), std::string(kHistoryFileSize, '\0'));
    EXPECT_TRUE(history.Listed().empty());
}

TEST_F(HistoryFileTest, LoadsWhatASaveWrote) {
    // A save does not create a missing file. Without this line nothing would be written, and the
    // load would then create an empty history.
    WriteFileBytes(path, std::string(kHistoryFileSize, '\0'));
    EXPECT_FALSE(SaveHistoryFile(path, Recorded({"one", "two"})).Failed());
    History loaded;
    EXPECT_FALSE(LoadHistoryFile(path, loaded).Failed());
    EXPECT_EQ(loaded.Listed(), (Texts{"two", "one"}));
}

TEST_F(HistoryFileTest, ShortFileFailsToLoadAndStaysAsItWas) {
    // One byte below the full size, the longest file that still counts as too short.
    const std::string shortFile(kHistoryFileSize - 1, '\0');
    WriteFileBytes(path, shortFile);
    History history;
    const FileError failure = LoadHistoryFile(path, history);
    EXPECT_EQ(failure.error, EIO);
    EXPECT_TRUE(failure.tooShort);
    EXPECT_EQ(failure.size, kHistoryFileSize - 1);
    EXPECT_EQ(ReadFileBytes(path), shortFile);
}

TEST_F(HistoryFileTest, LongerFileIsCutAtSave) {
    // 12800 bytes of records and 500 more: loading accepts the longer file and ignores the tail.
    std::string bytes = EncodeHistory(Recorded({"kept"})) + std::string(500, 'x');
    WriteFileBytes(path, bytes);
    History history;
    ASSERT_FALSE(LoadHistoryFile(path, history).Failed());
    EXPECT_EQ(history.Listed(), Texts{"kept"});
    history.Record("new");
    EXPECT_FALSE(SaveHistoryFile(path, history).Failed());
    EXPECT_EQ(ReadFileBytes(path), EncodeHistory(Recorded({"kept", "new"})));
}

// Unlike a load, a save treats a missing file as success with nothing to do.
TEST_F(HistoryFileTest, MissingFileIsNotRecreatedAtSave) {
    EXPECT_FALSE(SaveHistoryFile(path, Recorded({"A"})).Failed());
    EXPECT_FALSE(FileExists(path));
}

TEST_F(HistoryFileTest, SaveKeepsThePermissionsAndLeavesNoTemporaryFile) {
    WriteFileBytes(path, std::string(kHistoryFileSize, '\0'));
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    EXPECT_FALSE(SaveHistoryFile(path, Recorded({"A"})).Failed());
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // Hidden is included so that a leftover temporary file with a leading dot would be seen too.
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"OldCmd"});
}

TEST_F(HistoryFileTest, FailedSaveLeavesTheOldFileWhole) {
    // A directory in the way: the replacement cannot take its place.
    ASSERT_TRUE(QDir(folder.Path()).mkpath(QStringLiteral("OldCmd/inside")));
    EXPECT_EQ(SaveHistoryFile(path, Recorded({"A"})).error, EISDIR);
    // OldCmd is a directory here and the filter takes files only, so an empty list means that no
    // temporary file was left behind.
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    History history;
    EXPECT_EQ(LoadHistoryFile(path, history).error, EISDIR);
}

TEST_F(HistoryFileTest, SaveFollowsAChainOfLinksToTheFileAtItsEnd) {
    // OldCmd -> a/first (a link of its own) -> ../b/history, each relative to its folder.
    ASSERT_TRUE(QDir(folder.Path()).mkpath(QStringLiteral("a")));
    ASSERT_TRUE(QDir(folder.Path()).mkpath(QStringLiteral("b")));
    // A relative link is resolved from the folder that holds it: from a/, "../b/history" is
    // b/history. Resolved from the working folder it would lead outside.
    ASSERT_EQ(::symlink("../b/history", folder.File("a/first").c_str()), 0);
    ASSERT_EQ(::symlink("a/first", path.c_str()), 0);
    WriteFileBytes(folder.File("b/history"), std::string(kHistoryFileSize, '\0'));
    EXPECT_FALSE(SaveHistoryFile(path, Recorded({"A"})).Failed());
    EXPECT_EQ(ReadFileBytes(folder.File("b/history")), EncodeHistory(Recorded({"A"})));
    // Replacing the file under the name itself would have turned the link into a regular file.
    EXPECT_TRUE(QFileInfo(QString::fromStdString(path)).isSymLink());
    EXPECT_TRUE(QFileInfo(folder.Path() + "/a/first").isSymLink());
}

TEST_F(HistoryFileTest, ANamedPipeIsNeitherOpenedNorReplaced) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
    History history;
    // Opening a pipe for reading normally blocks until a writer appears, so the kind has to be
    // known before any open.
    const FileError read = LoadHistoryFile(path, history);  // returns: nothing opened it
    EXPECT_EQ(read.kind, FileKind::Fifo);
    EXPECT_EQ(read.action, FileAction::Read);
    const FileError write = SaveHistoryFile(path, Recorded({"A"}));
    EXPECT_EQ(write.kind, FileKind::Fifo);
    EXPECT_EQ(write.action, FileAction::Write);
    struct stat info {};
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(HistoryFileTest, ALoopOfLinksFailsAsTheSystemWould) {
    // The link names itself, so following it never reaches a file.
    ASSERT_EQ(::symlink("OldCmd", path.c_str()), 0);
    History history;
    EXPECT_EQ(LoadHistoryFile(path, history).error, ELOOP);
    // The loop must not pass for a missing file, which a save would report as success.
    EXPECT_EQ(SaveHistoryFile(path, history).error, ELOOP);
}

}  // namespace
