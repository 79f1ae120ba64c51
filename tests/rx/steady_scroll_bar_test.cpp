// The log view's scroll bar repaints when its picture changes, and only then: a range
// that grows while the slider stays at the bottom at its smallest length draws nothing.
#include <gtest/gtest.h>
#include <QEvent>
#include <QTest>
#include <functional>

#include "rx/steady_scroll_bar.h"

namespace {

class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

class SteadyScrollBarTest : public ::testing::Test {
  protected:
    SteadyScrollBar bar{Qt::Vertical};
    PaintCounter counter;

    void SetUp() override {
        bar.resize(14, 370);
        bar.setPageStep(20);
        bar.setRange(0, 100);
        bar.setValue(100);
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
        bar.installEventFilter(&counter);
    }
    // The paints that follow a change, once the event loop has run.
    int PaintsAfter(const std::function<void()>& change) {
        QTest::qWait(20);
        counter.paints = 0;
        change();
        QTest::qWait(20);
        return counter.paints;
    }
};

TEST_F(SteadyScrollBarTest, ASliderThatMovesOrChangesSizeRepaints) {
    EXPECT_GE(PaintsAfter([&] { bar.setValue(50); }), 1);
    EXPECT_GE(PaintsAfter([&] { bar.setRange(0, 60); }), 1);
    EXPECT_GE(PaintsAfter([&] { bar.SetRange(30, 20, true); }), 1);
    EXPECT_GE(PaintsAfter([&] { bar.setValue(0); }), 1);  // the top end reached
}

TEST_F(SteadyScrollBarTest, FollowingAtTheSmallestSliderDrawsNothingNew) {
    // Far more rows than pixels: the slider is at its smallest and sits at the bottom.
    bar.SetRange(100000, 20, true);
    for (int max : {100013, 100026, 100039}) {
        EXPECT_EQ(PaintsAfter([&] { bar.SetRange(max, 20, true); }), 0) << max;
    }
    EXPECT_EQ(bar.value(), 100039);
    // Not following: the slider moves up as the range grows.
    EXPECT_GE(PaintsAfter([&] { bar.SetRange(200000, 20, false); }), 1);
}

}  // namespace
