// The one send operation and the manual ways of sending: the send button and the keys
// of the command line.
#include <QKeyEvent>
#include <optional>
#include <utility>

#include "app/main_window.h"
#include "app/open_port_window.h"
#include "platform/edit_field.h"
#include "platform/environment.h"
#include "platform/static_text.h"
#include "tx/command_encoding.h"
#include "tx/drop_down.h"
#include "tx/outgoing_command.h"
#include "tx/send_state.h"

namespace {

const QString kTooLong = QStringLiteral("Пакет не отправлен: он длиннее 2048 байт.");
const QString kQueueFull = QStringLiteral("Пакет не отправлен: очередь отправки заполнена.");

}  // namespace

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
    if (!state.PortOpen()) {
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
        Env().MessageBox(this, *refusal == SendRefusal::TooLong ? kTooLong : kQueueFull);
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
