// A device that comes back is reopened when its node or link appears, not at the
// once-a-second check: the folders where it would show up are watched while the reopen
// fails.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/widget_helpers.h"
#include "serial/device_return_watch.h"
#include "serial/serial_link.h"
#include "support/device_fixture.h"
#include "support/pseudo_terminal.h"
#include "support/temp_dir.h"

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

}  // namespace
