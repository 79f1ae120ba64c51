// The history's file "OldCmd" as the program meets it: loaded at start-up, created when
// missing, written back at shut-down only if it still exists.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <memory>

#include "app/app_windows.h"
#include "support/recording_environment.h"
#include "support/temp_dir.h"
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
    TempWorkDir folder;
    RecordingEnvironment env;
    std::unique_ptr<AppWindows> windows;
    const std::string path = folder.File(kHistoryFileName);

    TForm1& Start() {
        windows = std::make_unique<AppWindows>();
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

TEST_F(HistoryFile, ShortFileIsReportedAndEndsTheStartUp) {
    WriteFileBytes(path, std::string(kHistoryFileSize - 1, '\0'));
    TForm1& form = Start();
    EXPECT_EQ(env.messages, QStringList{"Input/output error"});
    // The port list, the next step, was never filled.
    EXPECT_EQ(form.ComPort->count(), 0);
    EXPECT_EQ(ReadFileBytes(path).size(), kHistoryFileSize - 1);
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
    EXPECT_EQ(env.messages, QStringList{"Is a directory"});
}

}  // namespace
