// The working folder: where the desktop start works, and entering it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>

#include "app/work_folder.h"
#include "support/temp_dir.h"

namespace {

struct FolderCase {
    const char* name;
    const char* xdgDataHome;
    const char* home;
    const char* folder;
};

class DesktopFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DesktopFolder, FollowsTheBaseDirectoryRules) {
    const FolderCase& row = GetParam();
    EXPECT_EQ(DesktopWorkFolder(QString::fromUtf8(row.xdgDataHome), QString::fromUtf8(row.home)),
              QString::fromUtf8(row.folder));
}

const FolderCase kFolders[] = {
    {"HomeOnly", "", "/home/ann", "/home/ann/.local/share/quillon"},
    {"XdgDataHome", "/data/ann", "/home/ann", "/data/ann/quillon"},
    {"XdgDataHomeWithSlash", "/data/ann/", "/home/ann", "/data/ann/quillon"},
    {"RelativeXdgDataHomeIgnored", "data", "/home/ann", "/home/ann/.local/share/quillon"},
    {"NeitherAbsolute", "", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Rules, DesktopFolder, ::testing::ValuesIn(kFolders),
                         [](const auto& info) { return std::string(info.param.name); });

class EnterFolder : public ::testing::Test {
  protected:
    TempWorkDir sandbox;  // restores the current folder afterwards
    QString Current() const { return QDir::currentPath(); }
};

TEST_F(EnterFolder, MakesAMissingFolderWithItsParentsForTheOwnerOnly) {
    const QString folder = sandbox.Path() + QStringLiteral("/share/deeper/quillon");
    EXPECT_EQ(EnterWorkFolder(folder, true), QString());
    EXPECT_EQ(Current(), folder);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(EnterFolder, AnExistingFolderIsKeptAsItIs) {
    const QString folder = sandbox.Path() + QStringLiteral("/kept");
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    WriteFileBytes(folder.toStdString() + "/Cfg", "settings");
    EXPECT_EQ(EnterWorkFolder(folder, true), QString());
    EXPECT_EQ(Current(), folder);
    EXPECT_EQ(ReadFileBytes("Cfg"), "settings");
    struct stat status {};
    ASSERT_EQ(::stat(".", &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0755u);
}

TEST_F(EnterFolder, RefusalsNameTheFolderAndTheReasonAndStayPut) {
    WriteFileBytes(sandbox.File("plain"), "x");
    const struct {
        QString folder;
        bool create;
        const char* reason;
    } refusals[] = {
        {sandbox.Path() + QStringLiteral("/missing"), false, "No such file or directory"},
        {sandbox.Path() + QStringLiteral("/plain"), true, "Not a directory"},
        {sandbox.Path() + QStringLiteral("/plain/below"), true, "Not a directory"},
        {QString(), true, "No such file or directory"},
    };
    const QString before = Current();
    for (const auto& refusal : refusals) {
        const QString error = EnterWorkFolder(refusal.folder, refusal.create);
        EXPECT_TRUE(error.contains(QString::fromUtf8(refusal.reason))) << error.toStdString();
        EXPECT_TRUE(refusal.folder.isEmpty() || error.contains(refusal.folder))
            << error.toStdString();
        EXPECT_EQ(Current(), before);
    }
    EXPECT_FALSE(QDir(sandbox.Path() + QStringLiteral("/missing")).exists());
}

TEST_F(EnterFolder, TheDataFolderIsMadeAndEnteredOrTheMissingVariablesAreNamed) {
    const QString home = sandbox.Path() + QStringLiteral("/ann");
    EXPECT_EQ(EnterDesktopWorkFolder(QString(), home), QString());
    EXPECT_EQ(Current(), home + QStringLiteral("/.local/share/quillon"));

    const QString before = Current();
    for (const QString& relative : {QString(), QStringLiteral("ann")}) {
        const QString error = EnterDesktopWorkFolder(relative, relative);
        EXPECT_TRUE(error.contains(QStringLiteral("XDG_DATA_HOME")) &&
                    error.contains(QStringLiteral("HOME is an absolute path")))
            << error.toStdString();
        EXPECT_EQ(Current(), before);
    }
}

}  // namespace
