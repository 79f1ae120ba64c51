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
#include "platform/text_codec.h"
#include "tx/command_encoding.h"
#include "tx/drop_down.h"
#include "tx/send_state.h"

namespace {

const QString kQueueFull = QStringLiteral("Пакет не отправлен: очередь отправки заполнена.");

}  // namespace

std::string TForm1::ConvAddStr(const std::string& command) {
    // The command is in the device's encoding here (SendPortData): so is the tail.
    const DataMode mode = DataModeNow();
    return ::ConvAddStr(InDeviceEncoding(ToCp1251(AddStrCmd->text()), mode, state.textEncoding),
                        command, mode);
}

void TForm1::SendPortData(const std::string& command) {
    // A request made while a send runs (from a timer ticking inside a modal window) is
    // dropped without a trace.
    if (state.sendBusy) {
        return;
    }
    SendGuard guard(state.sendBusy);
    if (!state.PortOpen()) {
        if (OpenPortError != nullptr) {
            Env().ShowModal(*OpenPortError);
        }
        return;
    }
    if (command.empty()) {
        return;
    }
    // The command stays Windows-1251 for the history; the packet carries the device's
    // encoding, whatever the command came from (typed, a macro, a command file).
    const std::string sent = InDeviceEncoding(command, DataModeNow(), state.textEncoding);
    Composition composed = ComposePacket(sent, ConvAddStr(sent), DataModeNow());
    if (composed.packet.size() > kMaxPacketSize) {
        Env().MessageBox(this, QStringLiteral("Пакет не отправлен: он длиннее 2048 байт."));
        return;
    }
    if (tx->waiting.Full()) {
        Env().MessageBox(this, kQueueFull);
        return;
    }
    tx->history.Record(command);
    // With nothing going out the packet's turn comes in this call; otherwise it waits
    // until the packets before it have left (send_state.h).
    tx->waiting.Push(std::move(composed));
    tx->RunWriter();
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
    if (!AddLogLine(MakeLogLine(LogDirection::TX, packet->body))) {
        return;
    }
    const int size = static_cast<int>(packet->packet.size());
    state.txTotalBytes += static_cast<uint32_t>(size);
    ShowByteTotals();
    PortWrite(packet->packet.data(), size);
    state.sendCount += 1;
    ShowSendCount();
}

void TForm1::DropOutgoingPackets() {
    tx->DropPackets();
}

void TForm1::ButtonSendClick() {
    SendPortData(ToCp1251(MainStrCmd->text()));
}

bool TForm1::MainStrCmdKeyPress(QKeyEvent& event) {
    if (IsEnterKey(event)) {
        SendPortData(ToCp1251(MainStrCmd->text()));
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
