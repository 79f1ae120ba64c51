// The window's side of sending: the controls of the command line, the tail and the
// history, and the one send operation, shown from the send queue (tx/send_queue.h),
// which decides. The send modes and the command-file playback: send_mode_view.cpp.
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "app/main_window.h"
#include "app/open_port_window.h"
#include "app/view_steps.h"
#include "platform/edit_field.h"
#include "platform/environment.h"
#include "platform/static_text.h"
#include "rx/receive_state.h"
#include "serial/serial_link.h"
#include "tx/drop_down.h"
#include "tx/history_file.h"
#include "tx/outgoing_command.h"
#include "tx/send_mode_state.h"
#include "tx/send_state.h"

namespace {

// The send queue's seams into the window: the port, the receive side's take-in, the log
// and the statistics captions.
SendSeams WindowSeams(TForm1& form) {
    SendSeams seams;
    seams.port = [&form]() -> SerialPort* {
        return form.PortOpen() ? &form.link->Port() : nullptr;
    };
    seams.baudRate = [&form] { return form.link->Settings().baudRate; };
    seams.takeIn = [&form] { return form.rx->TakeIn(); };
    seams.logSent = [&form](const std::string& body, std::optional<LogEntryRef>& shownAs) {
        return form.AddLogLine(form.MakeLogLine(LogDirection::TX, body), false, &shownAs);
    };
    seams.bytesCounted = [&form] { form.ShowByteTotals(); };
    seams.sendCounted = [&form] { form.ShowSendCount(); };
    seams.givenUp = [&form](std::optional<LogEntryRef> entry) {
        if (entry) {
            form.MarkLogEntry(*entry);
        }
        form.ShowStatisticsToolTip();
    };
    return seams;
}

}  // namespace

// ----- The controls of sending

void ConnectSendHandlers(TForm1& form) {
    form.tx = new SendState(WindowSeams(form), &form);
    // The lists' key and focus events; the template list takes no key release.
    new DropDownEvents(
        form.FastOldCmd,
        {[&form](QKeyEvent& e) { return form.FastOldCmdKeyPress(e); },
         [&form](QKeyEvent& e) { form.FastOldCmdKeyUp(e); }, [&form] { form.FastOldCmdExit(); }});
    new DropDownEvents(form.LBTail, {[&form](QKeyEvent& e) { return form.LBTailKeyPress(e); },
                                     {},
                                     [&form] { form.LBTailExit(); }});

    QObject::connect(form.ButtonSend, &QPushButton::clicked, &form, &TForm1::ButtonSendClick);
    form.MainStrCmd->keyPressHandler = [&form](QKeyEvent& e) { return form.MainStrCmdKeyPress(e); };
    QObject::connect(form.MainStrCmd, &EditField::KeyReleased, &form,
                     [&form](QKeyEvent* e) { form.MainStrCmdKeyUp(*e); });

    form.AddStrCmd->keyPressHandler = [&form](QKeyEvent& e) { return form.AddStrCmdKeyPress(e); };
    QObject::connect(form.AddStrCmd, &EditField::KeyReleased, &form,
                     [&form](QKeyEvent* e) { form.AddStrCmdKeyUp(*e); });
    // A radio button's handler runs whenever it becomes selected, by the user or by code.
    QObject::connect(form.RBASCII, &QRadioButton::toggled, &form, [&form](bool on) {
        if (on) {
            form.RBASCIIClick();
        }
    });
    QObject::connect(form.RBHEX, &QRadioButton::toggled, &form, [&form](bool on) {
        if (on) {
            form.RBHEXClick();
        }
    });

    QObject::connect(form.Str1, &StaticText::Clicked, &form, &TForm1::Str1Click);
    QObject::connect(form.Str2, &StaticText::Clicked, &form, &TForm1::Str2Click);
    ConnectSendModeHandlers(form);
}

// ----- The one send operation and the manual ways of sending: the send button and the
// keys of the command line

std::string TForm1::ConvAddStr(const std::string& command) {
    // The command is in the device's encoding here (SendCommand): so is the typed tail.
    const DataMode mode = DataModeNow();
    return ::ConvAddStr(TypedInDeviceEncoding(AddStrCmd->text(), mode, state.textEncoding), command,
                        mode);
}

void TForm1::SendCommand(const OutgoingCommand& command) {
    // A request made while a send runs (from a timer ticking inside a modal window) is
    // dropped without a trace.
    SendQueue& queue = tx->queue;
    if (queue.busy) {
        return;
    }
    SendGuard guard(queue.busy);
    if (!modes->sendingAutomatically) {
        modes->automaticRefusalTold = false;  // the user is at the window
    }
    if (!PortOpen()) {
        if (OpenPortError != nullptr) {
            Env().ShowModal(*OpenPortError);
        }
        return;
    }
    if (command.bytes.empty()) {
        return;
    }
    // The sent entry's body is the packet, the bytes that went out, as a received entry
    // holds what came in: the view reads both directions in the device's encoding, and
    // the log file records the line as it was.
    const DataMode mode = DataModeNow();
    Composition composed = ComposePacket(command.bytes, ConvAddStr(command.bytes), mode);
    if (const std::optional<SendRefusal> refusal = queue.Refusal(composed)) {
        if (modes->sendingAutomatically) {
            if (modes->automaticRefusalTold) {
                return;
            }
            modes->automaticRefusalTold = true;
        }
        Env().MessageBox(this, QString::fromStdString(RefusalMessage(*refusal)));
        return;
    }
    tx->history.Record(command.recorded);
    // With nothing going out the packet's turn comes in this call; otherwise it waits
    // until the packets before it have left (tx/send_queue.h).
    queue.Push(std::move(composed));
}

void TForm1::SendPortData(const std::string& command) {
    SendCommand(ProgramCommand(command, DataModeNow(), state.textEncoding));
}

void TForm1::SendCommandLine() {
    SendCommand(TypedCommand(MainStrCmd->text(), DataModeNow(), state.textEncoding));
}

void TForm1::SendFileLine(const std::string& line) {
    SendCommand(FileCommand(line, DataModeNow(), state.textEncoding));
}

void TForm1::PortWrite(const char* bytes, int n) {
    tx->queue.PortWrite(bytes, n);
}

void TForm1::DropOutgoingPackets() {
    tx->queue.DropPackets();
}

void TForm1::ButtonSendClick() {
    SendCommandLine();
}

bool TForm1::MainStrCmdKeyPress(QKeyEvent& event) {
    if (IsEnterKey(event)) {
        SendCommandLine();
        return true;
    }
    if (event.key() == Qt::Key_Escape) {
        MainStrCmd->clear();
        return true;
    }
    return false;
}

void TForm1::MainStrCmdKeyUp(QKeyEvent& event) {
    // A held key repeats its presses only: the key comes up once, when let go.
    if (event.key() == Qt::Key_Down && !event.isAutoRepeat()) {
        OpenHistoryDropDown();
    }
}

// ----- The tail field, its list of checksum templates and the default tails of the
// data-mode buttons

void TForm1::RBASCIIClick() {
    AddStrCmd->setText(QStringLiteral("$0D"));
}

void TForm1::RBHEXClick() {
    AddStrCmd->clear();
}

bool TForm1::AddStrCmdKeyPress(QKeyEvent& event) {
    if (IsEnterKey(event)) {
        return true;
    }
    if (event.key() == Qt::Key_Escape) {
        AddStrCmd->clear();
        return true;
    }
    return false;
}

void TForm1::AddStrCmdKeyUp(QKeyEvent& event) {
    if (event.key() == Qt::Key_Down && !event.isAutoRepeat()) {
        ShowDropDown(LBTail);
    }
}

void TForm1::Str2Click() {
    ToggleDropDown(LBTail);
}

bool TForm1::LBTailKeyPress(QKeyEvent& event) {
    return DropDownKeyPress(LBTail, AddStrCmd, event);
}

void TForm1::LBTailExit() {
    LBTail->hide();
}

// ----- The history's drop-down list under the command line, and the steps that load
// and save its file at start-up and shut-down

void TForm1::ReadOldCmd() {
    FastOldCmd->clear();
    for (const std::string& entry : tx->history.Listed()) {
        FastOldCmd->addItem(FromCp1251(entry));
    }
}

void TForm1::OpenHistoryDropDown() {
    ReadOldCmd();
    ShowDropDown(FastOldCmd);
}

void TForm1::Str1Click() {
    ReadOldCmd();
    ToggleDropDown(FastOldCmd);
}

bool TForm1::FastOldCmdKeyPress(QKeyEvent& event) {
    // Taking an entry only fills the command line; nothing is sent.
    return DropDownKeyPress(FastOldCmd, MainStrCmd, event);
}

void TForm1::FastOldCmdKeyUp(QKeyEvent&) {
    // Releasing a key in the history list does nothing.
}

void TForm1::FastOldCmdExit() {
    FastOldCmd->hide();
}

bool LoadHistory(TForm1& form) {
    const FileError failure = LoadHistoryFile(kHistoryFileName, form.tx->history);
    form.files.historyLoad.Record(failure);
    if (failure.Failed()) {
        Env().MessageBox(&form, FileErrorText(failure));
        return false;
    }
    form.ReadOldCmd();
    return true;
}

bool SaveHistory(TForm1& form) {
    // A file that was not loaded holds what this run never saw: it is left as it is.
    if (!form.files.historyLoad.MayWriteBack()) {
        return true;
    }
    const FileError failure = SaveHistoryFile(kHistoryFileName, form.tx->history);
    if (failure.Failed()) {
        Env().MessageBox(&form, FileErrorText(failure));
        return false;
    }
    return true;
}
