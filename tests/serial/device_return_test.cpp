// A device that comes back is reopened when its node or link appears, not at the
// once-a-second check: the folders where it would show up are watched while the reopen
// fails.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/widget_helpers.h"
#include "serial/device_return_watch.h"
#include "serial/serial_link.h"
#include "support/device_fixture.h"
#include "support/pseudo_terminal.h"
#include "support/temp_dir.h"
#include "support/unprivileged_user.h"

namespace {

constexpr int kDeadlineMs = 10000;
const QColor kYellow(255, 255, 0);
const QColor kGreen(0, 255, 0);

void MakeFile(const std::string& path) {
    WriteFileBytes(path, "");
}

// ----- Where the watch looks

struct PointCase {
    const char* name;
    std::vector<std::string> folders;  // made in the temporary folder first
    std::string path;                  // of the device, in the temporary folder
    WatchPoint point;                  // relative to the temporary folder
};
void PrintTo(const PointCase& row, std::ostream* out) {
    *out << row.name;
}

class WatchPoints : public ::testing::TestWithParam<PointCase> {};

TEST_P(WatchPoints, TheNearestFolderThatExists) {
    TempWorkDir dir;
    const std::string root = dir.Path().toStdString();
    for (const std::string& folder : GetParam().folders) {
        ASSERT_EQ(::mkdir((root + "/" + folder).c_str(), 0700), 0);
    }
    const WatchPoint& expected = GetParam().point;
    const WatchPoint point = WatchPointFor(root + "/" + GetParam().path);
    EXPECT_EQ(point.folder, expected.folder.empty() ? root : root + "/" + expected.folder);
    EXPECT_EQ(point.name, expected.name);
}

INSTANTIATE_TEST_SUITE_P(
    , WatchPoints,
    ::testing::Values(
        PointCase{"NameInAFolderThatExists", {"dev"}, "dev/ttyUSB0", {"dev", "ttyUSB0"}},
        PointCase{"FolderMissing", {"serial"}, "serial/by-id/usb-x", {"serial", "by-id"}},
        PointCase{"TwoFoldersMissing", {}, "serial/by-id/usb-x", {"", "serial"}},
        PointCase{"DotsOfThePathResolved", {"dev"}, "dev/./ttyS0", {"dev", "ttyS0"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ----- The watch itself

class ReturnWatch : public ::testing::Test {
  protected:
    TempWorkDir dir;
    std::string root = dir.Path().toStdString();
    int reports = 0;
    DeviceReturnWatch watch{nullptr, [this] { ++reports; }};

    // Waits until a watch of any name in the folder has reported a change made after
    // this call's start and the event loop has then run one more turn: by then the
    // watch under test has read the same change and run what it queued of it.
    template <typename Change>
    void ChangeAndSettle(Change change) {
        int witnessed = 0;
        bool settled = false;
        DeviceReturnWatch witness(nullptr, [&] {
            ++witnessed;
            QTimer::singleShot(0, [&] { settled = true; });
        });
        witness.Watch({}, {root});
        change();
        ASSERT_TRUE(QTest::qWaitFor([&] { return settled; }, kDeadlineMs));
    }
};

TEST_F(ReturnWatch, ReportsTheNameAppearingAndNoOther) {
    watch.Watch({root + "/ttyFAKE0"});
    ASSERT_EQ(watch.Watched().size(), 1u);
    ChangeAndSettle([&] { MakeFile(root + "/other"); });
    EXPECT_EQ(reports, 0);
    ChangeAndSettle([&] { ASSERT_EQ(::symlink("/dev/null", (root + "/ttyFAKE0").c_str()), 0); });
    EXPECT_EQ(reports, 1);
}

TEST_F(ReturnWatch, ReportsALinkRenamedOverTheOldOne) {
    ASSERT_EQ(::symlink("/nowhere", (root + "/ttyFAKE0").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/null", (root + "/ttyFAKE0.new").c_str()), 0);
    watch.Watch({root + "/ttyFAKE0"});
    ChangeAndSettle([&] {
        ASSERT_EQ(::rename((root + "/ttyFAKE0.new").c_str(), (root + "/ttyFAKE0").c_str()), 0);
    });
    EXPECT_EQ(reports, 1);
}

TEST_F(ReturnWatch, AFolderMadeOnTheWayIsWatchedInTurn) {
    const std::string folder = root + "/by-id";
    watch.Watch({folder + "/usb-adapter"});
    ASSERT_EQ(watch.Watched(), (std::vector<WatchPoint>{{root, "by-id"}}));
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return watch.Watched() == std::vector<WatchPoint>{{folder, "usb-adapter"}};
        },
        kDeadlineMs));
    const int before = reports;
    MakeFile(folder + "/usb-adapter");
    EXPECT_TRUE(QTest::qWaitFor([&] { return reports > before; }, kDeadlineMs));
}

TEST_F(ReturnWatch, StoppedItReportsNothing) {
    watch.Watch({root + "/ttyFAKE0"});
    watch.Stop();
    EXPECT_TRUE(watch.Watched().empty());
    ChangeAndSettle([&] { MakeFile(root + "/ttyFAKE0"); });
    EXPECT_EQ(reports, 0);
}

// Paths no device can come back at, or whose folders the watch cannot read: the watch
// sets up what the kernel lets it, reports nothing of its own and does not fail.
struct HostilePath {
    const char* name;
    std::function<std::string(const std::string& root)> make;  // returns the device's path
    std::vector<WatchPoint> watched;                           // relative to the root
    bool asNobody = false;  // watched by a user who may search the root and nothing more
};
void PrintTo(const HostilePath& row, std::ostream* out) {
    *out << row.name;
}

class HostilePaths : public ReturnWatch, public ::testing::WithParamInterface<HostilePath> {};

TEST_P(HostilePaths, WatchWhatTheKernelAllows) {
    const std::string path = GetParam().make(root);
    if (GetParam().asNobody) {
        ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
        UnprivilegedUser nobody;
        ASSERT_TRUE(nobody.Problem().empty()) << nobody.Problem();
        watch.Watch({path});
    } else {
        watch.Watch({path});
    }
    std::vector<WatchPoint> expected;
    for (WatchPoint point : GetParam().watched) {
        point.folder = point.folder.empty() ? root : root + "/" + point.folder;
        expected.push_back(point);
    }
    EXPECT_EQ(watch.Watched(), expected);
    ChangeAndSettle([&] { MakeFile(root + "/unrelated"); });
    EXPECT_EQ(reports, 0);
    watch.Stop();
    EXPECT_TRUE(watch.Watched().empty());
}

INSTANTIATE_TEST_SUITE_P(
    , HostilePaths,
    ::testing::Values(HostilePath{"FolderMissing",
                                  [](const std::string& root) {
                                      return root + "/gone/deeper/ttyUSB0";
                                  },
                                  {{"", "gone"}}},
                      HostilePath{"FolderTheUserCannotRead",
                                  [](const std::string& root) {
                                      const std::string folder = root + "/closed";
                                      EXPECT_EQ(::mkdir(folder.c_str(), 0700), 0);
                                      return folder + "/ttyUSB0";
                                  },
                                  {},
                                  true},
                      HostilePath{"LongerThanAPath",
                                  [](const std::string& root) {
                                      std::string path = root;
                                      while (path.size() <= PATH_MAX) {
                                          path += "/" + std::string(200, 'd');
                                      }
                                      return path + "/ttyUSB0";
                                  },
                                  {{"", std::string(200, 'd')}}},
                      HostilePath{"NameLongerThanAName",
                                  [](const std::string& root) {
                                      return root + "/" + std::string(NAME_MAX + 10, 'n');
                                  },
                                  {{"", std::string(NAME_MAX + 10, 'n')}}},
                      HostilePath{"SymlinkLoopOnTheWay",
                                  [](const std::string& root) {
                                      EXPECT_EQ(::symlink("loop", (root + "/loop").c_str()), 0);
                                      return root + "/loop/ttyUSB0";
                                  },
                                  {{"", "loop"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The kernel's watches of the process: one "inotify wd:" line each in the fdinfo of its
// inotify descriptors.
int InotifyWatches() {
    int count = 0;
    DIR* dir = ::opendir("/proc/self/fdinfo");
    if (dir == nullptr) {
        return -1;
    }
    while (const dirent* entry = ::readdir(dir)) {
        std::ifstream info(std::string("/proc/self/fdinfo/") + entry->d_name);
        for (std::string line; std::getline(info, line);) {
            count += line.starts_with("inotify wd:") ? 1 : 0;
        }
    }
    ::closedir(dir);
    return count;
}

int OpenDescriptors() {
    int count = 0;
    DIR* dir = ::opendir("/proc/self/fd");
    if (dir == nullptr) {
        return -1;
    }
    while (::readdir(dir) != nullptr) {
        ++count;
    }
    ::closedir(dir);
    return count;
}

TEST_F(ReturnWatch, WatchesMovingBetweenFoldersLeaveNoKernelWatchBehind) {
    const std::vector<std::string> folders = {root + "/a", root + "/b", root + "/a/c"};
    for (const std::string& folder : folders) {
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    }
    watch.Watch({folders[0] + "/tty"});
    const int descriptors = OpenDescriptors();
    const int before = InotifyWatches();
    for (int round = 0; round < 300; ++round) {
        const std::string& folder = folders[static_cast<size_t>(round) % folders.size()];
        watch.Watch({folder + "/tty", root + "/missing/tty"}, {folder});
        ASSERT_EQ(InotifyWatches(), before + 1) << "round " << round;
        // The folder removed and made again under the watch: it follows it up and back.
        if (round % 10 == 9 && folder != folders[0]) {
            ASSERT_EQ(::rmdir(folders[2].c_str()), 0);
            ASSERT_EQ(::mkdir(folders[2].c_str(), 0700), 0);
            ChangeAndSettle([&] { MakeFile(root + "/x" + std::to_string(round)); });
        }
    }
    watch.Watch({folders[0] + "/tty"});
    EXPECT_EQ(InotifyWatches(), before);
    EXPECT_EQ(OpenDescriptors(), descriptors);
    watch.Stop();
    EXPECT_EQ(InotifyWatches(), before - 1);
}

// ----- The program's reopen

// How the device comes back behind the link the port bar names.
struct ReturnCase {
    const char* name;
    bool renamedOver;  // a new link renamed over the old one; otherwise removed and made anew
};
void PrintTo(const ReturnCase& row, std::ostream* out) {
    *out << row.name;
}

class DeviceReturn : public ProgramWithDevice, public ::testing::WithParamInterface<ReturnCase> {
  protected:
    void SetUp() override {
        form.AutoConnect->setChecked(true);
        Connect();
        // The check ticks so seldom that only the device's return can reopen the port.
        form.CheckConnect->start(24 * 3600 * 1000);
    }
};

TEST_P(DeviceReturn, ReopensWithoutTheCheckAndStillSettles) {
    device.Unplug();
    // The hang-up closes the port and the reopen fails: the link is reopening.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !form.PortOpen() && Background(form.ComPort) == kYellow; }, kDeadlineMs));
    PseudoTerminal other;
    if (GetParam().renamedOver) {
        device.PlugBack();
    } else {
        ASSERT_EQ(::unlink(device.Path().c_str()), 0);
        ASSERT_EQ(::symlink(other.SlavePath().c_str(), device.Path().c_str()), 0);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.PortOpen(); }, kDeadlineMs));
    EXPECT_EQ(Background(form.ComPort), kGreen);
    EXPECT_TRUE(form.link->SettleTimer()->isActive());  // the send on connect waits for it
    EXPECT_TRUE(program.env.messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(, DeviceReturn,
                         ::testing::Values(ReturnCase{"ANewLinkRenamedOverTheOld", true},
                                           ReturnCase{"TheLinkRemovedAndMadeAgain", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Many unplugs and returns: each reopen ends its watch, and neither a descriptor nor a
// kernel watch stays behind from any of them.
class ManyReturns : public ProgramWithDevice {
  protected:
    void SetUp() override {
        form.AutoConnect->setChecked(true);
        Connect();
        form.CheckConnect->start(24 * 3600 * 1000);
    }
    void UnplugAndReturn() {
        device.Unplug();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !form.PortOpen() && Background(form.ComPort) == kYellow; }, kDeadlineMs));
        device.PlugBack();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.PortOpen(); }, kDeadlineMs));
    }
};

TEST_F(ManyReturns, LeaveNoDescriptorNorWatchBehind) {
    UnplugAndReturn();  // the first one opens the watch's own descriptor
    const int descriptors = OpenDescriptors();
    const int watches = InotifyWatches();
    for (int cycle = 0; cycle < 25; ++cycle) {
        ASSERT_NO_FATAL_FAILURE(UnplugAndReturn()) << "cycle " << cycle;
    }
    EXPECT_EQ(OpenDescriptors(), descriptors);
    EXPECT_EQ(InotifyWatches(), watches);
    EXPECT_TRUE(program.env.messages.isEmpty());
}

// The program's objects, counted after the deletions they have asked for: a cycle that
// leaves a timer, a notifier or a watch object behind shows here. (Whether a timer runs
// is not compared: the receive timer rests a while after the traffic it had.)
struct ObjectCount {
    int objects = 0;
    int timers = 0;
    int notifiers = 0;
    friend bool operator==(const ObjectCount&, const ObjectCount&) = default;
    friend std::ostream& operator<<(std::ostream& out, const ObjectCount& count) {
        return out << count.objects << " objects, " << count.timers << " timers, "
                   << count.notifiers << " notifiers";
    }
};

ObjectCount CountObjects(const QObject& root) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ObjectCount count;
    count.objects = static_cast<int>(root.findChildren<QObject*>().size());
    count.timers = static_cast<int>(root.findChildren<QTimer*>().size());
    count.notifiers = static_cast<int>(root.findChildren<QSocketNotifier*>().size());
    return count;
}

TEST_F(ManyReturns, QuickAndSlowCyclesLeaveNothingBehind) {
    // Slow: the reopen fails first and the return is noticed by the watch. Quick: the
    // device is back before the hang-up is handled, so the first reopen finds it.
    const auto quickly = [&] {
        device.Unplug();
        device.PlugBack();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return form.PortOpen() && form.link->SettleTimer()->isActive(); }, kDeadlineMs));
    };
    UnplugAndReturn();
    form.link->SettleTimer()->stop();
    const int descriptors = OpenDescriptors();
    const int watches = InotifyWatches();
    const ObjectCount objects = CountObjects(form);
    for (int cycle = 0; cycle < 50; ++cycle) {
        if (cycle % 2 == 0) {
            ASSERT_NO_FATAL_FAILURE(quickly()) << "cycle " << cycle;
        } else {
            ASSERT_NO_FATAL_FAILURE(UnplugAndReturn()) << "cycle " << cycle;
        }
        // The reopen's settling time is the one timer a return starts.
        ASSERT_TRUE(form.link->SettleTimer()->isActive()) << "cycle " << cycle;
        form.link->SettleTimer()->stop();
    }
    EXPECT_EQ(OpenDescriptors(), descriptors);
    EXPECT_EQ(InotifyWatches(), watches);
    EXPECT_EQ(CountObjects(form), objects);
    EXPECT_TRUE(program.env.messages.isEmpty());
    // The last reopened port is the device's.
    form.PortWrite("ok", 2);
    ASSERT_TRUE(device.WaitForWritten(2));
    EXPECT_EQ(device.Written(), "ok");
}

}  // namespace
