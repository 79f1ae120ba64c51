/*
 * Brings the main window up in a fixed order: the link object is made first, then the controls,
 * then the signal connections, and the start-up step last. The connections need the button, field
 * and timer pointers that CreateControls fills in, so the two calls cannot change places.
 */
#include "app/main_window.h"
#include "app/view_steps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "app/about_window.h"
#include "app/port_name_field.h"
#include "platform/environment.h"
#include "serial/serial_link.h"

TForm1::TForm1(std::string portListRoot, QWidget* parent)
    : QWidget(parent), link(new SerialLink(PortTree{std::move(portListRoot)}, this)) {
    CreateControls();
    ConnectHandlers();
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::ConnectHandlers() {
    connect(BTConnect, &QPushButton::clicked, this, &TForm1::BTConnectClick);
    connect(BTRescan, &QPushButton::clicked, this, &TForm1::BTRescanClick);
    connect(BtInfo, &QPushButton::clicked, this, &TForm1::BtInfoClick);
    connect(CheckConnect, &QTimer::timeout, this, &TForm1::CheckConnectTimer);
    ConnectLinkHandlers(*this);
    ConnectReceiveHandlers(*this);
    ConnectSendHandlers(*this);
    ConnectPlot(*this);
    ConnectMacroHandlers(*this);
    ConnectShellHandlers(*this);
    ConnectPortBarMenu(*this);
    RefuseLineBreaksInPortName(ComPort, this);
}

DataMode TForm1::DataModeNow() const {
    return RBHEX->isChecked() ? DataMode::HEX : DataMode::ASCII;
}

void TForm1::BtInfoClick() {
    // Info is null until it is assigned after construction; a click before then does nothing.
    if (Info != nullptr) {
        Env().ShowModal(*Info);
    }
}
