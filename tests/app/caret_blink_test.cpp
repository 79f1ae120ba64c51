// The caret stops blinking once the user has left the window alone for a while, and
// blinks again at the desktop's pace at the next key, click or change of focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "platform/caret_blink.h"

namespace {

class CaretBlink : public ::testing::Test {
  protected:
    void SetUp() override {
        QApplication::setCursorFlashTime(kDesktopFlashTime);
        field.show();
        field.setFocus();
    }
    void TearDown() override { QApplication::setCursorFlashTime(kDesktopFlashTime); }

    // Waits until the caret has stopped blinking; the blink period of the test is short.
    bool TurnsSteady() {
        return QTest::qWaitFor([] { return QApplication::cursorFlashTime() == 0; }, 5000);
    }

    static constexpr int kDesktopFlashTime = 1200;
    QLineEdit field;
};

TEST_F(CaretBlink, StopsAfterTheBlinkPeriodAndResumesAtAKeyAClickOrAFocusChange) {
    const CaretBlinkTimeout blink(*qApp, 20);
    EXPECT_EQ(QApplication::cursorFlashTime(), kDesktopFlashTime);
    const std::function<void()> resumers[] = {
        [&] { QTest::keyClick(&field, Qt::Key_A); },
        [&] { QTest::mouseClick(&field, Qt::LeftButton); },
        [&] {
            field.clearFocus();
            field.setFocus();
        },
    };
    for (const auto& resume : resumers) {
        ASSERT_TRUE(TurnsSteady());
        resume();
        EXPECT_EQ(QApplication::cursorFlashTime(), kDesktopFlashTime);
    }
}

TEST_F(CaretBlink, ADesktopSteadyCaretStaysSteadyAndTheDesktopPaceComesBackAtTheEnd) {
    QApplication::setCursorFlashTime(0);
    {
        const CaretBlinkTimeout blink(*qApp, 20);
        QTest::keyClick(&field, Qt::Key_A);
        EXPECT_EQ(QApplication::cursorFlashTime(), 0);
    }
    QApplication::setCursorFlashTime(kDesktopFlashTime);
    {
        const CaretBlinkTimeout blink(*qApp, 20);
        ASSERT_TRUE(TurnsSteady());
    }
    EXPECT_EQ(QApplication::cursorFlashTime(), kDesktopFlashTime);
}

}  // namespace
