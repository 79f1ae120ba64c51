// The window's side of the link (serial/serial_link.h): the port list of ComPort, what an
// open asks for as the port bar shows it, the user's connect and disconnect, the
// once-a-second check, the port field's colour, description and tooltip, the port bar's
// context menu, the step after a connection, and the port operations the receive and
// send paths use. The link decides; this file only shows what it reports.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <string_view>

#include "app/accessible_names.h"
#include "app/main_window.h"
#include "app/port_bar_menu.h"
#include "platform/environment.h"
#include "platform/text_codec.h"
#include "platform/widget_helpers.h"
#include "rx/receive_state.h"
#include "serial/port_list.h"
#include "serial/port_list_view.h"
#include "serial/port_messages.h"
#include "serial/port_tooltip.h"
#include "serial/serial_link.h"
#include "tx/send_mode_state.h"
#include "tx/send_state.h"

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

void TForm1::ConnectLinkHandlers() {
    connect(link, &SerialLink::opened, this, [this] { ShowLink(LinkState::Open); });
    connect(link, &SerialLink::reopened, this, [this] { ShowLink(LinkState::Open); });
    connect(link, &SerialLink::lost, this, [this] { ShowLink(LinkState::Lost); });
    connect(link, &SerialLink::reopening, this, [this] { ShowLink(LinkState::Reopening); });
    connect(link, &SerialLink::closed, this, [this] { ShowLink(LinkState::Closed); });
    connect(link, &SerialLink::settled, this, &TForm1::PortConnected);
    connect(link, &SerialLink::portMoved, this,
            [this](const std::string& path) { ComPort->setEditText(FileName(path)); });
    connect(link, &SerialLink::noPortChosen, this,
            [this] { Env().MessageBox(this, QStringLiteral("Выбери порт!")); });
    connect(link, &SerialLink::closing, this, &TForm1::DropOutgoingPackets);
    // The receive side watches the descriptor that is now current, and the line's error
    // counters count from here.
    connect(link, &SerialLink::portChanged, this, [this] {
        RxPortChanged();
        WatchLineErrors();
    });
    connect(link, &SerialLink::hungUp, this, &TForm1::PortHungUp);
    connect(link, &SerialLink::factsChanged, this, &TForm1::ShowPortToolTip);
}

bool TForm1::PortOpen() const {
    return link->IsOpen();
}

void TForm1::ScanPorts() {
    ComPort->clear();
    ComPort->setEditText(QString());
    const std::vector<PortEntry> ports = ListPorts(link->Tree());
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

std::string TForm1::PortDevicePath() const {
    // A path is the file system's bytes, never Windows-1251: that is only for the line.
    return DevicePathForName(QFile::encodeName(ComPort->currentText()).toStdString());
}

OpenRequest TForm1::PortRequest() const {
    return OpenRequest{PortDevicePath(),
                       {ComboText(BaudRate), ComboText(ComBits), SelectedItem(ComStopBits)},
                       state.rxTimeoutMs};
}

PortResult TForm1::OpenPort() {
    return link->Open(PortRequest());
}

void TForm1::ClosePort() {
    link->Close();
}

bool TForm1::PortProbe() {
    return link->Probe();
}

void TForm1::SetPortControlsEnabled(bool enabled) {
    for (QWidget* control :
         std::initializer_list<QWidget*>{ComPort, BaudRate, BTRescan, ComBits, ComStopBits}) {
        control->setEnabled(enabled);
    }
}

void TForm1::BTConnectClick() {
    BTConnect->setEnabled(false);
    if (link->ConnectRequested()) {
        link->Disconnect();
        SetPortControlsEnabled(true);
        BTConnect->setText(QStringLiteral("Connect"));
    } else if (const PortResult result = link->Connect(PortRequest()); result == PortResult::Ok) {
        SetPortControlsEnabled(false);
        BTConnect->setText(QStringLiteral("Disconnect"));
        PortConnected();  // with SendAsReconn ticked, the send-on-connect step at once
    } else if (!ComPort->currentText().isEmpty()) {
        Env().MessageBox(this, OpenFailedMessage(link->LastOpenFailure(result, PortDevicePath())));
    }
    BTConnect->setEnabled(true);
}

void TForm1::CheckConnectTimer() {
    link->Check(PortProbe(), AutoConnect->isChecked(), PortRequest());
}

void TForm1::ShowLink(LinkState state) {
    QString detail;
    if (state == LinkState::Reopening) {
        detail = link->ReopenFailure();
    } else if (state == LinkState::Open && link->IsOpen()) {
        detail = UntakenSettingsText(link->Port().ReadBack());
    }
    ShowLinkState(ComPort, state, detail);
}

void TForm1::ShowPortToolTip() {
    PortToolTipFacts facts;
    facts.path = PortDevicePath();
    if (const std::optional<PortEntry> entry = PortEntryForPath(facts.path, link->Tree())) {
        facts.details = PortDetails(*entry);
    }
    facts.options = link->Options();
    if (link->IsOpen()) {
        facts.openLine = link->Settings();
        facts.readBack = link->Port().ReadBack();
    }
    facts.reopenFailure = link->ReopenFailure();
    facts.latency = link->Latency();
    // Only a change is set: every setting is news of a changed tooltip to the widget,
    // and the reopen's attempts come once a second.
    const QString toolTip = LiteralToolTip(PortToolTip(facts));
    if (ComPort->toolTip() != toolTip) {
        ComPort->setToolTip(toolTip);
    }
}

void TForm1::ConnectPortBarMenu() {
    for (QWidget* source :
         std::initializer_list<QWidget*>{BTConnect, ComPort, ComPort->lineEdit()}) {
        source->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(source, &QWidget::customContextMenuRequested, this,
                [this, source](const QPoint& position) { ShowPortBarMenu(source, position); });
    }
    connect(ComPort, &QComboBox::editTextChanged, this, &TForm1::ShowPortToolTip);
}

void TForm1::ShowPortBarMenu(QWidget* source, const QPoint& position) {
    // The port field keeps its own editing actions above the choices. Built afresh each
    // time, so it always shows the choices as they stand.
    QLineEdit* field = ComPort->lineEdit();
    QMenu* menu = source == field ? field->createStandardContextMenu() : new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (!menu->isEmpty()) {
        menu->addSeparator();
    }
    AddPortBarChoices(menu, link->Options(), [this](const LineOptionsEdit& edit) {
        LineOptions changed = link->Options();
        edit(changed);
        SetLineOptions(changed);
    });
    menu->popup(source->mapToGlobal(position));
}

void TForm1::SetLineOptions(const LineOptions& options) {
    link->SetOptions(options);
}

void TForm1::PortConnected() {
    // Run after every successful connect, the user's and the automatic reopen's once its
    // settling time has passed. The period timer rests while the port is closed; a send
    // may be due now.
    WakePeriodTimer();
    // Read at each use: the check box has no handler of its own.
    if (SendAsReconn->isChecked()) {
        CheckSendDataAftConnect();
    }
}

void TForm1::CheckSendDataAftConnect() {
    if (modes->fileMode) {
        StartSendCommands();
    } else {
        SendCommandLine();
    }
}

void TForm1::PortHungUp() {
    if (!link->IsOpen()) {
        return;
    }
    // The device is gone, so nothing more comes for the packet being collected: it is
    // completed now, as the inactivity time would have completed it before the probe
    // noticed the loss.
    rx->CompleteOnHangUp();
    // The probe would fail on a hung-up descriptor; the check's steps run now with that
    // result, instead of at its next tick.
    link->Check(false, AutoConnect->isChecked(), PortRequest());
}

void TForm1::PortQueuedInput() {
    // A failed query counts as nothing waiting, so a vanished device never leaves a stale
    // count for the receive tick to chase.
    state.comStat.cbInQue = std::max(0, link->Port().QueuedInput());
}

int TForm1::PortRead(char* buffer, int n) {
    return link->Port().Read(buffer, n);
}

PortResult TForm1::PortErrorCounts(LineErrorCounts& counts) {
    return link->ErrorCounts(counts);
}
