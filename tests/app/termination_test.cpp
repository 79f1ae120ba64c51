// The termination signals' handler: it leaves errno as the interrupted code had it, and
// never blocks, however many signals come before the event loop reads them.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <cerrno>
#include <csignal>

#include "app/termination.h"

namespace {

TEST(TerminationSignals, AFloodOfSignalsKeepsErrnoAndStillClosesTheWindow) {
    QWidget window;
    window.show();
    CloseOnTerminationSignals(window);
    // Far more than the signal pipe holds, so the handler's later writes fail.
    constexpr int kSignals = 20000;
    for (int i = 0; i < kSignals; ++i) {
        errno = EDOM;
        ASSERT_EQ(std::raise(SIGTERM), 0);
        ASSERT_EQ(errno, EDOM) << "after signal " << i;
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 5000));
}

}  // namespace
