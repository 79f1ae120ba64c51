// A macro button in the send mode on selection: the command line goes out at once.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "platform/edit_field.h"
#include "platform/static_text.h"
#include "support/device_fixture.h"
#include "tx/send_state.h"

namespace {

class MacroSend : public ProgramWithDevice {
  protected:
    void SetUp() override {
        for (int n = 1; n <= kMacroListCount; ++n) {
            form.macroPanel.store.List(n) = MacroList{};
        }
        form.macroPanel.store.List(4).SetName(1, "Factory");
        form.macroPanel.store.List(4).SetCommand(1, "AT&F");
        // Macro 2 has a command but no name, and macro 3 stays empty for the test of the empty
        // click.
        form.macroPanel.store.List(4).SetCommand(2, "X");
        form.macroPanel.currentList = 4;
        form.ReadListCmd(4);
        form.RBSel->setChecked(true);
    }
};

TEST_F(MacroSend, OnSelectionTheCommandLineIsSentAndTheFocusGoesToSend) {
    Connect();
    form.MainStrCmd->setText(QStringLiteral("typed"));
    QTest::mouseClick(form.macroButtons[1], Qt::LeftButton);
    // Five bytes: the four of "AT&F" and the carriage return.
    ASSERT_TRUE(device.WaitForWritten(5));
    EXPECT_EQ(device.Written(), "AT&F\r");  // the tail "$0D" follows it
    EXPECT_EQ(form.LSend->text(), QStringLiteral("Send: 1"));
    // Unlike in manual mode, the click leaves the typed text alone.
    EXPECT_EQ(form.MainStrCmd->text(), QStringLiteral("typed"));
    EXPECT_EQ(form.focusWidget(), form.ButtonSend);
}

TEST_F(MacroSend, AnEmptyCommandLineSendsNothing) {
    Connect();
    QTest::mouseClick(form.macroButtons[3], Qt::LeftButton);  // empty macro
    EXPECT_EQ(form.focusWidget(), form.ButtonSend);
    // That nothing was sent cannot be waited for, so a second macro with a command follows. If the
    // empty click had sent even a lone tail, the bytes would not be exactly "X\r" and the counter
    // would not read 1.
    QTest::mouseClick(form.macroButtons[2], Qt::LeftButton);
    ASSERT_TRUE(device.WaitForWritten(2));
    EXPECT_EQ(device.Written(), "X\r");
    EXPECT_EQ(form.LSend->text(), QStringLiteral("Send: 1"));
}

TEST_F(MacroSend, WithThePortClosedTheOpenThePortWindowShows) {
    // Connect is not called here, so the port is still closed: the click opens one modal window
    // and queues nothing.
    QTest::mouseClick(form.macroButtons[1], Qt::LeftButton);
    EXPECT_EQ(program.env.modalWindows.size(), 1);
    EXPECT_EQ(form.tx->queue.sendCount, 0);
}

}  // namespace
