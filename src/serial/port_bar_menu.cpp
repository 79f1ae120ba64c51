// The context menu of the port bar: a right click on ComPort or BTConnect offers parity,
// flow control (both for the next open) and the DTR and RTS lines (at once while open).
// The port field keeps its own editing actions above them. Built afresh each time, so
// it always shows the choices as they stand.
#include <QActionGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <array>

#include "app/main_window.h"
#include "serial/port_tooltip.h"

namespace {

constexpr std::array<uint8_t, 5> kParities{NoParity, EvenParity, OddParity, MarkParity,
                                           SpaceParity};
constexpr std::array<FlowControl, 3> kFlows{FlowControl::None, FlowControl::RtsCts,
                                            FlowControl::XonXoff};
constexpr std::array<const char*, 5> kParityObjectNames{"ParityNone", "ParityEven", "ParityOdd",
                                                        "ParityMark", "ParitySpace"};
constexpr std::array<const char*, 3> kFlowObjectNames{"FlowNone", "FlowRtsCts", "FlowXonXoff"};

QString Capitalised(QString text) {
    if (!text.isEmpty()) {
        text[0] = text[0].toUpper();
    }
    return text;
}

// A checkable action in an exclusive group of the submenu.
QAction* AddChoice(QMenu* menu, QActionGroup* group, const QString& text, const char* name,
                   bool checked) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(true);
    action->setChecked(checked);
    group->addAction(action);
    return action;
}

}  // namespace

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
    QLineEdit* field = ComPort->lineEdit();
    QMenu* menu = source == field ? field->createStandardContextMenu() : new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (!menu->isEmpty()) {
        menu->addSeparator();
    }
    const LineOptions options = state.lineOptions;

    QMenu* parity = menu->addMenu(QStringLiteral("Чётность"));
    parity->setObjectName(QStringLiteral("ParityMenu"));
    auto* parityGroup = new QActionGroup(parity);
    for (size_t i = 0; i < kParities.size(); ++i) {
        const uint8_t value = kParities[i];
        connect(AddChoice(parity, parityGroup, Capitalised(ParityName(value)),
                          kParityObjectNames[i], options.parity == value),
                &QAction::triggered, this, [this, value] {
                    LineOptions changed = state.lineOptions;
                    changed.parity = value;
                    SetLineOptions(changed);
                });
    }

    QMenu* flow = menu->addMenu(QStringLiteral("Управление потоком"));
    flow->setObjectName(QStringLiteral("FlowMenu"));
    auto* flowGroup = new QActionGroup(flow);
    for (size_t i = 0; i < kFlows.size(); ++i) {
        const FlowControl value = kFlows[i];
        connect(AddChoice(flow, flowGroup, Capitalised(FlowName(value)), kFlowObjectNames[i],
                          options.flow == value),
                &QAction::triggered, this, [this, value] {
                    LineOptions changed = state.lineOptions;
                    changed.flow = value;
                    SetLineOptions(changed);
                });
    }

    menu->addSeparator();
    QAction* dtr = menu->addAction(QStringLiteral("DTR"));
    dtr->setObjectName(QStringLiteral("LineDtr"));
    dtr->setCheckable(true);
    dtr->setChecked(options.dtr);
    connect(dtr, &QAction::triggered, this, [this](bool on) {
        LineOptions changed = state.lineOptions;
        changed.dtr = on;
        SetLineOptions(changed);
    });
    // With RTS/CTS the driver drives RTS itself: the choice waits until that ends.
    QAction* rts = menu->addAction(QStringLiteral("RTS"));
    rts->setObjectName(QStringLiteral("LineRts"));
    rts->setCheckable(true);
    rts->setChecked(ModemLinesFor(options).rts);
    rts->setEnabled(options.flow != FlowControl::RtsCts);
    connect(rts, &QAction::triggered, this, [this](bool on) {
        LineOptions changed = state.lineOptions;
        changed.rts = on;
        SetLineOptions(changed);
    });

    menu->popup(source->mapToGlobal(position));
}

void TForm1::SetLineOptions(const LineOptions& options) {
    const ModemLines before = ModemLinesFor(state.lineOptions);
    state.lineOptions = options;
    // The modem lines change at once on the open port; the rest waits for the next open.
    // A failure shows nowhere here: a device gone away is noticed by the probe.
    if (state.PortOpen() && ModemLinesFor(options) != before) {
        state.portHandle.SetModemLines(ModemLinesFor(options));
    }
    ShowPortToolTip();
}
