// The working folder: where the desktop start works, and entering it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <string>

#include "app/work_folder.h"
#include "support/temp_dir.h"

namespace {

// The last field is the expected result, and an empty one means that no folder can be named.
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

// An absolute XDG_DATA_HOME wins; otherwise .local/share under the home folder is used. A slash
// already at the end is not doubled: "/data/ann/" gives "/data/ann/quillon".
const FolderCase kFolders[] = {
    {"HomeOnly", "", "/home/ann", "/home/ann/.local/share/quillon"},
    {"XdgDataHome", "/data/ann", "/home/ann", "/data/ann/quillon"},
    {"XdgDataHomeWithSlash", "/data/ann/", "/home/ann", "/data/ann/quillon"},
    {"RelativeXdgDataHomeIgnored", "data", "/home/ann", "/home/ann/.local/share/quillon"},
    {"NeitherAbsolute", "", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Rules, DesktopFolder, ::testing::ValuesIn(kFolders),
                         [](const auto& info) { return std::string(info.param.name); });

// The current folder belongs to the whole process, so a test that left it changed would alter
// where the relative paths of later tests lead.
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
    // The mask drops the file type bits. A folder made with mode 0777 under the common umask 022
    // would come out as 0755 and fail here.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(EnterFolder, AnExistingFolderIsKeptAsItIs) {
    const QString folder = sandbox.Path() + QStringLiteral("/kept");
    ASSERT_TRUE(QDir().mkdir(folder));
    // chmod is not subject to the umask, so the mode is exactly 0755. It differs from the 0700
    // given to new folders, so a mode reset on entry would show.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    WriteFileBytes(folder.toStdString() + "/Cfg", "settings");
    EXPECT_EQ(EnterWorkFolder(folder, true), QString());
    EXPECT_EQ(Current(), folder);
    // The relative name leads through the current folder, so this shows both that the folder was
    // entered and that its file was left alone.
    EXPECT_EQ(ReadFileBytes("Cfg"), "settings");
    struct stat status {};
    ASSERT_EQ(::stat(".", &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0755u);
}

TEST_F(EnterFolder, RefusalsNameTheFolderAndTheReasonAndStayPut) {
    // A regular file serves two rows: once as the folder asked for, once as the parent of one.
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
        // An empty path has no name to look for in the message, so only its reason is checked.
        EXPECT_TRUE(refusal.folder.isEmpty() || error.contains(refusal.folder))
            << error.toStdString();
        EXPECT_EQ(Current(), before);
    }
    // The first row asked for no creation, so the refusal must not have made the folder on the
    // way.
    EXPECT_FALSE(QDir(sandbox.Path() + QStringLiteral("/missing")).exists());
}

TEST(PathText, EveryPathComesBackByteForByte) {
    // Some literals are split because a hex escape takes every hex digit that follows: "\x80b"
    // would be read as one escape.
    const struct {
        const char* what;
        std::string bytes;
        bool utf8;
    } rows[] = {
        {"plain letters", "/srv/bench", true},
        {"Cyrillic in UTF-8", "/home/\xD0\xB0\xD0\xBD\xD1\x8F", true},
        {"a character outside the first plane", "/x/\xF0\x9F\x94\x8C", true},
        {"Windows-1251", "/mnt/\xEF\xE0\xEF\xEA\xE0", false},
        {"Latin-1", "/tmp/caf\xE9", false},
        {"a lone continuation byte",
         "/a\x80"
         "b",
         false},
        {"an overlong slash",
         "/a\xC0\xAF"
         "b",
         false},
        {"an encoded surrogate", "/a\xED\xA0\x80", false},
        {"a sequence cut short at the end", "/a\xE2\x82", false},
        {"past the last code point", "/a\xF4\x90\x80\x80", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const QString text = DecodePath(row.bytes);
        EXPECT_EQ(EncodePath(text).toStdString(), row.bytes);
        // Valid UTF-8 must decode to the ordinary text. For other bytes fromUtf8 puts in
        // replacement characters, which lose the original: the 0xE9 of "caf\xE9" could not be
        // restored. Those rows must therefore give a different text.
        EXPECT_EQ(text == QString::fromUtf8(row.bytes), row.utf8);
    }
}

TEST_F(EnterFolder, AFolderNamedInAnotherEncodingIsFound) {
    const std::string folder = sandbox.Path().toStdString() + "/\xEF\xE0\xEF\xEA\xE0";
    // Made from the raw bytes by the system call, so Qt's own encoding of file names has no part
    // in the name.
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    // Creation is off, so a wrongly encoded name fails instead of quietly making a second folder.
    EXPECT_EQ(EnterWorkFolder(DecodePath(folder), false), QString());
    struct stat here {};
    struct stat made {};
    ASSERT_EQ(::stat(".", &here), 0);
    ASSERT_EQ(::stat(folder.c_str(), &made), 0);
    // Equal inode numbers show it is the same folder without comparing names, whose decoding is
    // the very thing in question.
    EXPECT_EQ(here.st_ino, made.st_ino);
}

TEST_F(EnterFolder, TheDataFolderIsMadeAndEnteredOrTheMissingVariablesAreNamed) {
    const QString home = sandbox.Path() + QStringLiteral("/ann");
    // An empty XDG_DATA_HOME falls back to the home folder, which does not exist yet either, so
    // the whole chain of parents is made.
    EXPECT_EQ(EnterDesktopWorkFolder(QString(), home), QString());
    EXPECT_EQ(Current(), home + QStringLiteral("/.local/share/quillon"));

    const QString before = Current();
    // Both variables get the same value, first empty and then relative. Neither is an absolute
    // path, so there is nothing to fall back on and the current folder must stay.
    for (const QString& relative : {QString(), QStringLiteral("ann")}) {
        const QString error = EnterDesktopWorkFolder(relative, relative);
        EXPECT_TRUE(error.contains(QStringLiteral("XDG_DATA_HOME")) &&
                    error.contains(QStringLiteral("HOME is an absolute path")))
            << error.toStdString();
        EXPECT_EQ(Current(), before);
    }
}

}  // namespace
