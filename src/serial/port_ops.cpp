// The port operations of the main window: listing the ports, opening the port chosen in
// the port bar with its line settings, closing it, and the few operations the receive
// and send paths use. Failures of the device are quiet here; the connection control
// decides what the user is told.
#include <unistd.h>

#include <QComboBox>
#include <QFile>

#include "app/main_window.h"
#include "platform/environment.h"
#include "platform/text_codec.h"
#include "platform/widget_helpers.h"
#include "serial/port_bar_settings.h"
#include "serial/port_list.h"
#include "serial/port_list_view.h"
#include "serial/port_messages.h"
#include "serial/port_tooltip.h"

namespace {

// The text of a number's combo box: the selected item's text, or the text the user typed
// when it matches no item, so any rate the adapter supports can be used.
std::string ComboText(const QComboBox* combo) {
    const int index = SelectedItem(combo);
    return ToCp1251(index >= 0 ? combo->itemText(index) : combo->currentText());
}

QString FileName(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

}  // namespace

PortTree TForm1::PortTreeNow() const {
    return PortTree{portListRoot, portDevRoot, portByIdRoot};
}

void TForm1::ScanPorts() {
    ComPort->clear();
    ComPort->setEditText(QString());
    const std::vector<PortEntry> ports = ListPorts(PortTreeNow());
    if (ports.empty() && !state.startupScan) {
        Env().MessageBox(this, QStringLiteral(":-("));
        Env().MessageBox(this, NoPortsFoundText());
    }
    for (const PortEntry& port : ports) {
        ComPort->addItem(FileName(port.path));
        ComPort->setItemData(ComPort->count() - 1, FileName(PortDetails(port)), kPortDetailsRole);
    }
    FitPortListWidth(ComPort);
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
    // Whatever the outcome, the receive side watches the descriptor that is now current,
    // and the line's error counters count from here.
    const PortResult result = OpenPortDevice();
    RxPortChanged();
    WatchLineErrors();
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
    const PortResult opened =
        state.portHandle.Open(path, portListRoot, ModemLinesFor(state.lineOptions));
    if (opened != PortResult::Ok) {
        return opened;
    }
    const LineSettings line = WithLineOptions(*settings, state.lineOptions);
    const PortResult applied = state.portHandle.Apply(line);
    if (applied != PortResult::Ok) {
        // The refused device is released at once, so it does not stay busy for other
        // programs and for the next open.
        state.portHandle.Close();
        return applied;
    }
    // Only a line that is open and set keeps its settings for the probe and the next open.
    state.lineSettings = line;
    const std::optional<PortEntry> entry = PortEntryForPath(path, PortTreeNow());
    state.openedIdentity = entry ? IdentityOf(*entry) : std::nullopt;
    state.latencyNote.reset();
    if (entry) {
        LowerLatency(entry->name);
    }
    ShowPortToolTip();
    return PortResult::Ok;
}

void TForm1::LowerLatency(const std::string& ttyName) {
    std::optional<int> timer = ReadLatencyTimer(portListRoot, ttyName);
    if (!LatencySplitsPackets(timer, state.rxTimeoutMs)) {
        return;
    }
    // A driver that refuses (or has no such flag) leaves the timer as it was; then the
    // user is told how to lower it, in the port field's tooltip, not in a message.
    if (state.portHandle.RequestLowLatency() == PortResult::Ok) {
        timer = ReadLatencyTimer(portListRoot, ttyName);
    }
    if (LatencySplitsPackets(timer, state.rxTimeoutMs)) {
        state.latencyNote =
            LatencyNote{*timer, LatencyTimerPath(portListRoot, ttyName), ::geteuid() == 0};
    }
}

bool TForm1::ChooseReopenPort() {
    const std::string current = PortDevicePath();
    const std::optional<std::string> path =
        ReopenPathFor(current, state.openedIdentity, PortTreeNow());
    if (!path) {
        return false;
    }
    if (*path != current) {
        ComPort->setEditText(FileName(*path));
    }
    return true;
}

void TForm1::ShowPortToolTip() {
    PortToolTipFacts facts;
    facts.path = PortDevicePath();
    if (const std::optional<PortEntry> entry = PortEntryForPath(facts.path, PortTreeNow())) {
        facts.details = PortDetails(*entry);
    }
    facts.options = state.lineOptions;
    if (state.PortOpen()) {
        facts.openLine = state.lineSettings;
        facts.readBack = state.portHandle.ReadBack();
    }
    facts.reopenFailure = state.reopenFailure;
    facts.latency = state.latencyNote;
    // Only a change is set: every setting is news of a changed tooltip to the widget,
    // and the reopen's attempts come once a second.
    const QString toolTip = LiteralToolTip(PortToolTip(facts));
    if (ComPort->toolTip() != toolTip) {
        ComPort->setToolTip(toolTip);
    }
}

void TForm1::ClosePort() {
    if (!state.PortOpen()) {
        return;
    }
    DropOutgoingPackets();
    state.portHandle.Discard();
    state.portHandle.Close();
    state.latencyNote.reset();
    ShowPortToolTip();
    RxPortChanged();
    WatchLineErrors();
}

bool TForm1::PortProbe() {
    return state.portHandle.IsOpen() &&
           state.portHandle.Apply(state.lineSettings) == PortResult::Ok;
}
