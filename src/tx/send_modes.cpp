// The send modes: the four mode buttons, the period field, the period timer and the
// after-answer step.
//
// The period in force changes when the editing of its field ends, by Enter or by the
// focus leaving the field, never at each key: typing 300 over 1000 passes through 3 and
// 30, which would pace sends a few milliseconds apart meanwhile. A text set by the
// program (the settings at start-up) is no editing and takes effect at once.
//
// The period timer is enabled and disabled as a 1 ms timer would be, but between ticks
// that can do something it rests: after each tick it sleeps until the period runs out
// or midnight comes (at most kPeriodMaxRestMs), and whatever else could make a tick
// matter sooner wakes it at once (the periodic mode selected, the period's text
// changed, the port opened). Its other ticks would only set doneMessagePending again,
// which nothing but its own end message clears, so every send and that flag come out
// as the 1 ms ticks would give them, without a wake-up every millisecond.
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "app/main_window.h"
#include "platform/edit_field.h"
#include "platform/environment.h"
#include "platform/text_codec.h"
#include "tx/send_mode_rules.h"
#include "tx/send_mode_state.h"
#include "tx/send_state.h"

SendModeState::SendModeState(QObject* parent) : QObject(parent) {
    afterAnswerWait.setSingleShot(true);
    afterAnswerWait.setInterval(1);
    afterAnswerWait.setTimerType(Qt::PreciseTimer);
}

namespace {

// What a tick of the period timer looks at, now.
PeriodInputs PeriodInputsNow(TForm1& form) {
    PeriodInputs in;
    in.periodMode = form.RBPeriod->isChecked();
    if (!in.periodMode) {
        return in;  // nothing else matters
    }
    in.now = Env().Now().time().msecsSinceStartOfDay();
    in.period = form.modes->period;
    in.portOpen = form.state.PortOpen();
    in.lineBusy = form.PacketOnItsWay();
    in.fileMode = form.modes->fileMode;
    in.index = form.modes->playbackIndex;
    in.lineCount = static_cast<int32_t>(form.modes->lines.size());
    in.cyclic = form.CiklSend->isChecked();
    return in;
}

// The controls each mode enables: SendStart, CiklSend; OldCmdList always.
void EnableForMode(TForm1& form, bool sendStart, bool cyclic) {
    form.SendStart->setEnabled(sendStart);
    form.CiklSend->setEnabled(cyclic);
    form.OldCmdList->setEnabled(true);
}

void ConnectModeButton(TForm1& form, QRadioButton* button, void (TForm1::*handler)()) {
    // A radio button's handler runs whenever it becomes selected, by the user or by code.
    QObject::connect(button, &QRadioButton::toggled, &form, [&form, handler](bool on) {
        if (on) {
            (form.*handler)();
        }
    });
}

}  // namespace

void TForm1::ConnectSendModeHandlers() {
    modes = new SendModeState(this);
    ConnectModeButton(*this, RBManual, &TForm1::RBManualClick);
    ConnectModeButton(*this, RBSel, &TForm1::RBSelClick);
    ConnectModeButton(*this, RBAfterAns, &TForm1::RBAfterAnsClick);
    ConnectModeButton(*this, RBPeriod, &TForm1::RBPeriodClick);
    PeriodTX->keyPressHandler = [this](QKeyEvent& e) { return PeriodTXKeyPress(e); };
    modes->period = PeriodFromText(ToCp1251(PeriodTX->text())).value_or(modes->period);
    connect(PeriodTX, &QLineEdit::editingFinished, this, &TForm1::PeriodTXExit);
    connect(PeriodTX, &QLineEdit::textChanged, this, [this] {
        // While the field has the keyboard focus it is being edited (the edits it makes
        // itself, as the cut of a paste to its length, included).
        if (!PeriodTX->hasFocus()) {
            PeriodTXExit();
        }
    });
    connect(TimerPeriod, &QTimer::timeout, this, &TForm1::TimerPeriodTimer);
    connect(&modes->afterAnswerWait, &QTimer::timeout, this, [this] {
        // The mode or the port changed while the answer waited: it drives nothing now.
        if (RBAfterAns->isChecked() && state.PortOpen()) {
            AfterAnswerStep();
        }
    });

    connect(ButtonReadFile, &QPushButton::clicked, this, &TForm1::ButtonReadFileClick);
    connect(SendStart, &QPushButton::clicked, this, &TForm1::SendStartClick);
    // A line becomes selected: by every click on a line, or by the keys (a change of the
    // current line with no mouse button down; a press's own change is its click's).
    connect(OldCmdList, &QListWidget::itemClicked, this, &TForm1::OldCmdListClick);
    connect(OldCmdList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && QApplication::mouseButtons() == Qt::NoButton) {
            OldCmdListClick();
        }
    });
}

void TForm1::RBManualClick() {
    EnableForMode(*this, true, false);
}

void TForm1::RBSelClick() {
    EnableForMode(*this, false, false);
}

void TForm1::RBAfterAnsClick() {
    EnableForMode(*this, true, true);
}

void TForm1::RBPeriodClick() {
    EnableForMode(*this, true, true);
    EnablePeriodTimer();
    WakePeriodTimer();  // it may be resting while another mode was selected
}

bool TForm1::PeriodTXKeyPress(QKeyEvent& event) {
    // Typed characters are the printable ones: Backspace, Delete and the editing
    // shortcuts (copy, paste, undo) are keys, and pass.
    const QString text = event.text();
    if (text.isEmpty() || !text.front().isPrint()) {
        return false;
    }
    return !(text.size() == 1 && text.front() >= QLatin1Char('0') &&
             text.front() <= QLatin1Char('9'));
}

void TForm1::PeriodTXExit() {
    const std::optional<int32_t> period = PeriodFromText(ToCp1251(PeriodTX->text()));
    if (period && *period != modes->period) {
        modes->period = *period;
        WakePeriodTimer();
    }
}

void TForm1::EnablePeriodTimer() {
    if (!TimerPeriod->isActive()) {
        TimerPeriod->start(1);
    }
}

void TForm1::WakePeriodTimer() {
    if (TimerPeriod->isActive()) {
        TimerPeriod->start(1);
    }
}

bool TForm1::PacketOnItsWay() const {
    return tx->queue.PacketOnItsWay();
}

void TForm1::TimerPeriodTimer() {
    modes->doneMessagePending = true;
    const PeriodInputs in = PeriodInputsNow(*this);
    const PeriodStep step = DecidePeriodTick(in, modes->lastPeriodSend);
    modes->lastPeriodSend = step.lastSend;
    switch (step.action) {
        case PeriodAction::None:
            break;
        case PeriodAction::SendCommandLine:
            SendCommandLine();
            break;
        case PeriodAction::SendFileLine:
            SendFileLine(modes->lines[static_cast<size_t>(in.index)]);
            ++modes->playbackIndex;
            break;
        case PeriodAction::RestartFile:
            modes->playbackIndex = 0;  // the first line follows one period later
            break;
        case PeriodAction::EndOfFile:
            // Stopped before its message shows, so no tick runs while it is open.
            TimerPeriod->stop();
            modes->playbackIndex = 0;
            if (modes->doneMessagePending) {
                modes->doneMessagePending = false;
                Env().MessageBox(this, AllCommandsSentText());
            }
            return;
    }
    if (TimerPeriod->isActive()) {
        TimerPeriod->start(PeriodRestMs(PeriodInputsNow(*this), modes->lastPeriodSend));
    }
}

void TForm1::AfterAnswerStep() {
    if (modes->endMessageOpen) {
        return;
    }
    // Automatic sends never pile up: the step waits until the packet going out has left.
    if (PacketOnItsWay()) {
        modes->afterAnswerWait.start();
        return;
    }
    const AfterAnswer next =
        DecideAfterAnswer(modes->fileMode, modes->playbackIndex,
                          static_cast<int32_t>(modes->lines.size()), CiklSend->isChecked());
    switch (next.action) {
        case AfterAnswerAction::SendCommandLine:
            SendCommandLine();
            break;
        case AfterAnswerAction::SendFileLine:
            SendFileLine(modes->lines[static_cast<size_t>(next.line)]);
            modes->playbackIndex = next.line + 1;
            break;
        case AfterAnswerAction::EndOfFile:
            // The position goes back to the first line once the message is closed, so
            // the packets that arrive while it is open find the end again.
            modes->endMessageOpen = true;
            Env().MessageBox(this, AllCommandsSentText());
            modes->endMessageOpen = false;
            modes->playbackIndex = 0;
            break;
        case AfterAnswerAction::None:
            modes->playbackIndex = next.line;
            break;
    }
}

void TForm1::CyclicRestart() {
    if (CiklSend->isChecked() && RBPeriod->isChecked()) {
        EnablePeriodTimer();
    }
}
