// The log view's scroll bar repaints when its picture changes, and only then: a range
// that grows while the slider stays at the bottom at its smallest length draws nothing.
// At rest it copies the pictures it keeps: the same picture as a plain scroll bar's,
// without waking the thread pool the style's tall fills go to.
#include <gtest/gtest.h>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QImage>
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

struct BarState {
    int height;
    int maximum;
    int value;
    bool enabled;
};

struct LookCase {
    const char* name;
    std::vector<BarState> states;  // shown one after the other, each compared
};

void PrintTo(const LookCase& c, std::ostream* os) {
    *os << c.name;
}

class PictureAtRest : public ::testing::TestWithParam<LookCase> {};

// A picture drawn at rest, or kept for a look shown before, that came from another state
// or another size would differ from the plain scroll bar's.
TEST_P(PictureAtRest, IsThePlainScrollBarsPicture) {
    SteadyScrollBar steady(Qt::Vertical);
    QScrollBar plain(Qt::Vertical);
    for (const BarState& s : GetParam().states) {
        for (QScrollBar* bar : {static_cast<QScrollBar*>(&steady), &plain}) {
            bar->resize(14, s.height);
            bar->setPageStep(33);
            bar->setRange(0, s.maximum);
            bar->setValue(s.value);
            bar->setEnabled(s.enabled);
        }
        const QImage drawn = steady.grab().toImage();
        const QImage expected = plain.grab().toImage();
        ASSERT_EQ(drawn.size(), expected.size());
        EXPECT_TRUE(drawn == expected) << s.height << " " << s.maximum << " " << s.value;
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, PictureAtRest,
    ::testing::Values(
        LookCase{"Full", {{370, 0, 0, true}}}, LookCase{"AtTop", {{370, 1000, 0, true}}},
        LookCase{"InTheMiddle", {{371, 200, 97, true}}},
        LookCase{"AtTheBottom", {{1000, 5000, 5000, true}}},
        LookCase{"ShorterThanOneBand", {{50, 10, 5, true}}},
        LookCase{"Disabled", {{370, 1000, 300, false}}},
        // A view emptied and filled again: the first picture is shown again from the kept ones.
        LookCase{"EmptiedAndFilledAgain",
                 {{370, 5000, 5000, true}, {370, 0, 0, true}, {370, 5000, 5000, true}}},
        LookCase{"MoreLooksThanKept",
                 {{370, 100, 0, true},
                  {370, 100, 20, true},
                  {370, 100, 40, true},
                  {370, 100, 60, true},
                  {370, 100, 80, true},
                  {370, 100, 0, true}}},
        LookCase{"ResizedWithTheSameSlider", {{370, 5000, 5000, true}, {400, 5000, 5000, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The threads of Qt's pool, by the name Qt gives them: how often they have gone to sleep
// (each task handed to them wakes one, which sleeps again after it), and whether all of
// them sleep now. A count is read only once they all sleep: a thread that has just
// finished a task still has its sleep to count.
struct PoolThreads {
    int64_t sleeps = 0;
    bool allAsleep = true;
};

PoolThreads ReadPoolThreads() {
    PoolThreads pool;
    const QString tasks = QStringLiteral("/proc/self/task/");
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks + task + QStringLiteral("/comm"));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "Thread (pooled)") {
            continue;
        }
        QFile stat(tasks + task + QStringLiteral("/stat"));
        QFile status(tasks + task + QStringLiteral("/status"));
        if (!stat.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly)) {
            continue;  // the thread has ended
        }
        const QByteArray fields = stat.readAll();
        const qsizetype afterName = fields.lastIndexOf(')');
        if (afterName < 0 || fields.mid(afterName + 2, 1) != "S") {
            pool.allAsleep = false;
        }
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:")) {
                pool.sleeps += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
            }
        }
    }
    return pool;
}

int64_t PoolSleepsOnceAsleep() {
    EXPECT_TRUE(QTest::qWaitFor([] { return ReadPoolThreads().allAsleep; }, 10000));
    return ReadPoolThreads().sleeps;
}

TEST(SteadyScrollBarThreads, AKeptPictureOfATallBarIsCopiedWithoutThePoolsThreads) {
    SteadyScrollBar steady(Qt::Vertical);
    steady.resize(14, 1000);
    steady.setRange(0, 100);
    steady.grab();  // drawn by the style, which may hand tall fills to the pool
    steady.setValue(50);
    steady.grab();
    steady.setValue(0);
    const int64_t before = PoolSleepsOnceAsleep();
    steady.grab();  // the picture kept from the first grab
    EXPECT_EQ(PoolSleepsOnceAsleep(), before);
    // The same bar drawn by the style shows that this Qt hands such fills to its pool.
    QScrollBar plain(Qt::Vertical);
    plain.resize(14, 1000);
    plain.setRange(0, 100);
    const int64_t beforePlain = PoolSleepsOnceAsleep();
    plain.grab();
    if (PoolSleepsOnceAsleep() == beforePlain) {
        GTEST_SKIP() << "this Qt paints a scroll bar on the painting thread alone";
    }
}

}  // namespace
