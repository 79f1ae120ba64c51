// The one send operation and the manual ways of sending: the send button and the keys
// of the command line.
#include <QKeyEvent>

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

// Holds the re-entry guard for the whole of one send, whichever way it ends.
class SendGuard {
  public:
    explicit SendGuard(bool& flag) : busy(flag) { busy = true; }
    ~SendGuard() { busy = false; }
    SendGuard(const SendGuard&) = delete;
    SendGuard& operator=(const SendGuard&) = delete;

  private:
    bool& busy;
};

}  // namespace

std::string TForm1::ConvAddStr(const std::string& command) {
    return ::ConvAddStr(ToCp1251(AddStrCmd->text()), command, DataModeNow());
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
    const Composition composed = ComposePacket(command, ConvAddStr(command), DataModeNow());
    if (composed.packet.size() > kMaxPacketSize) {
        Env().MessageBox(this, QStringLiteral("Пакет не отправлен: он длиннее 2048 байт."));
        return;
    }
    tx->history.Record(command);
    // The entry is logged before the bytes go out; a failed write of the log file ends
    // the send here (the failure has been reported).
    if (!AddLogLine(MakeLogLine(LogDirection::TX, composed.body))) {
        return;
    }
    const int size = static_cast<int>(composed.packet.size());
    state.txTotalBytes += static_cast<uint32_t>(size);
    ShowByteTotals();
    PortWrite(composed.packet.data(), size);
    state.sendCount += 1;
    ShowSendCount();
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
