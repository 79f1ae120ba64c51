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
    if (state.sendBusy) {
        return;
    }
    SendGuard guard(state.sendBusy);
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
    if (composed.packet.size() > kMaxPacketSize) {
        Env().MessageBox(this, QStringLiteral("Пакет не отправлен: он длиннее 2048 байт."));
        return;
    }
    if (tx->waiting.Full()) {
        Env().MessageBox(this, kQueueFull);
        return;
    }
    tx->history.Record(command.recorded);
    // With nothing going out the packet's turn comes in this call; otherwise it waits
    // until the packets before it have left (send_state.h).
    tx->waiting.Push(std::move(composed));
    tx->RunWriter();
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

void TForm1::SendNextPacket() {
    std::optional<Composition> packet = tx->waiting.Pop();
    if (!packet) {
        return;
    }
    // What the device sent meanwhile becomes received entries ahead of the sent one, so
    // the purge finds nothing of it to drop. Every entry is in the log file before the
    // next step: a failed write ends the send here (reported), before any byte.
    if (!TakeInBeforePurge()) {
        return;
    }
    if (!AddLogLine(MakeLogLine(LogDirection::TX, packet->body), false, &tx->outgoingEntry)) {
        return;
    }
    const int size = static_cast<int>(packet->packet.size());
    state.txTotalBytes += static_cast<uint32_t>(size);
    // The line first: the captions' layout is not worth a key's bytes waiting for it.
    PortWrite(packet->packet.data(), size);
    ShowByteTotals();
    state.sendCount += 1;
    ShowSendCount();
}

void TForm1::DropOutgoingPackets() {
    tx->DropPackets();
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
