// The window's side of the send modes and the command-file playback: the mode buttons,
// the period field and timer, the after-answer step, the file view that replaces the
// macro grid; shown from the send modes' state (tx/send_mode_state.h), which decides.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "app/main_window.h"
#include "platform/edit_field.h"
#include "platform/environment.h"
#include "platform/static_text.h"
#include "tx/command_file.h"
#include "tx/outgoing_command.h"
#include "tx/send_mode_rules.h"
#include "tx/send_mode_state.h"
#include "tx/send_state.h"

// ----- The send modes: the four mode buttons, the period field, the period timer and
// the after-answer step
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
    in.portOpen = form.PortOpen();
    in.lineBusy = form.PacketOnItsWay();
    in.fileMode = form.modes->fileMode;
    in.index = form.modes->playbackIndex;
    in.lineCount = static_cast<int32_t>(form.modes->lines.size());
    in.cyclic = form.CiklSend->isChecked();
    return in;
}

// The controls each mode enables: SendStart, CiklSend; OldCmdList always. A refusal of
// the mode's sends is told again.
void EnableForMode(TForm1& form, bool sendStart, bool cyclic) {
    form.modes->automaticRefusalTold = false;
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

// Enables the period timer; an enabled one goes on as it is.
void EnablePeriodTimer(QTimer* timer) {
    if (!timer->isActive()) {
        timer->start(1);
    }
}

}  // namespace

// Connects the mode buttons, PeriodTX, the period timer and the file view.
void ConnectSendModeHandlers(TForm1& form) {
    form.modes = new SendModeState(&form);
    ConnectModeButton(form, form.RBManual, &TForm1::RBManualClick);
    ConnectModeButton(form, form.RBSel, &TForm1::RBSelClick);
    ConnectModeButton(form, form.RBAfterAns, &TForm1::RBAfterAnsClick);
    ConnectModeButton(form, form.RBPeriod, &TForm1::RBPeriodClick);
    form.PeriodTX->keyPressHandler = [&form](QKeyEvent& e) { return form.PeriodTXKeyPress(e); };
    form.modes->period =
        PeriodFromText(ToCp1251(form.PeriodTX->text())).value_or(form.modes->period);
    QObject::connect(form.PeriodTX, &QLineEdit::editingFinished, &form, &TForm1::PeriodTXExit);
    QObject::connect(form.PeriodTX, &QLineEdit::textChanged, &form, [&form] {
        // While the field has the keyboard focus it is being edited (the edits it makes
        // itself, as the cut of a paste to its length, included).
        if (!form.PeriodTX->hasFocus()) {
            form.PeriodTXExit();
        }
    });
    QObject::connect(form.TimerPeriod, &QTimer::timeout, &form, &TForm1::TimerPeriodTimer);
    QObject::connect(&form.modes->afterAnswerWait, &QTimer::timeout, &form, [&form] {
        // The mode or the port changed while the answer waited: it drives nothing now.
        if (form.RBAfterAns->isChecked() && form.PortOpen()) {
            form.AfterAnswerStep();
        }
    });

    QObject::connect(form.ButtonReadFile, &QPushButton::clicked, &form,
                     &TForm1::ButtonReadFileClick);
    QObject::connect(form.SendStart, &QPushButton::clicked, &form, &TForm1::SendStartClick);
    // A line becomes selected: by every click on a line, or by the keys (a change of the
    // current line with no mouse button down; a press's own change is its click's).
    QObject::connect(form.OldCmdList, &QListWidget::itemClicked, &form, &TForm1::OldCmdListClick);
    QObject::connect(form.OldCmdList, &QListWidget::currentRowChanged, &form, [&form](int row) {
        if (row >= 0 && QApplication::mouseButtons() == Qt::NoButton) {
            form.OldCmdListClick();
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
    EnablePeriodTimer(TimerPeriod);
    WakePeriodTimer();  // it may be resting while another mode was selected
}

bool TForm1::PeriodTXKeyPress(QKeyEvent& event) {
    const QString text = event.text();
    return PeriodKeyRefused(!text.isEmpty() && text.front().isPrint(), text.toStdString());
}

void TForm1::PeriodTXExit() {
    const std::optional<int32_t> period = PeriodFromText(ToCp1251(PeriodTX->text()));
    if (period && *period != modes->period) {
        modes->period = *period;
        WakePeriodTimer();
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
    const AutomaticSends automatic(*modes);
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
    const AutomaticSends automatic(*modes);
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
        EnablePeriodTimer(TimerPeriod);
    }
}

// ----- Command-file playback: the file view that replaces the macro grid ("Из файла" and
// "Назад"), a click on a file line, and "Отправить из файла". The lines are kept as the
// file's bytes and go out as they are (FileCommand); they are shown as the device's
// encoding reads them.

namespace {

const QString kListNameTip = QStringLiteral("Список откроется по двойному клику");

// The listed lines into the view, and kept as read for sending.
void ShowCommandLines(TForm1& form, std::vector<std::string> lines) {
    form.OldCmdList->clear();
    for (const std::string& line : lines) {
        form.OldCmdList->addItem(DeviceText(line, form.state.textEncoding));
    }
    form.modes->lines = std::move(lines);
}

// The file view in place of the macro view, or back.
void ShowFileView(TForm1& form, bool file) {
    form.CBLists->setVisible(!file);
    form.CiklSend->setVisible(file);
    form.STListName->setVisible(file);
    form.OldCmdList->setVisible(file);
    form.SendStart->setVisible(file);
    form.EditAllCmd->setVisible(!file);
    form.RBName->setVisible(!file);
    form.RbData->setVisible(!file);
}

}  // namespace

void TForm1::ButtonReadFileClick() {
    if (modes->fileMode) {
        ButtonReadFile->setText(QStringLiteral("Из файла"));
        modes->fileMode = false;
        STListName->SetCaption(FromCp1251(macroPanel.Current().ListName()));
        STListName->setToolTip(kListNameTip);
        // It shares its place with the list selector again, and its width.
        STListName->resize(CBLists->width(), STListName->height());
        ShowCommandLines(*this, {});
        ShowFileView(*this, false);
        return;  // the position and the period timer go on as they are
    }
    const QString path = Env().OpenFileName(this, QString());
    if (path.isEmpty()) {
        return;
    }
    ButtonReadFile->setText(QStringLiteral("Назад"));
    modes->fileMode = true;
    modes->playbackIndex = 0;
    STListName->setToolTip(QString());
    // The file's name reaches up to the button.
    STListName->resize(STListName->x() + ButtonReadFile->x() - 20, STListName->height());
    CiklSend->setEnabled(RBAfterAns->isChecked() || RBPeriod->isChecked());
    OldCmdList->setEnabled(true);
    ShowFileView(*this, true);
    STListName->SetCaption(path);

    CommandFile file;
    const FileError failure = ReadCommandFile(QFile::encodeName(path).toStdString(), file);
    ShowCommandLines(*this, std::move(file.lines));
    if (failure.Failed()) {
        Env().MessageBox(this, FileErrorText(failure));
        return;
    }
    if (file.linesRead == kMaxCommandFileLines || file.cut) {
        Env().MessageBox(this, QString::fromStdString(BigFileMessage(file)));
    }
}

void TForm1::OldCmdListClick() {
    const int row = OldCmdList->currentRow();
    if (row < 0 || row >= static_cast<int>(modes->lines.size())) {
        return;
    }
    // The list takes no click while the line is sent (the open-the-port window may show).
    OldCmdList->setEnabled(false);
    const std::string line = modes->lines[static_cast<size_t>(row)];
    if (RBSel->isChecked()) {
        SendFileLine(line);
    } else {
        // Read as the device reads it, so that the command line sends the same bytes.
        MainStrCmd->setText(DeviceText(line, state.textEncoding));
    }
    OldCmdList->setEnabled(true);
    MainStrCmd->setFocus();
}

void TForm1::SendStartClick() {
    StartSendCommands();
}

void TForm1::StartSendCommands() {
    modes->automaticRefusalTold = false;
    if (RBManual->isChecked() || RBAfterAns->isChecked()) {
        const auto index = static_cast<size_t>(modes->playbackIndex);
        if (index < modes->lines.size()) {
            SendFileLine(modes->lines[index]);
            ++modes->playbackIndex;
        } else {
            modes->playbackIndex = 0;
            Env().MessageBox(this, AllCommandsSentText());
        }
    } else if (RBPeriod->isChecked()) {
        EnablePeriodTimer(TimerPeriod);
    }
}
