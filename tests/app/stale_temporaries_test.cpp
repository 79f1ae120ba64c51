// Temporary files that a save killed mid-write left beside its file: removed at the next
// start once their process is gone, while those of a process that still runs (another
// instance saving in the same folder) and every other file stay.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QStringList>
#include <csignal>
#include <filesystem>

#include "app/app_windows.h"
#include "platform/whole_file.h"
#include "support/recording_environment.h"
#include "support/window_fixture.h"
#include "tx/history_file.h"

namespace {

// A child process that runs until the object goes.
class RunningProcess {
  public:
    RunningProcess() {
        pid = ::fork();
        if (pid == 0) {
            ::pause();
            ::_exit(0);
        }
    }
    ~RunningProcess() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    RunningProcess(const RunningProcess&) = delete;
    RunningProcess& operator=(const RunningProcess&) = delete;

    pid_t pid = -1;
};

// The number of a process that has ended and been reaped.
pid_t EndedProcess() {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(0);
    }
    ::waitpid(pid, nullptr, 0);
    return pid;
}

QStringList Entries(const TempWorkDir& folder, const QString& under = QString()) {
    return QDir(folder.Path() + "/" + under)
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

std::string Name(const char* file, pid_t pid, int attempt = 0) {
    return TemporaryFileName(file, pid, attempt);
}

class StaleTemporaries : public ::testing::Test {
  protected:
    TempWorkDir folder;
    RunningProcess running;
    const pid_t ended = EndedProcess();
};

TEST_F(StaleTemporaries, OnlyThoseOfEndedProcessesGo) {
    ASSERT_GT(running.pid, 0);
    const struct {
        const char* what;
        std::string name;
        bool removed;
    } rows[] = {
        {"of an ended process", Name("CmdConfig", ended), true},
        {"of a later attempt", Name("CmdConfig", ended, 17), true},
        {"of this process's number, an earlier process's", Name("CmdConfig", ::getpid()), true},
        {"of a process that runs", Name("CmdConfig", running.pid), false},
        {"the file itself", "CmdConfig", false},
        {"of another file", Name("OldCmd", ended), false},
        {"of a file whose name begins alike", Name("CmdConfigX", ended), false},
        {"with a number that is no number", "CmdConfig.12a.0.tmp", false},
        {"with a signed number", "CmdConfig.-5.0.tmp", false},
        {"with one number only", "CmdConfig." + std::to_string(ended) + ".tmp", false},
        {"with an empty attempt", "CmdConfig." + std::to_string(ended) + "..tmp", false},
        {"with another suffix", "CmdConfig." + std::to_string(ended) + ".0.txt", false},
        {"with more after the suffix", Name("CmdConfig", ended) + ".keep", false},
        {"with a number past any process", "CmdConfig.99999999999999999999.0.tmp", false},
    };
    QStringList expected;
    for (const auto& row : rows) {
        WriteFileBytes(folder.File(row.name), "partly written");
        if (!row.removed) {
            expected << QString::fromStdString(row.name);
        }
    }
    // A folder under such a name is nothing a save leaves.
    const std::string folderLikeOne = Name("CmdConfig", ended, 3);
    ASSERT_TRUE(std::filesystem::create_directory(folder.File(folderLikeOne)));
    expected << QString::fromStdString(folderLikeOne);
    expected.sort();

    RemoveStaleTemporaries("CmdConfig");

    const QStringList left = Entries(folder);
    for (const auto& row : rows) {
        EXPECT_EQ(left.contains(QString::fromStdString(row.name)), !row.removed) << row.what;
    }
    EXPECT_EQ(left, expected);
}

TEST_F(StaleTemporaries, ThoseBesideTheFileALinkStandsForGo) {
    ASSERT_TRUE(std::filesystem::create_directory(folder.File("kept")));
    ASSERT_EQ(::symlink("kept/Cfg", folder.File("Cfg").c_str()), 0);
    WriteFileBytes(folder.File("kept/" + Name("Cfg", ended)), "partly written");
    WriteFileBytes(folder.File("kept/" + Name("Cfg", running.pid)), "being written");

    RemoveStaleTemporaries("Cfg");

    EXPECT_EQ(Entries(folder, "kept"),
              QStringList{QString::fromStdString(Name("Cfg", running.pid))});
}

TEST_F(StaleTemporaries, TheStartRemovesThoseOfEveryFileItWritesWhole) {
    PutMacroLibrary(folder);
    QStringList expected = Entries(folder);
    for (const char* file :
         {kMacroFileName, kHistoryFileName, kSettingsFileName, kCfgExtraFileName}) {
        WriteFileBytes(folder.File(Name(file, ended)), std::string(4096, 'x'));
    }
    const std::string saving = Name(kSettingsFileName, running.pid);
    WriteFileBytes(folder.File(saving), "being written");
    RecordingEnvironment env;

    AppWindows windows(folder.File("sys"));

    EXPECT_TRUE(env.messages.isEmpty()) << env.messages.join('\n').toStdString();
    // The start creates the history and the settings files; of the temporaries only the
    // one of the process that still runs is left.
    expected << kHistoryFileName << kSettingsFileName << QString::fromStdString(saving);
    expected.sort();
    EXPECT_EQ(Entries(folder), expected);
}

}  // namespace
