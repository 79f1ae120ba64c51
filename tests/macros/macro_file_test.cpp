// The library's file on its own: what the read at start-up makes of what stands under
// the name, and the rebuild that keeps a damaged file as its copy.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "macro_file_fixture.h"
#include "macros/macro_file.h"

namespace {

// Checks the read and the rebuild of the library's file without any window. A row of Found puts
// something under the library's name in a temporary working folder, and the parameterised test
// compares the state, the existed flag and the error number returned by ReadMacroFile with that
// row. The rebuild tests write a store filled by ResetAll and then look at which files are on disk
// and what they hold. Files are reached both by full path and by bare name, which works because
// the fixture's folder is the working folder.
struct Found {
    const char* name;
    std::function<void(const TempWorkDir&)> prepare;
    MacroFileState state;
    bool existed;
    int error;  // 0: read, damaged or not
};

// GoogleTest finds this by argument-dependent lookup; without it a failing row would be printed as
// the raw bytes of the struct.
void PrintTo(const Found& row, std::ostream* out) {
    *out << row.name;
}

void Put(const TempWorkDir& folder, const std::string& bytes) {
    WriteFileBytes(folder.File(kMacroFileName), bytes);
}

class ReadingTheLibrary : public ::testing::TestWithParam<Found> {
  protected:
    TempWorkDir folder;
};

TEST_P(ReadingTheLibrary, TellsValidDamagedOrUnreadable) {
    const Found& row = GetParam();
    row.prepare(folder);
    MacroStore store;
    const MacroFileRead found = ReadMacroFile(kMacroFileName, store);
    EXPECT_EQ(found.state, row.state);
    EXPECT_EQ(found.existed, row.existed);
    // The state alone does not tell a damaged file from an unreadable one: a directory and a fifo
    // come back as Damaged too, and differ by their non-zero error.
    EXPECT_EQ(found.failure.error, row.error) << found.failure.error;
    if (row.state == MacroFileState::Valid) {
        EXPECT_TRUE(store.FileBytes() == MyLibrary());
    }
}

INSTANTIATE_TEST_SUITE_P(
    WhatStandsThere, ReadingTheLibrary,
    ::testing::Values(
        Found{"missing", [](const TempWorkDir&) {}, MacroFileState::Damaged, false, 0},
        Found{"link to nothing",
              [](const TempWorkDir& f) {
                  // A failed ASSERT leaves just this lambda, so the test body would still go on to
                  // the read.
                  ASSERT_EQ(::symlink("gone", f.File(kMacroFileName).c_str()), 0);
              },
              MacroFileState::Damaged, false, 0},
        Found{"empty", [](const TempWorkDir& f) { Put(f, ""); }, MacroFileState::Damaged, true, 0},
        Found{"99 records and a part",
              [](const TempWorkDir& f) { Put(f, MyLibrary().substr(0, kMacroFileSize - 1)); },
              MacroFileState::Damaged, true, 0},
        Found{"100 records and a part", [](const TempWorkDir& f) { Put(f, MyLibrary() + "tail"); },
              MacroFileState::Valid, true, 0},
        Found{"directory",
              [](const TempWorkDir& f) { ASSERT_TRUE(QDir(f.Path()).mkdir(kMacroFileName)); },
              MacroFileState::Damaged, true, EISDIR},
        Found{"fifo",
              [](const TempWorkDir& f) {
                  // A plain blocking open of a fifo for reading waits for a writer, and none comes
                  // here, so the read has to return EINVAL without waiting.
                  ASSERT_EQ(::mkfifo(f.File(kMacroFileName).c_str(), 0666), 0);
              },
              MacroFileState::Damaged, true, EINVAL}),
    [](const ::testing::TestParamInfo<Found>& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            // Test names may hold letters, digits and underscores, so "link to nothing" becomes
            // "link_to_nothing".
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

class RebuildingTheLibrary : public ::testing::Test {
  protected:
    TempWorkDir folder;
    MacroStore rebuilt;
    void SetUp() override { rebuilt.ResetAll(); }
};

TEST_F(RebuildingTheLibrary, DamagedFileReplacesTheOlderCopyByteForByte) {
    const std::string damaged = MyLibrary().substr(0, 5000) + std::string(3, '\xFF');
    WriteFileBytes(kMacroFileName, damaged);
    WriteFileBytes(kDamagedMacroFileName, "an older copy");

    const FileError failure =
        RebuildMacroFile(kMacroFileName, kDamagedMacroFileName, true, rebuilt);
    EXPECT_FALSE(failure.Failed()) << failure.error;
    EXPECT_TRUE(ReadFileBytes(kDamagedMacroFileName) == damaged);
    EXPECT_TRUE(ReadFileBytes(kMacroFileName) == rebuilt.FileBytes());
    // The exact listing, hidden files included, also proves that no temporary file stays behind.
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{kMacroFileName, kDamagedMacroFileName}));
}

TEST_F(RebuildingTheLibrary, MissingFileLeavesAnOlderCopyAlone) {
    WriteFileBytes(kDamagedMacroFileName, "an older copy");
    const Snapshot before = Snapshot::Of(kDamagedMacroFileName);

    EXPECT_FALSE(RebuildMacroFile(kMacroFileName, kDamagedMacroFileName, false, rebuilt).Failed());
    EXPECT_TRUE(Snapshot::Of(kDamagedMacroFileName) == before);
    EXPECT_TRUE(ReadFileBytes(kMacroFileName) == rebuilt.FileBytes());
}

TEST_F(RebuildingTheLibrary, CopyThatCannotBeMadeLeavesTheDamagedFileInPlace) {
    WriteFileBytes(kMacroFileName, "damaged");
    // A directory under the copy's name makes keeping the damaged file fail.
    ASSERT_TRUE(QDir(folder.Path()).mkpath(QStringLiteral("CmdConfig.damaged/inside")));
    const Snapshot before = Snapshot::Of(kMacroFileName);

    const FileError failure =
        RebuildMacroFile(kMacroFileName, kDamagedMacroFileName, true, rebuilt);
    EXPECT_EQ(failure.error, EISDIR);
    EXPECT_EQ(failure.path, kDamagedMacroFileName);
    EXPECT_EQ(failure.action, FileAction::Write);
    // The copy has to succeed before the library is written, or the user's damaged data would be
    // lost.
    EXPECT_TRUE(Snapshot::Of(kMacroFileName) == before);
}

}  // namespace
