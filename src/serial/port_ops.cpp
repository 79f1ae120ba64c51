// The port operations of the main window: listing the ports, opening the port chosen in
// the port bar with its line settings, closing it, and the few operations the receive
// and send paths use. Failures of the device are quiet here; the connection control
// decides what the user is told.
#include <QComboBox>
#include <QFile>

#include "app/main_window.h"
#include "platform/environment.h"
#include "platform/text_codec.h"
#include "platform/widget_helpers.h"
#include "serial/port_bar_settings.h"
#include "serial/port_list.h"
#include "serial/port_messages.h"

namespace {

// The text of a number's combo box: the selected item's text, or the text the user typed
// when it matches no item, so any rate the adapter supports can be used.
std::string ComboText(const QComboBox* combo) {
    const int index = SelectedItem(combo);
    return ToCp1251(index >= 0 ? combo->itemText(index) : combo->currentText());
}

}  // namespace

void TForm1::ScanPorts() {
    ComPort->clear();
    ComPort->setEditText(QString());
    const std::vector<std::string> ports = ListSerialPorts(portListRoot);
    if (ports.empty() && !state.startupScan) {
        Env().MessageBox(this, QStringLiteral(":-("));
        Env().MessageBox(this, NoPortsFoundText());
    }
    for (const std::string& port : ports) {
        ComPort->addItem(QFile::decodeName(QByteArray::fromStdString(port)));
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

PortResult TForm1::OpenPort() {
    // Whatever the outcome, the receive side watches the descriptor that is now current.
    const PortResult result = OpenPortDevice();
    RxPortChanged();
    return result;
}

std::string TForm1::PortDevicePath() const {
    // A path is the file system's bytes, never Windows-1251: that is only for the line.
    return DevicePathForName(QFile::encodeName(ComPort->currentText()).toStdString());
}

PortResult TForm1::OpenPortDevice() {
    const std::string path = PortDevicePath();
    const std::optional<LineSettings> settings = LineSettingsFromPortBar(
        {ComboText(BaudRate), ComboText(ComBits), SelectedItem(ComStopBits)}, state.lineSettings);
    if (path.empty()) {
        Env().MessageBox(this, QStringLiteral("Выбери порт!"));
    }
    if (PortProbe()) {
        state.portHandle.Close();
    }
    Env().Wait(5);
    if (path.empty()) {
        state.portHandle.Close();
        return PortResult::NotFound;
    }
    // Settings that no line can take fail the open before the device is touched.
    if (!settings) {
        state.portHandle.Close();
        return PortResult::BadSettings;
    }
    const PortResult opened = state.portHandle.Open(path, portListRoot);
    if (opened != PortResult::Ok) {
        return opened;
    }
    const PortResult applied = state.portHandle.Apply(*settings);
    if (applied != PortResult::Ok) {
        // The refused device is released at once, so it does not stay busy for other
        // programs and for the next open.
        state.portHandle.Close();
        return applied;
    }
    // Only a line that is open and set keeps its settings for the probe and the next open.
    state.lineSettings = *settings;
    return PortResult::Ok;
}

void TForm1::ClosePort() {
    if (!state.PortOpen()) {
        return;
    }
    DropOutgoingPackets();
    state.portHandle.Discard();
    state.portHandle.Close();
    RxPortChanged();
}

bool TForm1::PortProbe() {
    return state.portHandle.IsOpen() &&
           state.portHandle.Apply(state.lineSettings) == PortResult::Ok;
}
