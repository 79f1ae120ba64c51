// The 10 ms housekeeping tick.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPlainTextEdit>

#include "platform/edit_field.h"
#include "platform/static_text.h"
#include "support/window_fixture.h"

namespace {

class Housekeeping : public ::testing::Test {
  protected:
    ProgramUnderTest program;
    // Refers into program and therefore has to be declared after it.
    TForm1& form = program.form;
};

TEST_F(Housekeeping, ClockShowsTheLocalTimeWithSeconds) {
    program.env.clock = QDateTime(QDate(2026, 12, 30), QTime(9, 5, 7));
    // The tick's handler is called directly, so the test depends on the clock set above and not on
    // real time.
    form.CustomFunctionsTimer();
    EXPECT_EQ(form.TextTime->text(), QStringLiteral("09:05:07"));
    program.env.Advance(1000);
    form.CustomFunctionsTimer();
    EXPECT_EQ(form.TextTime->text(), QStringLiteral("09:05:08"));
}

TEST_F(Housekeeping, HistoryListFollowsTheWidthOfTheCommandLine) {
    form.MainStrCmd->resize(700, form.MainStrCmd->height());
    form.CustomFunctionsTimer();
    EXPECT_EQ(form.FastOldCmd->width(), 700);
}

TEST_F(Housekeeping, LogOverItsLineLimitIsEmptied) {
    // Fills the log exactly to its limit; the tick empties it only when there are more lines than
    // that.
    for (int i = 0; i < 5000; ++i) {
        form.AddLogLine("line");
    }
    form.CustomFunctionsTimer();
    // Brings the view up to date with the log before its text is read; the same is needed after
    // the second tick.
    form.FlushLogView();
    EXPECT_FALSE(form.MainWindow->toPlainText().isEmpty());  // 5000 lines are allowed
    form.AddLogLine("one more");
    form.CustomFunctionsTimer();
    form.FlushLogView();
    EXPECT_TRUE(form.MainWindow->toPlainText().isEmpty());
}

}  // namespace
