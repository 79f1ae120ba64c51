// The receive timer on the running event loop: it rests while the open port has
// nothing waiting and the buffer is empty, the port wakes it for the next byte, and a
// packet being collected keeps it ticking until the inactivity time completes it.
#include <fcntl.h>
#include <unistd.h>
#include <QTimer>

#include "receive_fixture.h"

namespace {

class ReceiveTimer : public ReceiveFixture {
  protected:
    void SetUp() override { Connect(); }
    bool Rests() {
        return WaitFor([&] { return !form.RxTimer->isActive(); });
    }
};

TEST_F(ReceiveTimer, RestsWhileIdleAndWakesForTheNextBytes) {
    ASSERT_TRUE(Rests());
    device.Answer("hello\r");
    ASSERT_TRUE(WaitFor([&] { return Shown() == QStringList{"hello"}; }));
    EXPECT_EQ(form.state.readCount, 1);
    EXPECT_TRUE(Rests());
}

TEST_F(ReceiveTimer, ReopenedPortIsWatchedAnew) {
    ASSERT_TRUE(Rests());
    form.BTConnectClick();  // disconnect
    ASSERT_FALSE(form.state.PortOpen());
    ASSERT_TRUE(Rests());
    // Holding the freed descriptor number makes the reopened port get another one.
    const int held = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    Connect();
    ::close(held);
    ASSERT_TRUE(Rests());
    device.Answer("again\r");
    EXPECT_TRUE(WaitFor([&] { return Shown() == QStringList{"again"}; }));
}

TEST_F(ReceiveTimer, CollectedBytesKeepItTickingUntilThePacketCompletes) {
    form.state.rxTimeoutMs = 20;
    ASSERT_TRUE(Rests());
    device.Answer("abc");
    bool restedWithBytes = false;
    ASSERT_TRUE(WaitFor([&] {
        restedWithBytes = restedWithBytes || (form.state.rxCount > 0 && !form.RxTimer->isActive());
        return !Shown().isEmpty();
    }));
    EXPECT_FALSE(restedWithBytes);
    EXPECT_EQ(Shown(), QStringList{"abc"});
}

}  // namespace
