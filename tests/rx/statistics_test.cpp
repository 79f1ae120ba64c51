// The statistics panel: reads, gaps between reads on a stepped clock (the weekly
// fall-back included), the reset, the byte totals and the inactivity time's spinner.
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "platform/up_down.h"
#include "platform/widget_helpers.h"
#include "receive_fixture.h"
#include "tx/send_state.h"

namespace {

const QColor kYellow(255, 255, 0);

class Statistics : public ReceiveFixture {
  protected:
    void SetUp() override { Connect(); }

    void ReadAt(const QDateTime& when, const std::string& bytes = "x") {
        Send(bytes);
        program.env.clock = when;
        form.RxTimerTimer();
        // What the window shows once the batch after the read is drawn.
        form.ShowPendingStatistics();
    }

    QStringList Labels() const {
        return {form.LRead->text(), form.MinTimeWait->text(), form.MaxTimeWait->text(),
                form.LSend->text()};
    }
};

// 2027-01-03 is a Sunday, 2027-01-04 the Monday after it.
const QDateTime kWednesday(QDate(2027, 1, 6), QTime(10, 0, 0, 0));

TEST_F(Statistics, FirstReadLeavesNaAndTheSecondShowsItsGap) {
    EXPECT_EQ(Labels(), (QStringList{"Read: 0", "MIN_T_W:  NA", "MAX_T_W: NA", "Send: 0"}));
    ReadAt(kWednesday);
    EXPECT_EQ(Labels(), (QStringList{"Read: 1", "MIN_T_W:  NA", "MAX_T_W: NA", "Send: 0"}));
    ReadAt(kWednesday.addMSecs(30));
    EXPECT_EQ(Labels(), (QStringList{"Read: 2", "MIN_T_W:  30", "MAX_T_W: 30", "Send: 0"}));
    ReadAt(kWednesday.addMSecs(40));
    ReadAt(kWednesday.addMSecs(140));
    EXPECT_EQ(Labels(), (QStringList{"Read: 4", "MIN_T_W:  10", "MAX_T_W: 100", "Send: 0"}));
}

TEST_F(Statistics, ReadsChangeTheCaptionsWithTheNextBatchNotWithEachRead) {
    for (int i = 1; i <= 3; ++i) {
        Send("abc");
        program.env.clock = kWednesday.addMSecs(10 * i);
        form.RxTimerTimer();
    }
    EXPECT_EQ(Labels(), (QStringList{"Read: 0", "MIN_T_W:  NA", "MAX_T_W: NA", "Send: 0"}));
    EXPECT_EQ(form.StaticText3->text(), QStringLiteral("TX: 0, RX: 0"));
    // No call of the test's: the batch that the reads scheduled draws them.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return form.StaticText3->text() == QStringLiteral("TX: 0 RX: 9"); }, 10000));
    EXPECT_EQ(Labels(), (QStringList{"Read: 3", "MIN_T_W:  10", "MAX_T_W: 10", "Send: 0"}));
}

TEST_F(Statistics, ResetShowsNaAndTheNextGapCountsFromTheLastReadBeforeIt) {
    ReadAt(kWednesday, "12345");
    ReadAt(kWednesday.addMSecs(30));
    form.tx->queue.sendCount = 3;
    QTest::mouseClick(form.BTClrStat, Qt::LeftButton);
    EXPECT_EQ(Labels(), (QStringList{"Read: 0", "MIN_T_W:  NA", "MAX_T_W: NA", "Send: 0"}));
    EXPECT_EQ(form.tx->queue.sendCount, 0);
    EXPECT_EQ(form.StaticText3->text(), QStringLiteral("TX: 0 RX: 6"));
    ReadAt(kWednesday.addMSecs(100));
    EXPECT_EQ(Labels(), (QStringList{"Read: 1", "MIN_T_W:  70", "MAX_T_W: 70", "Send: 0"}));
}

TEST_F(Statistics, ByteTotalsLoseTheirCommaAtTheFirstRead) {
    EXPECT_EQ(form.StaticText3->text(), QStringLiteral("TX: 0, RX: 0"));
    ReadAt(kWednesday, "hello");
    EXPECT_EQ(form.StaticText3->text(), QStringLiteral("TX: 0 RX: 5"));
    form.tx->queue.txTotalBytes = 7;
    form.ShowByteTotals();
    EXPECT_EQ(form.StaticText3->text(), QStringLiteral("TX: 7 RX: 5"));
}

TEST_F(Statistics, MondayFallBackRestartsTheQuietTimeAndSkipsTheGap) {
    form.state.rxTimeoutMs = 50;
    const QDateTime sunday(QDate(2027, 1, 3), QTime(23, 59, 59, 980));
    const QDateTime monday(QDate(2027, 1, 4), QTime(0, 0, 0, 0));
    ReadAt(sunday.addMSecs(-20), "ab");
    ReadAt(sunday, "cd");
    EXPECT_EQ(form.MinTimeWait->text(), QStringLiteral("MIN_T_W:  20"));
    program.env.clock = monday.addMSecs(30);
    form.RxTimerTimer();  // the clock fell back: quiet starts again from here
    EXPECT_EQ(Shown(), QStringList());
    Tick(50);
    EXPECT_EQ(Shown(), QStringList());
    Tick(1);
    EXPECT_EQ(Shown(), QStringList{"abcd"});
    ReadAt(monday.addMSecs(500));
    ReadAt(monday.addMSecs(510));
    EXPECT_EQ(form.MinTimeWait->text(), QStringLiteral("MIN_T_W:  10"));
    EXPECT_EQ(form.MaxTimeWait->text(), QStringLiteral("MAX_T_W: 20"));
}

TEST_F(Statistics, ReadAcrossTheFallBackKeepsTheLabels) {
    ReadAt(QDateTime(QDate(2027, 1, 3), QTime(23, 59, 59, 900)));
    ReadAt(QDateTime(QDate(2027, 1, 3), QTime(23, 59, 59, 990)));
    ReadAt(QDateTime(QDate(2027, 1, 4), QTime(0, 0, 0, 10)));
    EXPECT_EQ(form.MinTimeWait->text(), QStringLiteral("MIN_T_W:  90"));
    EXPECT_EQ(form.MaxTimeWait->text(), QStringLiteral("MAX_T_W: 90"));
    EXPECT_EQ(form.LRead->text(), QStringLiteral("Read: 3"));
}

struct SpinnerStep {
    bool up;
    int32_t value;
    bool yellow;
};

TEST_F(Statistics, SpinnerStepsTheTimeoutAndColoursItsText) {
    const std::vector<SpinnerStep> steps = {
        {false, 0, false}, {true, 1, true},   {true, 2, true}, {false, 1, true},
        {false, 0, false}, {false, 0, false}, {true, 1, true},
    };
    for (const SpinnerStep& step : steps) {
        form.TimeOutRx->Step(step.up ? UpDownDirection::Up : UpDownDirection::Down);
        EXPECT_EQ(form.state.rxTimeoutMs, step.value);
        EXPECT_EQ(form.TimeOutAns->text(), QStringLiteral("TimeRX: %1").arg(step.value));
        EXPECT_EQ(Background(form.TimeOutAns) == kYellow, step.yellow) << step.value;
    }
    form.state.rxTimeoutMs = 95000;
    QTest::mouseClick(form.TimeOutRx->UpButton(), Qt::LeftButton);
    EXPECT_EQ(form.TimeOutAns->text(), QStringLiteral("TimeRX: 100000"));
    form.state.rxTimeoutMs = 10;
    QTest::mouseClick(form.TimeOutRx->DownButton(), Qt::LeftButton);
    EXPECT_EQ(form.TimeOutAns->text(), QStringLiteral("TimeRX: 5"));
}

}  // namespace
