// The receive timer on the running event loop: it rests while the open port has
// nothing waiting and the buffer is empty, the port wakes it for the next byte, and a
// packet being collected keeps it ticking until the inactivity time has run out.
#include <fcntl.h>
#include <unistd.h>
#include <QRadioButton>
#include <QTimer>

#include "receive_fixture.h"
#include "rx/receive_rules.h"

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
    EXPECT_EQ(form.rx->readCount, 1);
    EXPECT_TRUE(Rests());
}

TEST_F(ReceiveTimer, ReopenedPortIsWatchedAnew) {
    ASSERT_TRUE(Rests());
    form.BTConnectClick();  // disconnect
    ASSERT_FALSE(form.PortOpen());
    ASSERT_TRUE(Rests());
    // Holding the freed descriptor number makes the reopened port get another one.
    const int held = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    Connect();
    ::close(held);
    ASSERT_TRUE(Rests());
    device.Answer("again\r");
    EXPECT_TRUE(WaitFor([&] { return Shown() == QStringList{"again"}; }));
}

// While a packet is collected the timer ticks until the inactivity time has run out. It
// rests with the packet still buffered only where nothing waits for the packet: the tick
// that would complete it is left out and the batch completes it. An awaited answer is
// completed by that tick.
TEST_F(ReceiveTimer, CollectedBytesKeepItTickingUntilTheInactivityTimeRunsOut) {
    for (const bool answerAwaited : {false, true}) {
        SCOPED_TRACE(answerAwaited ? "after-answer mode" : "manual sending");
        (answerAwaited ? form.RBAfterAns : form.RBManual)->setChecked(true);
        form.state.rxTimeoutMs = 20;
        ASSERT_TRUE(Rests());
        form.BTLogClick();
        device.Answer("abc");
        bool restedEarly = false;
        bool restedWithBytes = false;
        ASSERT_TRUE(WaitFor([&] {
            if (form.rx->rxCount > 0 && !form.RxTimer->isActive()) {
                restedWithBytes = true;
                const int32_t quiet = WeekMilliseconds(program.env.clock) - form.rx->lastRxActivity;
                restedEarly = restedEarly || quiet < form.state.rxTimeoutMs;
            }
            return !Shown().isEmpty();
        }));
        EXPECT_FALSE(restedEarly);
        EXPECT_EQ(restedWithBytes, !answerAwaited);
        EXPECT_EQ(Shown(), QStringList{"abc"});
    }
}

}  // namespace
