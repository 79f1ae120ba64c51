// The two spinners of the port bar by keyboard: Tab reaches them, Up and Down step them as
// their arrows do, Page Up and Page Down by ten steps, and a screen reader hears the value
// after each key that changed it.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <map>
#include <vector>

#include "app/main_window.h"
#include "platform/colours.h"
#include "platform/static_text.h"
#include "platform/up_down.h"
#include "platform/widget_helpers.h"
#include "support/window_fixture.h"

namespace {

class KeyboardSpinners : public ::testing::Test {
  protected:
    ProgramUnderTest program;
    TForm1& form = program.form;
    // The values each spinner announced to the accessibility layer, in order. (The
    // offscreen platform has no accessibility bridge to listen on.)
    std::map<UpDown*, std::vector<int>> announced;

    void SetUp() override {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        for (UpDown* spinner : {form.TimeOutRx, form.Srift}) {
            QObject::connect(spinner, &UpDown::ValueAnnounced,
                             [this, spinner](int value) { announced[spinner].push_back(value); });
        }
    }

    std::vector<int> AnnouncedBy(UpDown* spinner) { return announced[spinner]; }

    QAccessibleInterface* Accessible(QWidget* widget) const {
        return QAccessible::queryAccessibleInterface(widget);
    }
};

TEST_F(KeyboardSpinners, TabReachesBothSpinners) {
    form.BTConnect->setFocus();
    std::vector<QWidget*> reached;
    // Round the whole focus chain once: Tab until the first widget comes back.
    QWidget* first = QApplication::focusWidget();
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 500; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (now == first) {
            break;
        }
        reached.push_back(now);
    }
    const auto has = [&reached](QWidget* w) {
        return std::find(reached.begin(), reached.end(), w) != reached.end();
    };
    EXPECT_TRUE(has(form.TimeOutRx));
    EXPECT_TRUE(has(form.Srift));
    // The arrows themselves stay out of the chain: the spinner is one stop.
    EXPECT_FALSE(has(form.TimeOutRx->UpButton()));
    EXPECT_FALSE(has(form.Srift->DownButton()));
}

TEST_F(KeyboardSpinners, SpinnersSayWhatTheyAreAndTheirValue) {
    for (UpDown* spinner : {form.TimeOutRx, form.Srift}) {
        QAccessibleInterface* accessible = Accessible(spinner);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::SpinBox);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty());
        EXPECT_TRUE(accessible->state().focusable);
        ASSERT_NE(accessible->valueInterface(), nullptr);
    }
    EXPECT_EQ(Accessible(form.TimeOutRx)->valueInterface()->currentValue().toInt(), 0);
    EXPECT_EQ(Accessible(form.Srift)->valueInterface()->currentValue().toInt(), 8);
    EXPECT_EQ(Accessible(form.Srift)->text(QAccessible::Value), QStringLiteral("8"));
}

struct KeyRow {
    const char* name;
    int32_t before;
    Qt::Key key;
    int32_t after;
};

TEST_F(KeyboardSpinners, KeysStepTheInactivityTime) {
    const std::vector<KeyRow> rows = {
        {"Up from 0 is one step", 0, Qt::Key_Up, 1},
        {"Down from 0 stays", 0, Qt::Key_Down, 0},
        {"Down from 10 goes to 5", 10, Qt::Key_Down, 5},
        {"Page Up from 10 is ten steps of 5", 10, Qt::Key_PageUp, 60},
        {"Page Down from 100 goes to 50, then by 5", 100, Qt::Key_PageDown, 5},
        {"Page Down from 3 stops at 0", 3, Qt::Key_PageDown, 0},
        {"Page Up from 99000 stops at the top", 99000, Qt::Key_PageUp, 100000},
    };
    form.TimeOutRx->setFocus();
    for (const KeyRow& row : rows) {
        form.state.rxTimeoutMs = row.before;
        form.ShowRxTimeout();
        announced.clear();
        QTest::keyClick(form.TimeOutRx, row.key);
        EXPECT_EQ(form.state.rxTimeoutMs, row.after) << row.name;
        EXPECT_EQ(form.TimeOutAns->text(), QStringLiteral("TimeRX: %1").arg(row.after)) << row.name;
        EXPECT_EQ(Background(form.TimeOutAns) == NoticeColour(), row.after != 0) << row.name;
        // One announcement per key that changed the value, none for one that did not.
        const std::vector<int> expected =
            row.after != row.before ? std::vector<int>{row.after} : std::vector<int>{};
        EXPECT_EQ(AnnouncedBy(form.TimeOutRx), expected) << row.name;
        EXPECT_EQ(Accessible(form.TimeOutRx)->valueInterface()->currentValue().toInt(), row.after)
            << row.name;
    }
}

TEST_F(KeyboardSpinners, KeysStepTheFontSize) {
    form.Srift->setFocus();
    ASSERT_TRUE(form.Srift->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(form.SriftText->text(), QStringLiteral("9"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    EXPECT_EQ(form.SriftText->text(), QStringLiteral("19"));
    EXPECT_EQ(form.state.logFontSize, 19);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(form.SriftText->text(), QStringLiteral("8"));
    EXPECT_EQ(AnnouncedBy(form.Srift), (std::vector<int>{9, 19, 9, 8}));
    // Other keys are not the spinner's: a letter steps nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    EXPECT_EQ(form.SriftText->text(), QStringLiteral("8"));
}

}  // namespace
