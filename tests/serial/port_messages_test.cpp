// What the user is told about a failed open, and how the facts for it are gathered.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <cerrno>
#include <cstring>
#include <string>

#include "serial/open_failure.h"
#include "serial/port_messages.h"
#include "support/temp_dir.h"

namespace {

// Checks the texts shown for a failed open and the facts they are built from. The table rows pass
// a ready-made OpenFailure to OpenFailureReason, so the wording is tested without a device, and
// the tests after it cover the system's own error text and the messages around a reason. The
// fixture further down works from the other end: it gives a real file a group and a mode, and
// looks at which group DescribeOpenFailure names. The last test checks that facts which do not
// belong to a result stay empty.
struct ReasonRow {
    const char* name;
    friend void PrintTo(const ReasonRow& row, std::ostream* out) { *out << row.name; }
    // Filled in the order result, path, errno value, holders, access group, user name. A row
    // leaves {} for what its text does not use.
    OpenFailure failure;
    const char* expected;  // UTF-8
};

class OpenFailureReasonRows : public ::testing::TestWithParam<ReasonRow> {};

// The QString is turned into a std::string first, so the comparison is of UTF-8 bytes and not of
// pointers.
TEST_P(OpenFailureReasonRows, TellsWhy) {
    EXPECT_EQ(OpenFailureReason(GetParam().failure).toStdString(), GetParam().expected);
}

// Two rows guard edge cases. With an empty user name the command falls back to $USER, which the
// shell fills in. With the path "/tmp/%2" and a holder named "%1", filling the text by one arg()
// after another would replace the markers inside values already put in, so the values have to go
// in without being scanned again.
INSTANTIATE_TEST_SUITE_P(
    PortMessages, OpenFailureReasonRows,
    ::testing::Values(
        ReasonRow{"Missing",
                  {PortResult::NotFound, "/dev/ttyUSB0", ENOENT, {}, {}, {}},
                  "Устройства /dev/ttyUSB0 нет: проверьте, подключено ли оно и верно ли указано "
                  "имя порта."},
        ReasonRow{"NoTerminal",
                  {PortResult::NotTerminal, "/dev/null", ENOTTY, {}, {}, {}},
                  "/dev/null — не последовательный порт."},
        ReasonRow{"BusyWithoutKnownHolder",
                  {PortResult::Busy, "/dev/ttyS0", EWOULDBLOCK, {}, {}, {}},
                  "Порт /dev/ttyS0 занят другой программой."},
        ReasonRow{
            "BusyWithHolders",
            {PortResult::Busy, "/dev/ttyS0", EBUSY, {{77, "screen"}, {4242, "minicom"}}, {}, {}},
            "Порт /dev/ttyS0 занят другой программой: screen (PID 77), minicom (PID 4242)."},
        ReasonRow{"DeniedTellsTheGroupAndHowToJoinIt",
                  {PortResult::Denied, "/dev/ttyACM0", EACCES, {}, "dialout", "anna"},
                  "Нет доступа к /dev/ttyACM0. Порт открывают члены группы dialout: добавьте "
                  "себя в неё командой «sudo usermod -a -G dialout anna» и войдите в систему "
                  "заново."},
        ReasonRow{"DeniedForAnUnknownUser",
                  {PortResult::Denied, "/dev/ttyACM0", EACCES, {}, "uucp", ""},
                  "Нет доступа к /dev/ttyACM0. Порт открывают члены группы uucp: добавьте себя в "
                  "неё командой «sudo usermod -a -G uucp $USER» и войдите в систему заново."},
        ReasonRow{"RefusedSettings",
                  {PortResult::BadSettings, "/dev/ttyS0", EINVAL, {}, {}, {}},
                  "Порт не принимает эти настройки линии (скорость, биты данных, стоповые "
                  "биты, чётность, управление потоком)."},
        ReasonRow{"Gone",
                  {PortResult::Gone, "/dev/ttyUSB1", EIO, {}, {}, {}},
                  "Устройство /dev/ttyUSB1 не отвечает: оно отключено или пропало."},
        ReasonRow{"CyrillicPathAsTheFileSystemHasIt",
                  {PortResult::NotFound, "/tmp/порт", ENOENT, {}, {}, {}},
                  "Устройства /tmp/порт нет: проверьте, подключено ли оно и верно ли указано имя "
                  "порта."},
        ReasonRow{"PlaceholderLikeTextInThePathStaysAsItIs",
                  {PortResult::Busy, "/tmp/%2", EBUSY, {{5, "%1"}}, {}, {}},
                  "Порт /tmp/%2 занят другой программой: %1 (PID 5)."}),
    [](const ::testing::TestParamInfo<ReasonRow>& info) { return std::string(info.param.name); });

// The text of strerror depends on the locale, so the expected message is built from the same call
// instead of being written out.
TEST(PortMessages, AnyOtherFailureGivesTheSystemText) {
    const OpenFailure failure{PortResult::Failed, "/dev/ttyS0", ENOMEM, {}, {}, {}};
    EXPECT_EQ(OpenFailureReason(failure), QStringLiteral("Ошибка /dev/ttyS0: %1.")
                                              .arg(QString::fromLocal8Bit(std::strerror(ENOMEM))));
}

// The reason is taken from OpenFailureReason itself. This test therefore fixes only the first line
// and the line break, and a new wording of the reason needs a change in the table alone.
TEST(PortMessages, FailedConnectKeepsTheFixedTextAndAddsTheReasonBelow) {
    const OpenFailure failure{PortResult::NotFound, "/dev/ttyUSB0", ENOENT, {}, {}, {}};
    EXPECT_EQ(OpenFailedMessage(failure),
              QStringLiteral("Что-то не открывается порт.\n") + OpenFailureReason(failure));
}

TEST(PortMessages, AdapterAwayNamesThePathItHadAndThatItIsAwaitedUnderAnyNumber) {
    EXPECT_EQ(AdapterAwayReason("/dev/ttyUSB0"),
              QStringLiteral("Адаптер, открытый как /dev/ttyUSB0, не подключён: его ждут под "
                             "любым номером."));
}

// The group named for a refused device: its own group where that group may read and
// write it, else the usual group of serial ports.
class AccessGroupOfDevice : public ::testing::Test {
  protected:
    // Prepares a file whose group is known. Root may give a file to any group and takes tty;
    // another user may give their own file only to a group they belong to, so the effective group
    // is used. A skip or a failed assertion here keeps the test body from running.
    void SetUp() override {
        if (::geteuid() == 0) {
            const group* tty = ::getgrnam("tty");
            ASSERT_NE(tty, nullptr);
            ownGroup = tty->gr_gid;
        } else {
            ownGroup = ::getegid();
        }
        if (ownGroup == 0) {
            GTEST_SKIP() << "no group other than root to give the node";
        }
        // getgrgid returns storage that a later lookup may overwrite, so the name is copied into a
        // string.
        const group* entry = ::getgrgid(ownGroup);
        ASSERT_NE(entry, nullptr);
        ownGroupName = entry->gr_name;
        WriteFileBytes(node, "");
        // An owner of -1 leaves the owner as it is; only the group changes.
        ASSERT_EQ(::chown(node.c_str(), static_cast<uid_t>(-1), ownGroup), 0);
    }
    // Sets the mode with chmod, which the umask does not touch, then asks for the facts of a
    // refusal. No open is tried: the result and EACCES are handed in, so this works for root too.
    std::string GroupFor(mode_t mode) {
        EXPECT_EQ(::chmod(node.c_str(), mode), 0);
        return DescribeOpenFailure(PortResult::Denied, node, EACCES).accessGroup;
    }

    TempWorkDir folder;
    // Initialised from folder, so it has to stay below it.
    const std::string node = folder.File("ttyX");
    gid_t ownGroup = 0;
    std::string ownGroupName;
};

// The middle octal digit decides. In 0660 it is 6, read (4) plus write (2), and the file's own
// group is named. In 0620 it is 2, write alone, and in 0600 it is 0, so both fall back to
// kSerialPortGroup. A path that does not exist has no group to look at and falls back as well.
TEST_F(AccessGroupOfDevice, IsTheNodesGroupOnlyWhenItMayReadAndWrite) {
    EXPECT_EQ(GroupFor(0660), ownGroupName);
    EXPECT_EQ(GroupFor(0620), kSerialPortGroup);  // write alone, as terminals of users have
    EXPECT_EQ(GroupFor(0600), kSerialPortGroup);
    EXPECT_EQ(DescribeOpenFailure(PortResult::Denied, folder.File("absent"), EACCES).accessGroup,
              kSerialPortGroup);
}

// /dev/null exists, so what stays empty is decided by the result passed in and not by a missing
// node. NotFound gathers nothing beyond its three arguments; Denied adds the user name but no
// holders.
TEST(OpenFailureFacts, OnlyTheFactsOfTheResultAreGathered) {
    const OpenFailure missing = DescribeOpenFailure(PortResult::NotFound, "/dev/null", ENOENT);
    EXPECT_EQ(missing, (OpenFailure{PortResult::NotFound, "/dev/null", ENOENT, {}, {}, {}}));
    const OpenFailure denied = DescribeOpenFailure(PortResult::Denied, "/dev/null", EACCES);
    EXPECT_FALSE(denied.userName.empty());
    EXPECT_TRUE(denied.holders.empty());
}

}  // namespace
