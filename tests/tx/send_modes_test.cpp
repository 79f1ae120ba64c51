// The send modes with a pseudo-terminal as device and the clock stepped by the test:
// what each mode does with a macro button, a file line, "Отправить из файла", the period
// timer and a completed packet; periodic sending, midnight and the period field; the
// after-answer step; automatic sends that wait for the packet on its way.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <functional>

#include "tx/command_encoding.h"

#include "tx/send_mode_fixture.h"
#include "tx/send_mode_state.h"
#include "tx/send_state.h"

namespace {

struct ModeRow {
    const char* name;
    QRadioButton* TForm1::*button;
    bool sendStartEnabled;
    bool cyclicEnabled;
    bool periodic;
    Commands sent;  // by the macro, the line click, SendStart, a period, a packet
    QString commandLine;
};

void PrintTo(const ModeRow& row, std::ostream* out) {
    *out << row.name;
}

class SendModeColumns : public SendModeFixture, public ::testing::WithParamInterface<ModeRow> {};

TEST_P(SendModeColumns, EachModeDoesWhatItsColumnSays) {
    const ModeRow& row = GetParam();
    Connect();
    form.macroPanel.store.List(1).SetCommand(1, "MAC");
    form.ReadListCmd(1);
    QRadioButton* button = form.*row.button;
    // Another button first, so selecting this one runs its handler.
    (button == form.RBSel ? form.RBManual : form.RBSel)->setChecked(true);
    button->setChecked(true);
    // The first periodic tick would send at once; here the period starts now.
    form.modes->lastPeriodSend = program.env.clock.time().msecsSinceStartOfDay();
    EXPECT_EQ(form.SendStart->isEnabled(), row.sendStartEnabled);
    EXPECT_EQ(form.CiklSend->isEnabled(), row.cyclicEnabled);
    EXPECT_EQ(form.TimerPeriod->isActive(), row.periodic);

    Command("CMD");
    QTest::mouseClick(form.macroButtons[1], Qt::LeftButton);
    Received();
    LoadFile("L1\nL2\n");
    QTest::mouseClick(form.OldCmdList->viewport(), Qt::LeftButton, {},
                      form.OldCmdList->visualItemRect(form.OldCmdList->item(1)).center());
    Received();
    EXPECT_EQ(form.modes->playbackIndex, 0);  // a click on a line is no playback
    EXPECT_EQ(form.MainStrCmd->text(), row.commandLine);
    EXPECT_TRUE(form.OldCmdList->isEnabled());
    EXPECT_EQ(form.focusWidget(), form.MainStrCmd);

    form.TimerPeriod->stop();
    QTest::mouseClick(form.SendStart, Qt::LeftButton);
    Received();
    EXPECT_EQ(form.TimerPeriod->isActive(), row.periodic);
    if (form.TimerPeriod->isActive()) {
        PeriodTick(1001);
    }
    Answer("ok");
    EXPECT_EQ(Received(), row.sent);
    EXPECT_TRUE(Messages().isEmpty());
}

const ModeRow kModeRows[] = {
    {"Manual", &TForm1::RBManual, true, false, false, {"L1"}, "L2"},
    {"OnSelection", &TForm1::RBSel, false, false, false, {"MAC", "L2"}, "CMD"},
    {"AfterAnswer", &TForm1::RBAfterAns, true, true, false, {"L1", "L2"}, "L2"},
    {"Periodic", &TForm1::RBPeriod, true, true, true, {"L1"}, "L2"},
};

INSTANTIATE_TEST_SUITE_P(Modes, SendModeColumns, ::testing::ValuesIn(kModeRows),
                         [](const auto& info) { return std::string(info.param.name); });

class SendModes : public SendModeFixture {
  protected:
    void SetUp() override { Connect(); }
};

TEST_F(SendModes, PeriodicSendsTheCommandLineOncePerPeriodUntilAnotherModeIsSelected) {
    Command("P");
    form.RBPeriod->setChecked(true);
    EXPECT_TRUE(form.TimerPeriod->isActive());
    PeriodTick(1);  // the first tick sends at once
    EXPECT_EQ(Received(), (Commands{"P"}));
    PeriodTick(1000);  // not more than the period yet
    EXPECT_EQ(Received(), (Commands{"P"}));
    PeriodTick(1);
    EXPECT_EQ(Received(), (Commands{"P", "P"}));

    form.RBManual->setChecked(true);
    form.modes->doneMessagePending = false;
    PeriodTick(5000);
    EXPECT_EQ(Received(), (Commands{"P", "P"}));
    // The timer goes on ticking, and its ticks only set the flag.
    EXPECT_TRUE(form.TimerPeriod->isActive());
    EXPECT_TRUE(form.modes->doneMessagePending);

    form.RBPeriod->setChecked(true);
    PeriodTick(0);
    EXPECT_EQ(Received(), (Commands{"P", "P", "P"}));
}

TEST_F(SendModes, PeriodicSendingGoesOnAcrossMidnightAtMostOnePeriodLate) {
    program.env.clock = QDateTime(QDate(2026, 12, 30), QTime(23, 59, 59, 0));
    Command("P");
    form.RBPeriod->setChecked(true);
    PeriodTick(0);
    PeriodTick(900);
    EXPECT_EQ(Received().size(), 1u);
    PeriodTick(200);  // 00:00:00.100: the last send is taken to be now
    EXPECT_EQ(form.modes->lastPeriodSend, 100);
    PeriodTick(1000);
    EXPECT_EQ(Received().size(), 1u);
    PeriodTick(1);  // 00:00:01.101, 1100 ms after the send was due
    EXPECT_EQ(Received().size(), 2u);
    EXPECT_EQ(form.modes->lastPeriodSend, 1101);
}

TEST_F(SendModes, AProgramsPeriodTakesEffectAtOnceAndOneThatIsNoNumberKeepsTheLast) {
    Command("P");
    form.RBPeriod->setChecked(true);
    PeriodTick(0);
    form.PeriodTX->setText(QStringLiteral("100"));  // as the settings at start-up set it
    PeriodTick(100);
    EXPECT_EQ(Received().size(), 1u);
    PeriodTick(1);
    EXPECT_EQ(Received().size(), 2u);

    form.PeriodTX->setText(QStringLiteral("1O0"));  // as a paste can leave it
    PeriodTick(100);
    EXPECT_EQ(Received().size(), 2u);
    PeriodTick(1);
    form.PeriodTX->clear();
    PeriodTick(101);
    EXPECT_EQ(Received().size(), 4u);
    EXPECT_TRUE(Messages().isEmpty());
}

// The period field edited with the keyboard while a periodic send runs, 1000 ms apart:
// what is typed takes effect when the editing ends, never the numbers it passes through.
struct PeriodEditRow {
    const char* name;
    const char* typed;  // over the whole text, one key each 10 ms; empty: deleted
    void (*end)(TForm1&);
    int32_t period;  // in force afterwards
};

void PrintTo(const PeriodEditRow& row, std::ostream* out) {
    *out << row.name;
}

class PeriodEditing : public SendModeFixture, public ::testing::WithParamInterface<PeriodEditRow> {
  protected:
    void SetUp() override {
        Connect();
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        Command("P");
        form.RBPeriod->setChecked(true);
        PeriodTick(0);  // the first send, at once; the period counts from it
        ASSERT_EQ(Received().size(), 1u);
        form.PeriodTX->setFocus();
        ASSERT_TRUE(form.PeriodTX->hasFocus());
        form.PeriodTX->selectAll();
    }
};

TEST_P(PeriodEditing, TheTypedPeriodTakesEffectWhenTheEditingEnds) {
    const PeriodEditRow& row = GetParam();
    const QString typed = QString::fromLatin1(row.typed);
    if (typed.isEmpty()) {
        QTest::keyClick(form.PeriodTX, Qt::Key_Backspace);
    }
    for (const QChar c : typed) {
        QTest::keyClick(form.PeriodTX, c.toLatin1());
        PeriodTick(10);
    }
    EXPECT_EQ(form.PeriodTX->text(), typed);
    EXPECT_EQ(Received().size(), 1u) << "a number it passed through paced a send";

    row.end(form);
    // A new period wakes the resting timer, so it counts from now on.
    EXPECT_EQ(form.TimerPeriod->interval() == 1, row.period != 1000);
    const int typing = 10 * static_cast<int>(typed.size());
    PeriodTick(row.period - typing);
    EXPECT_EQ(Received().size(), 1u);
    PeriodTick(1);
    EXPECT_EQ(Received().size(), 2u);
    PeriodTick(row.period);
    EXPECT_EQ(Received().size(), 2u);
    PeriodTick(1);
    EXPECT_EQ(Received().size(), 3u);
    EXPECT_TRUE(Messages().isEmpty());
}

void PressEnter(TForm1& form) {
    QTest::keyClick(form.PeriodTX, Qt::Key_Return);
}
void PressKeypadEnter(TForm1& form) {
    QTest::keyClick(form.PeriodTX, Qt::Key_Enter, Qt::KeypadModifier);
}
void PressTab(TForm1& form) {
    QTest::keyClick(form.PeriodTX, Qt::Key_Tab);
}
void FocusTheCommandLine(TForm1& form) {
    form.MainStrCmd->setFocus();
}

const PeriodEditRow kPeriodEditRows[] = {
    {"Enter", "300", PressEnter, 300},
    {"KeypadEnter", "300", PressKeypadEnter, 300},
    {"TabToTheNextControl", "25", PressTab, 25},
    {"FocusMovedElsewhere", "300", FocusTheCommandLine, 300},
    {"EmptiedTextKeepsTheLastPeriod", "", FocusTheCommandLine, 1000},
};

INSTANTIATE_TEST_SUITE_P(Ends, PeriodEditing, ::testing::ValuesIn(kPeriodEditRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SendModes, APastedPeriodThatIsNoNumberKeepsTheLastGoodOne) {
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    Command("P");
    form.RBPeriod->setChecked(true);
    PeriodTick(0);
    form.PeriodTX->setFocus();
    form.PeriodTX->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("1O0"));
    // Ctrl+V as the desktop delivers it: its text is the control character.
    QTest::sendKeyEvent(QTest::Click, form.PeriodTX, Qt::Key_V, QString(QChar(0x16)),
                        Qt::ControlModifier);
    ASSERT_EQ(form.PeriodTX->text(), QStringLiteral("1O0"));
    QTest::keyClick(form.PeriodTX, Qt::Key_Return);
    PeriodTick(1000);
    EXPECT_EQ(Received().size(), 1u);
    PeriodTick(1);
    EXPECT_EQ(Received().size(), 2u);
}

TEST_F(SendModes, PeriodFieldTakesOnlyDigitsAndBackspaceFromTheKeyboard) {
    struct Row {
        const char* typed;
        bool backspace;
        const char* text;
    };
    const Row rows[] = {
        {"250", false, "250"},
        {"1a2 -3.+4", false, "1234"},
        {"99", true, "9"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        form.PeriodTX->clear();
        QTest::keyClicks(form.PeriodTX, QString::fromLatin1(row.typed));
        if (row.backspace) {
            QTest::keyClick(form.PeriodTX, Qt::Key_Backspace);
        }
        EXPECT_EQ(form.PeriodTX->text(), QString::fromLatin1(row.text));
    }
}

TEST_F(SendModes, AfterAnswerWithoutAFileEveryPacketSendsTheCommandLine) {
    Command("Q");
    form.RBAfterAns->setChecked(true);
    Answer("ok");
    Answer("ok");
    EXPECT_EQ(Received(), (Commands{"Q", "Q"}));
    Command("");
    Answer("ok");
    EXPECT_EQ(Received(), (Commands{"Q", "Q"}));
    EXPECT_TRUE(program.env.modalWindows.isEmpty());
}

// Answers that end at line ends, with packets ending at line ends: an answer's last line
// sends the next command, a line with bytes behind it does not, and a lone CR waits for
// its LF or the inactivity time.
struct LineAnswer {
    const char* name;
    std::vector<std::string> reads;  // each read by one tick
    size_t sends;                    // once the inactivity time has run out
    friend void PrintTo(const LineAnswer& row, std::ostream* out) { *out << row.name; }
};

class AfterLineAnswers : public SendModes, public ::testing::WithParamInterface<LineAnswer> {};

TEST_P(AfterLineAnswers, SendOncePerLastLine) {
    auto* lineEnd = form.findChild<QAction*>(QStringLiteral("LineEndPackets"));
    ASSERT_NE(lineEnd, nullptr);
    lineEnd->trigger();
    form.state.rxTimeoutMs = 10;
    Command("Q");
    form.RBAfterAns->setChecked(true);
    for (const std::string& read : GetParam().reads) {
        Send(read);
        Tick();
    }
    Received();
    Tick(20);
    EXPECT_EQ(Received(), Commands(GetParam().sends, "Q"));
    EXPECT_EQ(form.rx->rxCount, 0);
}

INSTANTIATE_TEST_SUITE_P(
    , AfterLineAnswers,
    ::testing::Values(LineAnswer{"TwoLinesInOneRead", {"a\r\nb\r\n"}, 1},
                      LineAnswer{"TwoLinesInTwoReads", {"a\r\n", "b\r\n"}, 2},
                      LineAnswer{"ALineWithThePartOfTheNextBehindIt", {"a\r\nb"}, 1},
                      LineAnswer{"ALoneCrWaitsForTheInactivityTime", {"ok\r"}, 1},
                      LineAnswer{"ALoneCrThenItsLf", {"ok\r", "\n"}, 1},
                      LineAnswer{"NoLineEnd", {"ok"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SendModes, APeriodicSendThatComesDueWhileAPacketGoesOutWaitsForIt) {
    Command("P");
    form.RBPeriod->setChecked(true);
    device.StopReading();
    form.TimerPeriodTimer();
    ASSERT_TRUE(OnItsWay());
    const int32_t sendsBefore = form.tx->queue.sendCount;
    program.env.Advance(1001);
    form.TimerPeriodTimer();
    program.env.Advance(5000);
    form.TimerPeriodTimer();
    // Nothing piles up behind the packet going out.
    EXPECT_EQ(form.tx->queue.waiting.Size(), 0u);
    EXPECT_EQ(form.tx->queue.sendCount, sendsBefore);

    device.ResumeReading();
    // The timer looks every millisecond while the due send waits for the line.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.tx->queue.sendCount == sendsBefore + 1; }, 5000));
    EXPECT_EQ(Received(), (Commands{"P", "P"}));
    // The period counts from the send that happened.
    const int32_t sentAt = program.env.clock.time().msecsSinceStartOfDay();
    EXPECT_EQ(form.modes->lastPeriodSend, sentAt);
    PeriodTick(1000);
    EXPECT_EQ(Received().size(), 2u);
    PeriodTick(1);
    EXPECT_EQ(Received().size(), 3u);
}

TEST_F(SendModes, AnAnswerWhileAPacketGoesOutSendsOnceTheLineIsFree) {
    Command("Q");
    form.RBAfterAns->setChecked(true);
    device.StopReading();
    form.ButtonSendClick();
    ASSERT_TRUE(OnItsWay());
    for (const char* answer : {"one", "two"}) {
        Send(answer);
        Tick();
        Tick();
    }
    EXPECT_EQ(Shown().size(), 3);  // the sent entry and both answers
    EXPECT_EQ(form.tx->queue.sendCount, 1);
    EXPECT_EQ(form.tx->queue.waiting.Size(), 0u);

    device.ResumeReading();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.tx->queue.sendCount == 2; }, 5000));
    EXPECT_EQ(Received(), (Commands{"Q", "Q"}));
    QTest::qWait(50);
    EXPECT_EQ(form.tx->queue.sendCount, 2);  // one step for the answers, not one each
}

// An automatic send refused for its length is told once, not at every period or answer,
// nor again after packets that went in between: a message box each time would leave the
// user no moment to reach the window. A send by hand (always told itself) or the mode
// selected again lets the next refusal be told.
struct AutomaticSendRow {
    const char* name;
    QRadioButton* TForm1::*button;
    std::function<void(SendModeFixture&)> trigger;  // one period, or one answer
};

void PrintTo(const AutomaticSendRow& row, std::ostream* out) {
    *out << row.name;
}

class RefusedAutomaticSend : public SendModes,
                             public ::testing::WithParamInterface<AutomaticSendRow> {
  protected:
    void Trigger() { GetParam().trigger(*this); }

  public:
    using SendModeFixture::Answer;
    using SendModeFixture::PeriodTick;
};

TEST_P(RefusedAutomaticSend, IsToldOnceUntilASendByHandOrTheModeSelectedAgain) {
    const QString tooLong = QStringLiteral("Пакет не отправлен: он длиннее 2048 байт.");
    const QString longTail(static_cast<qsizetype>(kMaxPacketSize), QLatin1Char('x'));
    Command("C");
    form.AddStrCmd->setText(longTail);
    (form.*GetParam().button)->setChecked(true);
    for (int i = 0; i < 3; ++i) {
        Trigger();
    }
    EXPECT_EQ(Messages(), QStringList{tooLong});
    EXPECT_EQ(form.tx->queue.sendCount, 0);

    form.AddStrCmd->setText(QStringLiteral("$0D"));
    Trigger();
    EXPECT_EQ(Received(), (Commands{"C"}));
    form.AddStrCmd->setText(longTail);
    Trigger();
    EXPECT_EQ(Messages().size(), 1);

    form.ButtonSendClick();
    form.ButtonSendClick();
    EXPECT_EQ(Messages().size(), 3);
    Trigger();
    Trigger();
    EXPECT_EQ(Messages().size(), 4);

    form.RBManual->setChecked(true);
    (form.*GetParam().button)->setChecked(true);
    Trigger();
    Trigger();
    EXPECT_EQ(Messages(), QStringList(5, tooLong));
    EXPECT_EQ(Received(), (Commands{"C"}));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RefusedAutomaticSend,
    ::testing::Values(AutomaticSendRow{"Periodic", &TForm1::RBPeriod,
                                       [](SendModeFixture& f) {
                                           static_cast<RefusedAutomaticSend&>(f).PeriodTick(1001);
                                       }},
                      AutomaticSendRow{"AfterAnswer", &TForm1::RBAfterAns,
                                       [](SendModeFixture& f) {
                                           static_cast<RefusedAutomaticSend&>(f).Answer("ok");
                                       }}),
    [](const ::testing::TestParamInfo<AutomaticSendRow>& info) {
        return std::string(info.param.name);
    });

}  // namespace
