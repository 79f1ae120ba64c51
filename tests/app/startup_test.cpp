// The state of the main window right after start-up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/edit_field.h"
#include "platform/static_text.h"
#include "platform/widget_helpers.h"
#include "rx/receive_state.h"
#include "serial/serial_link.h"
#include "support/window_fixture.h"
#include "tx/send_mode_state.h"
#include "tx/send_state.h"

namespace {

// Googletest builds a new fixture object for each test, so the values read here are those that
// start-up left and not changes made by an earlier test.
class StartUp : public ::testing::Test {
  protected:
    ProgramUnderTest program;
    // Bound to a member of program, so it has to stay declared below it: members are initialised
    // in the order they are declared.
    TForm1& form = program.form;
};

TEST_F(StartUp, OpensWithTheDesignValuesAndThePortClosed) {
    EXPECT_EQ(form.BaudRate->currentText(), QStringLiteral("1200"));
    EXPECT_EQ(SelectedItem(form.BaudRate), 0);
    EXPECT_EQ(form.ComBits->currentText(), QStringLiteral("8"));
    EXPECT_EQ(form.ComStopBits->currentText(), QStringLiteral("1"));
    EXPECT_TRUE(form.RBASCII->isChecked());
    EXPECT_TRUE(form.RBManual->isChecked());
    EXPECT_TRUE(form.RBName->isChecked());
    EXPECT_EQ(form.AddStrCmd->text(), QStringLiteral("$0D"));
    EXPECT_EQ(form.PeriodTX->text(), QStringLiteral("1000"));
    EXPECT_EQ(form.TimeOutAns->text(), QStringLiteral("TimeRX: 0"));
    EXPECT_EQ(form.SriftText->text(), QStringLiteral("8"));
    EXPECT_FALSE(form.AutoConnect->isChecked());
    EXPECT_FALSE(form.SendAsReconn->isChecked());
    EXPECT_FALSE(form.VisTime->isChecked());

    // Closed is asked of the window, of the port itself and of the connect request, because a
    // request still waiting would not show in an open flag.
    EXPECT_FALSE(form.PortOpen());
    EXPECT_FALSE(form.link->Port().IsOpen());
    EXPECT_FALSE(form.link->ConnectRequested());
    EXPECT_EQ(form.BTConnect->text(), QStringLiteral("Connect"));
    // For a window this gives the child that gets the focus once the window is activated, so the
    // check does not depend on the window being active.
    EXPECT_EQ(form.focusWidget(), form.BTConnect);
    EXPECT_EQ(form.ComPort->currentText(), QString());  // no port found: nothing chosen
    EXPECT_TRUE(form.MainWindow->toPlainText().isEmpty());
}

TEST_F(StartUp, StatisticsStartEmpty) {
    EXPECT_EQ(form.LSend->text(), QStringLiteral("Send: 0"));
    EXPECT_EQ(form.LRead->text(), QStringLiteral("Read: 0"));
    // The two blanks before NA belong to the text; the label for the maximum has one.
    EXPECT_EQ(form.MinTimeWait->text(), QStringLiteral("MIN_T_W:  NA"));
    EXPECT_EQ(form.MaxTimeWait->text(), QStringLiteral("MAX_T_W: NA"));
    EXPECT_EQ(form.StaticText3->text(), QStringLiteral("TX: 0, RX: 0"));
    const AppState& s = form.state;
    const ReceiveState& r = *form.rx;
    // The smallest gap starts at the largest 32-bit int and the largest gap at 0, so a first gap
    // of 40, say, is below the one and above the other.
    EXPECT_EQ(r.minReadGap, 2147483647);
    EXPECT_EQ(r.maxReadGap, 0);
    const SendQueue& queue = form.tx->queue;
    // Five counters share one sum, so a failure prints only the total and each has to be looked at
    // to find the one that moved.
    EXPECT_EQ(queue.sendCount + r.readCount + r.rxCount + r.rxTotalBytes + queue.txTotalBytes, 0);
    EXPECT_EQ(queue.givenUpPackets, 0);
    EXPECT_FALSE(r.rxBusy || queue.busy || form.modes->fileMode || r.logFileOpen || r.logToFile);
    EXPECT_EQ(form.macroPanel.currentList, 1);
    EXPECT_EQ(s.logFontSize, 8);
}

TEST_F(StartUp, ProgramHasItsIcon) {
    // These are the sizes the icon really holds. Sizes beyond the listed ones do no harm, but each
    // listed one must be there exactly.
    const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
    for (const int size : {16, 22, 24, 32, 48, 64, 128}) {
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    }
    EXPECT_EQ(QApplication::applicationName(), QStringLiteral("Quillon"));
}

TEST_F(StartUp, ArrowLabelsShowADownwardArrow) {
    // U+2193 is the downwards arrow. The text must be that single character, so even a blank
    // beside it fails.
    for (const StaticText* arrow : {form.Str1, form.Str2}) {
        EXPECT_EQ(arrow->text(), QString(QChar(0x2193)));
        EXPECT_TRUE(arrow->font().bold());
    }
}

TEST_F(StartUp, FieldsTakeTheWindowBackground) {
    // The list's type is spelled out because the fields are of different widget classes, and a
    // plain braced list of unlike pointers gives the loop no type to deduce.
    for (const QWidget* w : std::initializer_list<const QWidget*>{
             form.FiltrLog, form.MainWindow, form.MainStrCmd, form.AddStrCmd, form.FastOldCmd,
             form.LBTail, form.CBLists}) {
        EXPECT_EQ(Background(w), ButtonFaceColour()) << w->objectName().toStdString();
    }
}

}  // namespace
