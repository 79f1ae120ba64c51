// Two programs in one working folder: each writes its files whole at its own saves, so
// what one saved the other replaces. The program started second is told so at its start;
// the first, and programs in other folders, are told nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <memory>
#include <optional>

#include "app/work_folder.h"
#include "macros/macro_store.h"
#include "support/window_fixture.h"

namespace {

// One program's start as main makes it: the folder claimed before the windows read
// anything, the message over the shown window.
struct Started {
    WorkFolderClaim claim = WorkFolderClaim::Take();
    std::unique_ptr<AppWindows> windows;
    explicit Started(const std::string& portListRoot)
        : windows(std::make_unique<AppWindows>(portListRoot)) {
        windows->Form1.show();
        TellOfSharedWorkFolder(windows->Form1, claim);
    }
};

bool ToldOfAnotherProgram(const QStringList& messages) {
    return messages.size() == 1 && messages.first().contains(QStringLiteral("другая копия"));
}

TEST(SharedWorkFolder, TheProgramStartedSecondIsToldAndTheFirstIsNot) {
    ProgramFolder folder;
    RecordingEnvironment env;
    const Started first(folder.File("sys"));
    EXPECT_TRUE(env.messages.isEmpty()) << env.messages.join("|").toStdString();

    const Started second(folder.File("sys"));
    EXPECT_TRUE(ToldOfAnotherProgram(env.messages)) << env.messages.join("|").toStdString();
}

TEST(SharedWorkFolder, TheFolderIsFreeAgainOnceItsProgramHasEnded) {
    ProgramFolder folder;
    RecordingEnvironment env;
    {
        Started first(folder.File("sys"));
        ASSERT_TRUE(first.windows->Form1.close());
    }
    const Started next(folder.File("sys"));
    EXPECT_TRUE(env.messages.isEmpty()) << env.messages.join("|").toStdString();
}

TEST(SharedWorkFolder, ProgramsInOtherFoldersAreNoConcernOfEachOther) {
    ProgramFolder folder;
    RecordingEnvironment env;
    const Started first(folder.File("sys"));
    // A folder below the first one's is a folder of its own.
    const QString below = folder.Path() + QStringLiteral("/below");
    ASSERT_TRUE(QDir().mkdir(below));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(folder.File(kMacroFileName)),
                            below + QStringLiteral("/") + QLatin1String(kMacroFileName)));
    ASSERT_TRUE(QDir::setCurrent(below));
    std::optional<Started> other(std::in_place, folder.File("sys"));
    EXPECT_TRUE(env.messages.isEmpty()) << env.messages.join("|").toStdString();
    other.reset();
    ASSERT_TRUE(QDir::setCurrent(folder.Path()));
}

}  // namespace
