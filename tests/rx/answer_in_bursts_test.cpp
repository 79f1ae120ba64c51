// A device that answers in two bursts, on the running event loop with the program's clock
// following real time: the second packet is completed and shown once its quiet time has
// run out, with no further byte from the device to push it out. The bursts come at gaps
// around the log view's batch pace, where a packet left for later met a batch within the
// millisecond of its completing tick; each row repeats enough to meet that moment.
#include <QRadioButton>
#include <QTest>

#include "receive_fixture.h"

namespace {

struct BurstsRow {
    const char* name;
    DataMode mode;
    int gapMs;  // between the two bursts, as the device sends them
    friend void PrintTo(const BurstsRow& row, std::ostream* out) { *out << row.name; }
};

class AnswerInBursts : public ReceiveFixture, public ::testing::WithParamInterface<BurstsRow> {
  protected:
    static constexpr int kRepetitions = 20;
    // Longer than the view's stream pace lasts after a batch, so every answer is drawn
    // at the pace of a single answer, as the device's occasional answers are.
    static constexpr int kPauseMs = 300;

    void SetUp() override {
        program.env.FollowRealTime();
        Connect();
    }

    // The answer is complete: nothing buffered, and the view has drawn it.
    bool AnswerShown(const DataMode mode) {
        if (form.rx->rxCount != 0 || form.rx->batchTimer.isActive()) {
            return false;
        }
        const QStringList lines = form.rx->view.Lines();
        // A loaded machine may read both bursts at once: the same bytes in one entry.
        return mode == DataMode::ASCII
                   ? lines == QStringList{"A", "B"}
                   : lines.join(QLatin1Char(' ')) == QStringLiteral("41 0D 0A 42 0D 0A");
    }
};

TEST_P(AnswerInBursts, SecondPacketIsShownWithoutFurtherBytes) {
    const BurstsRow& row = GetParam();
    (row.mode == DataMode::HEX ? form.RBHEX : form.RBASCII)->setChecked(true);
    for (int repetition = 0; repetition < kRepetitions; ++repetition) {
        SCOPED_TRACE(repetition);
        QTest::qWait(kPauseMs);
        form.BTLogClick();
        device.Answer("\x41\x0D");
        QTest::qWait(row.gapMs);
        device.Answer("\x0A\x42\x0D\x0A");
        ASSERT_TRUE(QTest::qWaitFor([&] { return AnswerShown(row.mode); }, 5000))
            << "buffered: " << form.rx->rxCount
            << ", shown: " << form.rx->view.Lines().join('|').toStdString();
    }
    EXPECT_EQ(form.rx->rxTotalBytes, 6u * kRepetitions);
}

INSTANTIATE_TEST_SUITE_P(Gaps, AnswerInBursts,
                         ::testing::Values(BurstsRow{"AsciiWellWithinABatch", DataMode::ASCII, 10},
                                           BurstsRow{"AsciiAtTheBatchPace", DataMode::ASCII, 40},
                                           BurstsRow{"AsciiAfterTheBatch", DataMode::ASCII, 200},
                                           BurstsRow{"HexWellWithinABatch", DataMode::HEX, 10},
                                           BurstsRow{"HexAtTheBatchPace", DataMode::HEX, 40},
                                           BurstsRow{"HexAfterTheBatch", DataMode::HEX, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
