// The history's file "OldCmd" as the program meets it: loaded at start-up, created when
// missing, written back at shut-down only if it was loaded and still exists; whatever
// stands under the name, nothing hangs and nothing that was not loaded is overwritten.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <functional>
#include <memory>

#include "app/app_windows.h"
#include "platform/unique_fd.h"
#include "support/file_snapshot.h"
#include "support/recording_environment.h"
#include "support/temp_dir.h"
#include "support/unprivileged_user.h"
#include "support/window_fixture.h"
#include "tx/history.h"
#include "tx/history_file.h"
#include "tx/send_state.h"

namespace {

History Recorded(std::initializer_list<const char*> commands) {
    History history;
    for (const char* c : commands) {
        history.Record(c);
    }
    return history;
}

// The program started only once the test has prepared the working folder.
class HistoryFile : public ::testing::Test {
  protected:
    ProgramFolder folder;
    RecordingEnvironment env;
    std::unique_ptr<AppWindows> windows;
    const std::string path = folder.File(kHistoryFileName);

    TForm1& Start() {
        windows = std::make_unique<AppWindows>(folder.File("sys"));
        return windows->Form1;
    }

    QStringList Listed() const {
        QStringList items;
        for (int i = 0; i < windows->Form1.FastOldCmd->count(); ++i) {
            items << windows->Form1.FastOldCmd->item(i)->text();
        }
        return items;
    }
};

TEST_F(HistoryFile, MissingFileIsCreatedEmpty) {
    TForm1& form = Start();
    EXPECT_EQ(ReadFileBytes(path), std::string(kHistoryFileSize, '\0'));
    EXPECT_EQ(form.FastOldCmd->count(), 0);
    EXPECT_TRUE(env.messages.isEmpty());
}

TEST_F(HistoryFile, StoredCommandsAreListedAndALongerFileIsCutAtShutDown) {
    WriteFileBytes(path, EncodeHistory(Recorded({"first", "\xCF\xF0\xE8\xE2\xE5\xF2"})) +
                             std::string(300, 'x'));
    TForm1& form = Start();
    EXPECT_EQ(Listed(), (QStringList{QStringLiteral("Привет"), QStringLiteral("first")}));
    form.tx->history.Record("third");
    EXPECT_TRUE(form.close());
    EXPECT_EQ(ReadFileBytes(path),
              EncodeHistory(Recorded({"first", "\xCF\xF0\xE8\xE2\xE5\xF2", "third"})));
}

TEST_F(HistoryFile, FailedLoadEndsTheStartUp) {
    WriteFileBytes(path, std::string(kHistoryFileSize - 1, '\0'));
    TForm1& form = Start();
    EXPECT_EQ(env.messages.size(), 1);
    // The port list, the next step, was never filled.
    EXPECT_EQ(form.ComPort->count(), 0);
}

TEST_F(HistoryFile, FileDeletedWhileRunningIsNotRecreated) {
    TForm1& form = Start();
    ASSERT_TRUE(QFile::remove(QString::fromStdString(path)));
    form.tx->history.Record("lost");
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(FileExists(path));
}

TEST_F(HistoryFile, WriteFailureAtShutDownKeepsTheWindowOpen) {
    TForm1& form = Start();
    // Something the new file cannot replace now stands in its place.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(path)));
    ASSERT_TRUE(QDir(folder.Path()).mkpath(QStringLiteral("OldCmd/inside")));
    form.tx->history.Record("A");
    EXPECT_FALSE(form.close());
    EXPECT_EQ(env.messages,
              QStringList{"Is a directory\nЗапись файла \"OldCmd\": это не обычный файл, а папка"});
}

// A history the user made read-only is not replaced behind the permission's back, though
// its folder would allow it: the first close is refused with the system's text.
TEST_F(HistoryFile, ReadOnlyFileAtShutDownIsReportedAndKept) {
    const std::string stored = EncodeHistory(Recorded({"stored"}));
    WriteFileBytes(path, stored);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(folder.Path().toLocal8Bit().constData(), 0777), 0);
    const Snapshot before = Snapshot::Of(path);
    bool closed = true;
    {
        const UnprivilegedUser nobody;
        ASSERT_EQ(nobody.Problem(), "");
        TForm1& form = Start();
        form.tx->history.Record("new");
        closed = form.close();
    }
    ASSERT_EQ(::chmod(folder.Path().toLocal8Bit().constData(), 0755), 0);

    EXPECT_FALSE(closed);
    EXPECT_EQ(env.messages, QStringList{"Permission denied\nЗапись файла \"OldCmd\""});
    EXPECT_TRUE(Snapshot::Of(path) == before);
}

const History kStored = Recorded({"stored", "commands"});

// Something under the name "OldCmd" at start-up.
struct Kind {
    const char* name;
    std::function<void(const TempWorkDir&)> prepare;
    QString message;        // the one message of the start-up
    bool asNobody = false;  // started with the file system's checks of an ordinary user
};

void PrintTo(const Kind& kind, std::ostream* out) {
    *out << kind.name;
}

std::string LinkTarget(const TempWorkDir& folder) {
    return folder.File("elsewhere/history");
}

void LinkToElsewhere(const TempWorkDir& folder) {
    ASSERT_TRUE(QDir(folder.Path()).mkdir(QStringLiteral("elsewhere")));
    ASSERT_EQ(::symlink("elsewhere/history", folder.File("OldCmd").c_str()), 0);
}

// A character device that reads as endless zero bytes: a valid history, to a reader
// that does not look at what it opens. Made in the folder where that is allowed, so
// that a fault can only ever touch the test's own node.
void ZeroDevice(const TempWorkDir& folder) {
    if (::mknod(folder.File("OldCmd").c_str(), S_IFCHR | 0666, makedev(1, 5)) != 0) {
        ASSERT_EQ(::symlink("/dev/zero", folder.File("OldCmd").c_str()), 0);
    }
}

const QString kRead = QStringLiteral("\nЧтение файла \"OldCmd\"");

class HistoryFileKinds : public HistoryFile, public ::testing::WithParamInterface<Kind> {};

TEST_P(HistoryFileKinds, FailedLoadIsReportedAndTheFileIsNeverWritten) {
    const Kind& kind = GetParam();
    kind.prepare(folder);
    const Snapshot before = Snapshot::Of(path);
    if (kind.asNobody) {
        // Nobody may enter the folder, as its owner can; only the file refuses.
        ASSERT_EQ(::chmod(folder.Path().toLocal8Bit().constData(), 0755), 0);
        const UnprivilegedUser nobody;
        if (UniqueFd(::open(path.c_str(), O_RDONLY)).IsOpen()) {
            GTEST_SKIP() << "this user cannot be kept from reading a file of mode 000";
        }
        Start();
    } else {
        Start();
    }
    EXPECT_EQ(env.messages, QStringList{kind.message});
    EXPECT_EQ(windows->Form1.FastOldCmd->count(), 0);

    windows->Form1.tx->history.Record("new");
    EXPECT_TRUE(windows->Form1.close());  // nothing to write, nothing to fail
    EXPECT_EQ(env.messages.size(), 1);
    EXPECT_TRUE(Snapshot::Of(path) == before);
    EXPECT_EQ(QDir(folder.Path()).entryList({"*.tmp"}, QDir::AllEntries | QDir::Hidden),
              QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    NotLoaded, HistoryFileKinds,
    ::testing::Values(
        Kind{"short",
             [](const TempWorkDir& f) {
                 WriteFileBytes(f.File("OldCmd"), EncodeHistory(kStored).substr(0, 300));
             },
             "Input/output error" + kRead + ": файл слишком короткий, 300 байт вместо 12800"},
        Kind{"empty", [](const TempWorkDir& f) { WriteFileBytes(f.File("OldCmd"), ""); },
             "Input/output error" + kRead + ": файл слишком короткий, 0 байт вместо 12800"},
        Kind{"unreadable",
             [](const TempWorkDir& f) {
                 WriteFileBytes(f.File("OldCmd"), EncodeHistory(kStored));
                 ASSERT_EQ(::chmod(f.File("OldCmd").c_str(), 0), 0);
             },
             "Permission denied" + kRead, true},
        Kind{"fifo",
             [](const TempWorkDir& f) { ASSERT_EQ(::mkfifo(f.File("OldCmd").c_str(), 0666), 0); },
             "Invalid argument" + kRead + ": это не обычный файл, а именованный канал"},
        Kind{"directory", [](const TempWorkDir& f) { ASSERT_TRUE(QDir(f.Path()).mkdir("OldCmd")); },
             "Is a directory" + kRead + ": это не обычный файл, а папка"},
        Kind{"device", ZeroDevice,
             "Invalid argument" + kRead + ": это не обычный файл, а устройство"}),
    [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

TEST_F(HistoryFile, ThroughALinkTheTargetIsReadAndReplacedAndTheLinkStays) {
    LinkToElsewhere(folder);
    WriteFileBytes(LinkTarget(folder), EncodeHistory(kStored));
    TForm1& form = Start();
    EXPECT_TRUE(env.messages.isEmpty());
    EXPECT_EQ(Listed(), (QStringList{"commands", "stored"}));
    form.tx->history.Record("new");
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(QFileInfo(QString::fromStdString(path)).isSymLink());
    EXPECT_EQ(ReadFileBytes(LinkTarget(folder)),
              EncodeHistory(Recorded({"stored", "commands", "new"})));
    // The temporary file was made beside the target, and is gone.
    EXPECT_EQ(QDir(folder.Path() + "/elsewhere").entryList(QDir::Files | QDir::Hidden),
              QStringList{"history"});
}

TEST_F(HistoryFile, ALinkToNothingHasItsTargetCreated) {
    LinkToElsewhere(folder);
    TForm1& form = Start();
    EXPECT_TRUE(env.messages.isEmpty());
    EXPECT_TRUE(QFileInfo(QString::fromStdString(path)).isSymLink());
    EXPECT_EQ(ReadFileBytes(LinkTarget(folder)), std::string(kHistoryFileSize, '\0'));
    form.tx->history.Record("new");
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(QFileInfo(QString::fromStdString(path)).isSymLink());
    EXPECT_EQ(ReadFileBytes(LinkTarget(folder)), EncodeHistory(Recorded({"new"})));
}

}  // namespace
