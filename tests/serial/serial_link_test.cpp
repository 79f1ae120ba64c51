// The link without a window: connecting, losing the device, the automatic reopen and its
// settling time, told through the link's signals, with a pseudo-terminal as the device.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "serial/serial_link.h"
#include "support/fake_device.h"
#include "support/temp_dir.h"

namespace {

// Drives a SerialLink against a pseudo-terminal and compares the signals it sends, by name and in
// order. The fixture writes each signal to events, and Take empties that list, so every comparison
// covers only the step since the last one. No window runs the periodic check here: a test calls
// Check itself with the result of a probe, the auto-connect choice and the request to reopen with.
// Signals that need the event loop are awaited with qWaitFor, which returns as soon as its
// condition holds; this deadline only bounds a failing test.
constexpr int kLinkDeadlineMs = 5000;

// What the link reported, in order, by the names of its signals.
class LinkFixture : public ::testing::Test {
  protected:
    TempWorkDir folder;
    // The port tree lies inside the temporary folder, so the ports of the machine running the test
    // play no part.
    SerialLink link{PortTree{folder.File("tty"), folder.File("dev"), folder.File("by-id")}};
    FakeDevice device{folder.File("ttyFAKE0")};
    std::vector<std::string> events;
    QString lastReason;

    void SetUp() override {
        Record(&SerialLink::opened, "opened");
        Record(&SerialLink::lost, "lost");
        Record(&SerialLink::reopened, "reopened");
        Record(&SerialLink::closed, "closed");
        Record(&SerialLink::settled, "settled");
        Record(&SerialLink::noPortChosen, "noPortChosen");
        Record(&SerialLink::closing, "closing");
        Record(&SerialLink::portChanged, "portChanged");
        Record(&SerialLink::hungUp, "hungUp");
        Record(&SerialLink::factsChanged, "factsChanged");
        // This signal carries a reason, so it does not fit Record, which takes signals without
        // arguments. The name goes into the same list to keep the order.
        QObject::connect(&link, &SerialLink::reopening, [this](const QString& reason) {
            events.push_back("reopening");
            lastReason = reason;
        });
    }

    void Record(void (SerialLink::*signal)(), const char* name) {
        QObject::connect(&link, signal, [this, name] { events.push_back(name); });
    }

    // The rate is text, as it is chosen in the port bar, which lets a test ask for one that is no
    // number at all.
    OpenRequest Request(const std::string& baud = "9600") const {
        return OpenRequest{device.Path(), PortBarChoice{baud, "8", 0}, 0};
    }

    // What was reported since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(events);
        return taken;
    }

    // Drops the signals of the connect, so that the lists expected afterwards start with what the
    // test itself does.
    void Connect() {
        ASSERT_EQ(link.Connect(Request()), PortResult::Ok);
        ASSERT_TRUE(link.IsOpen());
        Take();
    }
};

using Events = std::vector<std::string>;

// The rate is checked on both sides, in the link's settings and on the device, so a rate that is
// only remembered and not applied would fail.
TEST_F(LinkFixture, AConnectOpensTheLineAndIsWantedFromThenOn) {
    ASSERT_EQ(link.Connect(Request("19200")), PortResult::Ok);
    EXPECT_TRUE(link.IsOpen());
    EXPECT_TRUE(link.ConnectRequested());
    EXPECT_EQ(link.Settings().baudRate, 19200u);
    EXPECT_EQ(device.BaudRate(), 19200u);
    EXPECT_EQ(Take(), (Events{"factsChanged", "portChanged", "opened"}));
}

// One row of a connect that must fail. With an empty path noPortChosen is reported before
// portChanged; a rate that cannot be used gives portChanged alone. Neither may report opened or
// lost.
struct RefusedOpenCase {
    const char* name;
    bool emptyPath;
    std::string baud;
    PortResult expected;
    Events events;
};

class RefusedOpen : public LinkFixture, public ::testing::WithParamInterface<RefusedOpenCase> {};

TEST_P(RefusedOpen, LeavesNothingOpenAndNoConnectionWanted) {
    const RefusedOpenCase& row = GetParam();
    OpenRequest request = Request(row.baud);
    // Cleared here because the table is built before the fixture and its device exist.
    if (row.emptyPath) {
        request.path.clear();
    }
    EXPECT_EQ(link.Connect(request), row.expected);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_FALSE(link.ConnectRequested());
    EXPECT_EQ(Take(), row.events);
}

INSTANTIATE_TEST_SUITE_P(
    SerialLink, RefusedOpen,
    ::testing::Values(
        RefusedOpenCase{
            "NoPortChosen", true, "9600", PortResult::NotFound, {"noPortChosen", "portChanged"}},
        RefusedOpenCase{
            "RateNoLineTakes", false, "fast", PortResult::BadSettings, {"portChanged"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkFixture, ADisconnectClosesAndWantsNoConnection) {
    Connect();
    link.Disconnect();
    EXPECT_FALSE(link.IsOpen());
    EXPECT_FALSE(link.ConnectRequested());
    // The packets going out are dropped before the close, the receive side rewatches after.
    EXPECT_EQ(Take(), (Events{"closing", "factsChanged", "portChanged", "closed"}));
}

// The first check closes the line, so lost is followed by the signals of a close. The second finds
// nothing left to close and reports lost alone, again at each check while the connection is still
// wanted.
TEST_F(LinkFixture, WithoutAutoConnectALostDeviceStaysLost) {
    Connect();
    device.Unplug();
    link.Check(link.Probe(), false, Request());
    EXPECT_FALSE(link.IsOpen());
    EXPECT_TRUE(link.ConnectRequested());  // the user has not disconnected
    EXPECT_EQ(Take(), (Events{"lost", "closing", "factsChanged", "portChanged"}));
    link.Check(link.Probe(), false, Request());
    EXPECT_EQ(Take(), (Events{"lost"}));
}

// Goes through a whole loss: a check that closes the line and fails to reopen it, a second failing
// check, the device's return and the settling time.
TEST_F(LinkFixture, AutoConnectReopensTheDeviceOnceItIsBackAndTellsWhyNotMeanwhile) {
    Connect();
    device.Unplug();
    link.Check(link.Probe(), true, Request());
    EXPECT_FALSE(link.IsOpen());
    ASSERT_FALSE(link.ReopenFailure().isEmpty());
    EXPECT_EQ(lastReason, link.ReopenFailure());
    // Only the last signal and the presence of factsChanged are checked here, which leaves the
    // order of the others in this first failing check open.
    const Events failed = Take();
    ASSERT_FALSE(failed.empty());
    EXPECT_EQ(failed.back(), "reopening");
    EXPECT_NE(std::find(failed.begin(), failed.end(), "factsChanged"), failed.end());

    // The same reason again: the tooltip's facts have not changed.
    link.Check(link.Probe(), true, Request());
    EXPECT_EQ(Take(), (Events{"portChanged", "reopening"}));

    device.PlugBack();
    link.Check(link.Probe(), true, Request());
    ASSERT_TRUE(link.IsOpen());
    EXPECT_TRUE(link.ReopenFailure().isEmpty());  // forgotten once reopened
    // Compared with a first connect there is one more factsChanged, and reopened stands in place
    // of opened.
    EXPECT_EQ(Take(), (Events{"factsChanged", "portChanged", "factsChanged", "reopened"}));
    ASSERT_TRUE(link.SettleTimer()->isActive());
    EXPECT_EQ(link.SettleTimer()->interval(), SerialLink::kReopenSettleMs);

    // Restarting the timer with 0 makes it fire at the event loop's next turn, so the test does
    // not sit through kReopenSettleMs.
    link.SettleTimer()->start(0);  // past the settling time
    EXPECT_TRUE(QTest::qWaitFor([&] { return !events.empty(); }, kLinkDeadlineMs));
    EXPECT_EQ(Take(), (Events{"settled"}));
}

TEST_F(LinkFixture, ADisconnectEndsASettlingReopen) {
    Connect();
    device.Unplug();
    device.PlugBack();
    // The device is already back, so the probe's answer is given as false by hand. A single check
    // then both drops the old line and opens the new one, which starts the settling.
    link.Check(false, true, Request());
    ASSERT_TRUE(link.SettleTimer()->isActive());
    link.Disconnect();
    EXPECT_FALSE(link.SettleTimer()->isActive());
}

// Auto-connect only restores a connection the user asked for. Before any Connect the check reports
// closed and leaves the device alone.
TEST_F(LinkFixture, AutoConnectWithNoConnectionWantedOpensNothing) {
    link.Check(link.Probe(), true, Request());
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(Take(), (Events{"closed"}));
}

// No Check is called: running the event loop is enough for the link to notice. It only reports
// hungUp and leaves the descriptor open, so the close and its signals still come from one place,
// Check.
TEST_F(LinkFixture, AHungUpDescriptorIsReportedWithoutACheck) {
    Connect();
    device.Unplug();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !events.empty(); }, kLinkDeadlineMs));
    EXPECT_EQ(Take(), (Events{"hungUp"}));
    EXPECT_TRUE(link.IsOpen());  // the link closes it at the check the window then runs
}

// errorCountsSource answers in place of the line. The count of 3 exists only in the function set
// here, so reading it back shows that the function was asked.
TEST_F(LinkFixture, ErrorCountersComeFromTheirStandInWhenOneIsSet) {
    Connect();
    link.errorCountsSource = [](LineErrorCounts& counts) {
        counts.parity = 3;
        return PortResult::Ok;
    };
    LineErrorCounts counts;
    ASSERT_EQ(link.ErrorCounts(counts), PortResult::Ok);
    EXPECT_EQ(counts.parity, 3u);
}

}  // namespace
