// The port operations of the main window: listing the ports, opening the port chosen in
// the port bar with its line settings, closing it, and the few operations the receive
// and send paths use. Failures of the device are quiet here; the connection control
// decides what the user is told.
#include <QComboBox>

#include "app/main_window.h"
#include "platform/environment.h"
#include "platform/text_codec.h"
#include "platform/widget_helpers.h"
#include "serial/port_list.h"

namespace {

// The number in the combo box: the selected item's text, or the text the user typed
// when it matches no item, so any rate the adapter supports can be used.
std::optional<uint32_t> ComboNumber(const QComboBox* combo) {
    const int index = SelectedItem(combo);
    const QString text = index >= 0 ? combo->itemText(index) : combo->currentText();
    return ParsePositiveNumber(ToCp1251(text));
}

}  // namespace

void TForm1::ScanPorts() {
    ComPort->clear();
    ComPort->setEditText(QString());
    const std::vector<std::string> ports = ListSerialPorts(portListRoot);
    if (ports.empty() && !state.startupScan) {
        Env().MessageBox(this, QStringLiteral(":-("));
        Env().MessageBox(
            this, QStringLiteral(
                      "Запустите программу от имени администратора или выберите порт вручную"));
    }
    for (const std::string& port : ports) {
        ComPort->addItem(FromCp1251(port));
    }
    if (!ports.empty()) {
        ComPort->setCurrentIndex(0);
        return;
    }
    for (int n = 1; n <= 9; ++n) {
        ComPort->addItem(QStringLiteral("COM%1").arg(n));
    }
    SelectItem(ComPort, -1);
}

void TForm1::BTRescanClick() {
    ScanPorts();
}

bool TForm1::OpenPort() {
    // Whatever the outcome, the receive side watches the descriptor that is now current.
    const bool opened = OpenPortDevice();
    RxPortChanged();
    return opened;
}

bool TForm1::OpenPortDevice() {
    const std::string name = ToCp1251(ComPort->currentText());
    const std::optional<uint32_t> baudRate = ComboNumber(BaudRate);
    const std::optional<uint32_t> dataBits = ComboNumber(ComBits);
    switch (SelectedItem(ComStopBits)) {
        case 0:
            state.lineSettings.stopBits = OneStopBit;
            break;
        case 1:
            state.lineSettings.stopBits = OneAndHalfStopBits;
            break;
        case 2:
            state.lineSettings.stopBits = TwoStopBits;
            break;
        default:
            break;  // no item: the previous setting carries over
    }
    if (name.empty()) {
        Env().MessageBox(this, QStringLiteral("Выбери порт!"));
    }
    if (PortProbe()) {
        state.portHandle.Close();
    }
    Env().Wait(5);
    // A rate or a data-bit count that is no positive number cannot configure any line;
    // the open fails as for a device that refuses its settings, before touching it.
    if (name.empty() || !baudRate || !dataBits || *dataBits > 255) {
        state.portHandle.Close();
        return false;
    }
    if (state.portHandle.Open(DevicePathForName(name)) != PortResult::Ok) {
        return false;
    }
    state.lineSettings.baudRate = *baudRate;
    state.lineSettings.byteSize = static_cast<uint8_t>(*dataBits);
    state.lineSettings.parity = 0;
    if (state.portHandle.Apply(state.lineSettings) != PortResult::Ok) {
        // The refused device is released at once, so it does not stay busy for other
        // programs and for the next open.
        state.portHandle.Close();
        return false;
    }
    return true;
}

void TForm1::ClosePort() {
    if (!state.PortOpen()) {
        return;
    }
    state.portHandle.Discard();
    state.portHandle.Close();
    RxPortChanged();
}

bool TForm1::PortProbe() {
    return state.portHandle.IsOpen() &&
           state.portHandle.Apply(state.lineSettings) == PortResult::Ok;
}
