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
#include "app/view_steps.h"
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

// The device path for the text of ComPort, in the file system's encoding.
std::string PortDevicePath(const TForm1& form) {
    // A path is the file system's bytes, never Windows-1251: that is only for the line.
    return DevicePathForName(QFile::encodeName(form.ComPort->currentText()).toStdString());
}

// What an open asks for, as the port bar shows it now.
OpenRequest PortRequest(const TForm1& form) {
    return OpenRequest{
        PortDevicePath(form),
        {ComboText(form.BaudRate), ComboText(form.ComBits), SelectedItem(form.ComStopBits)},
        form.state.rxTimeoutMs};
}

// The controls that choose the port and its line.
void SetPortControlsEnabled(TForm1& form, bool enabled) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             form.ComPort, form.BaudRate, form.BTRescan, form.ComBits, form.ComStopBits}) {
        control->setEnabled(enabled);
    }
}

// ComPort's colour and description for the link state, with what the user should know of
// it: the settings the driver did not take while open, why the reopen fails while
// reopening (forgotten in any other state).
void ShowLink(TForm1& form, LinkState state) {
    QString detail;
    if (state == LinkState::Reopening) {
        detail = form.link->ReopenFailure();
    } else if (state == LinkState::Open && form.link->IsOpen()) {
        detail = UntakenSettingsText(form.link->Port().ReadBack());
    }
    ShowLinkState(form.ComPort, state, detail);
}

// ComPort's tooltip: the full path, what the port is, the line choices, what the driver
// did not take, why a reopen fails.
void ShowPortToolTip(TForm1& form) {
    const SerialLink& link = *form.link;
    PortToolTipFacts facts;
    facts.path = PortDevicePath(form);
    if (const std::optional<PortEntry> entry = PortEntryForPath(facts.path, link.Tree())) {
        facts.details = PortDetails(*entry);
    }
    facts.options = link.Options();
    if (link.IsOpen()) {
        facts.openLine = link.Settings();
        facts.readBack = link.Port().ReadBack();
    }
    facts.reopenFailure = link.ReopenFailure();
    facts.latency = link.Latency();
    // Only a change is set: every setting is news of a changed tooltip to the widget,
    // and the reopen's attempts come once a second.
    const QString toolTip = LiteralToolTip(PortToolTip(facts));
    if (form.ComPort->toolTip() != toolTip) {
        form.ComPort->setToolTip(toolTip);
    }
}

// The port bar's context menu (right click on ComPort or BTConnect): parity and flow
// control, applied at the next open, and DTR and RTS, at once while open.
void ShowPortBarMenu(TForm1& form, QWidget* source, const QPoint& position) {
    // The port field keeps its own editing actions above the choices. Built afresh each
    // time, so it always shows the choices as they stand.
    QLineEdit* field = form.ComPort->lineEdit();
    QMenu* menu = source == field ? field->createStandardContextMenu() : new QMenu(&form);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (!menu->isEmpty()) {
        menu->addSeparator();
    }
    AddPortBarChoices(menu, form.link->Options(), [&form](const LineOptionsEdit& edit) {
        LineOptions changed = form.link->Options();
        edit(changed);
        form.SetLineOptions(changed);
    });
    menu->popup(source->mapToGlobal(position));
}

// The port's descriptor has hung up: the packet being collected is completed, then the
// check's steps run at once, as its next tick would run them.
void PortHungUp(TForm1& form) {
    if (!form.link->IsOpen()) {
        return;
    }
    // The device is gone, so nothing more comes for the packet being collected: it is
    // completed now, as the inactivity time would have completed it before the probe
    // noticed the loss.
    form.rx->CompleteOnHangUp();
    // The probe would fail on a hung-up descriptor; the check's steps run now with that
    // result, instead of at its next tick.
    form.link->Check(false, form.AutoConnect->isChecked(), PortRequest(form));
}

}  // namespace

void ConnectLinkHandlers(TForm1& form) {
    QObject::connect(form.link, &SerialLink::opened, &form,
                     [&form] { ShowLink(form, LinkState::Open); });
    QObject::connect(form.link, &SerialLink::reopened, &form,
                     [&form] { ShowLink(form, LinkState::Open); });
    QObject::connect(form.link, &SerialLink::lost, &form,
                     [&form] { ShowLink(form, LinkState::Lost); });
    QObject::connect(form.link, &SerialLink::reopening, &form,
                     [&form] { ShowLink(form, LinkState::Reopening); });
    QObject::connect(form.link, &SerialLink::closed, &form,
                     [&form] { ShowLink(form, LinkState::Closed); });
    QObject::connect(form.link, &SerialLink::settled, &form, &TForm1::PortConnected);
    QObject::connect(form.link, &SerialLink::portMoved, &form, [&form](const std::string& path) {
        form.ComPort->setEditText(FileName(path));
    });
    QObject::connect(form.link, &SerialLink::noPortChosen, &form,
                     [&form] { Env().MessageBox(&form, QStringLiteral("Выбери порт!")); });
    QObject::connect(form.link, &SerialLink::closing, &form, &TForm1::DropOutgoingPackets);
    // The receive side watches the descriptor that is now current, and the line's error
    // counters count from here.
    // A failed attempt while the port was closed changes nothing to watch: the reopen's
    // attempts each second leave the receive side resting.
    QObject::connect(form.link, &SerialLink::portChanged, &form,
                     [&form, watchedOpen = false]() mutable {
                         if (!watchedOpen && !form.link->IsOpen()) {
                             return;
                         }
                         watchedOpen = form.link->IsOpen();
                         form.RxPortChanged();
                         form.WatchLineErrors();
                     });
    QObject::connect(form.link, &SerialLink::hungUp, &form, [&form] { PortHungUp(form); });
    // The device may be back: the check's next tick is brought forward to now. A check
    // that is stopped stays stopped.
    QObject::connect(form.link, &SerialLink::deviceMayBeBack, &form, [&form] {
        if (form.CheckConnect->isActive()) {
            form.CheckConnectTimer();
        }
    });
    QObject::connect(form.link, &SerialLink::factsChanged, &form,
                     [&form] { ShowPortToolTip(form); });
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

PortResult TForm1::OpenPort() {
    return link->Open(PortRequest(*this));
}

void TForm1::ClosePort() {
    link->Close();
}

void TForm1::BTConnectClick() {
    BTConnect->setEnabled(false);
    if (link->ConnectRequested()) {
        link->Disconnect();
        SetPortControlsEnabled(*this, true);
        BTConnect->setText(QStringLiteral("Connect"));
    } else if (const PortResult result = link->Connect(PortRequest(*this));
               result == PortResult::Ok) {
        SetPortControlsEnabled(*this, false);
        BTConnect->setText(QStringLiteral("Disconnect"));
        PortConnected();  // with SendAsReconn ticked, the send-on-connect step at once
    } else if (!ComPort->currentText().isEmpty()) {
        Env().MessageBox(this,
                         OpenFailedMessage(link->LastOpenFailure(result, PortDevicePath(*this))));
    }
    BTConnect->setEnabled(true);
}

void TForm1::CheckConnectTimer() {
    link->Check(link->Probe(), AutoConnect->isChecked(), PortRequest(*this));
}

void ConnectPortBarMenu(TForm1& form) {
    for (QWidget* source :
         std::initializer_list<QWidget*>{form.BTConnect, form.ComPort, form.ComPort->lineEdit()}) {
        source->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(
            source, &QWidget::customContextMenuRequested, &form,
            [&form, source](const QPoint& position) { ShowPortBarMenu(form, source, position); });
    }
    QObject::connect(form.ComPort, &QComboBox::editTextChanged, &form,
                     [&form] { ShowPortToolTip(form); });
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

void TForm1::PortQueuedInput() {
    // A failed query counts as nothing waiting, so a vanished device never leaves a stale
    // count for the receive tick to chase.
    state.comStat.cbInQue = std::max(0, link->Port().QueuedInput());
}
