// The library's file as the program meets it at start-up: created when missing, rebuilt
// when damaged with the damaged file kept as its copy, loaded silently when valid; and a
// file that cannot be read is reported, ends the start-up and is never written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QPushButton>

#include "macro_file_fixture.h"
#include "platform/edit_field.h"
#include "platform/static_text.h"
#include "platform/unique_fd.h"
#include "support/unprivileged_user.h"
#include "tx/history_file.h"

namespace {

MacroStore Rebuilt() {
    MacroStore store;
    store.ResetAll();
    return store;
}

// A rebuilt library: 100 valid records, list n named "List n", its texts empty (the
// bytes after a text's length may still hold what the damaged file had there).
void ExpectRebuilt(const std::string& file) {
    ASSERT_EQ(file.size(), kMacroFileSize);
    MacroStore store;
    ASSERT_EQ(store.Load(file), MacroFileState::Valid);
    for (int n = 1; n <= kMacroListCount; ++n) {
        EXPECT_EQ(store.List(n).ListName(), "List " + std::to_string(n));
        EXPECT_EQ(store.List(n).Command(1), "") << n;
    }
}

using LibraryStart = StartedLater;

TEST_F(LibraryStart, FirstStartInAnEmptyFolderCreatesTheLibraryAndShowsList1) {
    TForm1& form = Start();
    EXPECT_EQ(env.messages, QStringList{kDamagedLibraryMessage});
    const std::string file = ReadFileBytes(library);
    EXPECT_EQ(file.size(), 10258000u);
    EXPECT_TRUE(file == Rebuilt().FileBytes());
    EXPECT_FALSE(FileExists(damagedCopy));  // nothing was there to keep

    EXPECT_EQ(form.macroPanel.currentList, 1);
    EXPECT_EQ(form.STListName->text(), QStringLiteral("List 1"));
    EXPECT_EQ(form.ListNameEDT->text(), QStringLiteral("List 1"));
    ASSERT_EQ(form.CBLists->count(), 100);
    EXPECT_EQ(form.CBLists->currentText(), QStringLiteral("List 1"));
    EXPECT_EQ(form.CBLists->itemText(99), QStringLiteral("List 100"));
    for (int k = 1; k <= kMacroCount; ++k) {
        EXPECT_EQ(form.macroButtons[k]->text(), QString()) << k;
    }
    // The start-up went on: the history's file came next.
    EXPECT_TRUE(FileExists(folder.File(kHistoryFileName)));
    EXPECT_FALSE(form.macroPanel.macrosChanged);
}

TEST_F(LibraryStart, ValidLibraryWithTrailingBytesLoadsSilentlyAndSavesAs100Records) {
    WriteFileBytes(library, MyLibrary() + std::string(kMacroListSize + 17, '\x5A'));
    TForm1& form = Start();
    EXPECT_TRUE(env.messages.isEmpty());
    EXPECT_EQ(form.CBLists->currentText(), QStringLiteral("Mine 1"));
    EXPECT_EQ(form.CBLists->itemText(99), QStringLiteral("Mine 100"));
    EXPECT_EQ(form.macroButtons[1]->toolTip(), QStringLiteral("cmd of list 1"));

    ASSERT_TRUE(form.SaveAllLists());
    EXPECT_TRUE(ReadFileBytes(library) == MyLibrary());
    EXPECT_FALSE(FileExists(damagedCopy));
    EXPECT_EQ(Leftovers(), QStringList{});
}

TEST_F(LibraryStart, UnnamedList1IsShownByItsNumberAndTheFileIsLeftAsItWas) {
    WriteFileBytes(library, LibraryBytes([](int) { return std::string(); }));
    const Snapshot before = Snapshot::Of(library);
    TForm1& form = Start();
    EXPECT_TRUE(env.messages.isEmpty());
    EXPECT_EQ(form.STListName->text(), QStringLiteral("[1]"));
    EXPECT_EQ(form.macroPanel.store.List(1).ListName(), "[1]");
    EXPECT_FALSE(form.macroPanel.macrosChanged);
    EXPECT_TRUE(Snapshot::Of(library) == before);
}

// A library that is damaged, with a copy of an earlier damaged one beside it.
struct Damage {
    const char* name;
    std::function<std::string()> bytes;
};

void PrintTo(const Damage& row, std::ostream* out) {
    *out << row.name;
}

class DamagedLibrary : public StartedLater, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedLibrary, IsKeptAsItsCopyAndEveryListIsReset) {
    const std::string damaged = GetParam().bytes();
    WriteFileBytes(library, damaged);
    WriteFileBytes(damagedCopy, "an older damaged library");
    TForm1& form = Start();

    EXPECT_EQ(env.messages, QStringList{kDamagedLibraryMessage});
    EXPECT_TRUE(ReadFileBytes(damagedCopy) == damaged);
    ExpectRebuilt(ReadFileBytes(library));
    // Also the lists read without fault before the damage.
    EXPECT_EQ(form.macroPanel.store.List(1).ListName(), "List 1");
    EXPECT_EQ(form.macroPanel.store.List(2).Command(1), "");
    EXPECT_EQ(form.CBLists->currentText(), QStringLiteral("List 1"));
    EXPECT_FALSE(form.macroPanel.macrosChanged);
    EXPECT_EQ(Leftovers(), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedLibrary,
    ::testing::Values(Damage{"WrongMarkerInRecord3",
                             [] {
                                 std::string bytes = MyLibrary() + "after";
                                 bytes[2 * kMacroListSize + kMarkerOffset] = '\x38';
                                 return bytes;
                             }},
                      Damage{"NinetyNineRecordsAndAPart",
                             [] { return MyLibrary().substr(0, 99 * kMacroListSize + 500); }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// Something under the name that cannot be read as a library.
struct Unreadable {
    const char* name;
    std::function<void(const TempWorkDir&)> prepare;
    QString message;
    bool asNobody = false;
};

void PrintTo(const Unreadable& row, std::ostream* out) {
    *out << row.name;
}

const QString kRead = QStringLiteral("\nЧтение файла \"CmdConfig\"");

class UnreadableLibrary : public StartedLater, public ::testing::WithParamInterface<Unreadable> {};

TEST_P(UnreadableLibrary, IsReportedEndsTheStartUpAndIsNeverWritten) {
    const Unreadable& row = GetParam();
    row.prepare(folder);
    const Snapshot before = Snapshot::Of(library);
    if (row.asNobody) {
        // Nobody may enter the folder, as its owner can; only the file refuses.
        ASSERT_EQ(::chmod(folder.Path().toLocal8Bit().constData(), 0755), 0);
        UnprivilegedUser nobody;
        ASSERT_EQ(nobody.Problem(), "");
        if (UniqueFd(::open(library.c_str(), O_RDONLY)).IsOpen()) {
            GTEST_SKIP() << "this user cannot be kept from reading a file of mode 000";
        }
        Start();
    } else {
        Start();
    }
    TForm1& form = windows->Form1;
    EXPECT_EQ(env.messages, QStringList{row.message});
    // The start-up ended there: list 1 was not shown, the history never loaded.
    EXPECT_EQ(form.CBLists->count(), 0);
    EXPECT_FALSE(FileExists(folder.File(kHistoryFileName)));

    // An edit of the user's is offered for saving at close, and "Да" is refused.
    form.macroPanel.store.List(2).SetCommand(5, "typed");
    form.macroPanel.macrosChanged = true;
    EXPECT_FALSE(form.SaveAllLists());
    ASSERT_EQ(env.messages.size(), 2);
    EXPECT_TRUE(env.messages[1].contains(QStringLiteral("не сохранены")))
        << env.messages[1].toStdString();
    AnswerSavePromptWith(YesButton);
    EXPECT_FALSE(form.close());
    EXPECT_EQ(env.messages.size(), 3);
    AnswerSavePromptWith(NoButton);
    EXPECT_TRUE(form.close());

    EXPECT_TRUE(Snapshot::Of(library) == before);
    EXPECT_FALSE(FileExists(damagedCopy));
    EXPECT_EQ(Leftovers(), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnreadableLibrary,
    ::testing::Values(
        Unreadable{"Unreadable",
                   [](const TempWorkDir& f) {
                       WriteFileBytes(f.File(kMacroFileName), MyLibrary());
                       ASSERT_EQ(::chmod(f.File(kMacroFileName).c_str(), 0), 0);
                   },
                   "Permission denied" + kRead, true},
        Unreadable{"Directory",
                   [](const TempWorkDir& f) { ASSERT_TRUE(QDir(f.Path()).mkdir(kMacroFileName)); },
                   "Is a directory" + kRead + ": это не обычный файл, а папка"},
        Unreadable{"Fifo",
                   [](const TempWorkDir& f) {
                       ASSERT_EQ(::mkfifo(f.File(kMacroFileName).c_str(), 0666), 0);
                   },
                   "Invalid argument" + kRead + ": это не обычный файл, а именованный канал"}),
    [](const ::testing::TestParamInfo<Unreadable>& info) { return std::string(info.param.name); });

}  // namespace
