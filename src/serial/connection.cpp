// Connection control: the user's connect and disconnect, and the once-a-second check
// that notices a device gone away, closes the dead port and, with AutoConnect ticked,
// reopens it as soon as the device is back. The colour of ComPort shows the link.
//
// A reopened device is given two seconds to come up before the step after a connection
// runs. The settling time is a single-shot timer, not a wait: the window stays live
// meanwhile, and what the device says while it starts is received and logged as it comes.
//
// A reopen that keeps failing says why in the port box's tooltip and description; they
// change when the reason does, not at every attempt.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include "app/accessible_names.h"
#include "app/main_window.h"
#include "platform/colours.h"
#include "platform/environment.h"
#include "platform/widget_helpers.h"
#include "serial/port_messages.h"
#include "serial/port_tooltip.h"

namespace {

// What is known of the open that has just failed with result, for the user.
OpenFailure LastOpenFailure(const TForm1& form, PortResult result) {
    return DescribeOpenFailure(result, form.PortDevicePath(), form.state.portHandle.LastErrno());
}

}  // namespace

void TForm1::ShowLink(LinkState link) {
    if (link != LinkState::Reopening && !state.reopenFailure.isEmpty()) {
        state.reopenFailure.clear();
        ShowPortToolTip();
    }
    QString detail;
    if (link == LinkState::Reopening) {
        detail = state.reopenFailure;
    } else if (link == LinkState::Open && state.PortOpen()) {
        detail = UntakenSettingsText(state.portHandle.ReadBack());
    }
    ShowLinkState(ComPort, link, detail);
}

void TForm1::SetPortControlsEnabled(bool enabled) {
    for (QWidget* control :
         std::initializer_list<QWidget*>{ComPort, BaudRate, BTRescan, ComBits, ComStopBits}) {
        control->setEnabled(enabled);
    }
}

void TForm1::BTConnectClick() {
    BTConnect->setEnabled(false);
    reopenSettle->stop();  // a settling reopen belongs to the connection this click ends
    if (state.connectRequested == 1) {
        ClosePort();
        SetPortControlsEnabled(true);
        BTConnect->setText(QStringLiteral("Connect"));
        state.connectRequested = 0;
        ShowLink(LinkState::Closed);
    } else if (const PortResult result = OpenPort(); result == PortResult::Ok) {
        SetPortControlsEnabled(false);
        BTConnect->setText(QStringLiteral("Disconnect"));
        state.connectRequested = 1;
        ShowLink(LinkState::Open);
        PortConnected();  // with SendAsReconn ticked, the send-on-connect step at once
    } else if (!ComPort->currentText().isEmpty()) {
        Env().MessageBox(this, OpenFailedMessage(LastOpenFailure(*this, result)));
    }
    BTConnect->setEnabled(true);
}

void TForm1::CheckConnectTimer() {
    LinkCheckSteps(PortProbe());
}

void TForm1::LinkCheckSteps(bool ok) {
    const bool autoConnect = AutoConnect->isChecked();
    if (!autoConnect && !ok && state.PortOpen()) {
        ShowLink(LinkState::Lost);  // the link has just been lost
    }
    if (state.connectRequested == 1 && !state.PortOpen() && !autoConnect) {
        ShowLink(LinkState::Lost);  // the link stays lost
    }
    if (!ok) {
        reopenSettle->stop();
        ClosePort();
    }
    if (!autoConnect) {
        return;
    }
    if (state.connectRequested != 1) {
        ShowLink(LinkState::Closed);
        return;
    }
    if (ok) {
        return;
    }
    // Every failure is tried again on the next tick, a refusal too: just after a device
    // comes back, the rights on its node and the programs probing it take a moment to
    // settle, so a busy or refused port is often free a second later.
    // The adapter is looked for under any number; another adapter is never opened.
    QString reason;
    if (!ChooseReopenPort()) {
        reason = AdapterAwayReason(PortDevicePath());
    } else if (const PortResult result = OpenPort(); result == PortResult::Ok) {
        ShowLink(LinkState::Open);
        reopenSettle->start();  // then, with SendAsReconn ticked, the send-on-connect step
        return;
    } else {
        reason = OpenFailureReason(LastOpenFailure(*this, result));
    }
    if (reason != state.reopenFailure) {
        state.reopenFailure = reason;
        ShowPortToolTip();
    }
    ShowLink(LinkState::Reopening);
}

void TForm1::ReopenSettled() {
    if (state.PortOpen()) {
        PortConnected();
    }
}
