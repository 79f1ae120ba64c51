/*
 * Adds the serial line choices to a menu supplied by the caller: exclusive submenus for parity and
 * flow control, then switches for DTR and RTS. The check marks are a snapshot of the options
 * passed in. A click does not change those options; it hands apply a small function that writes
 * one field, so the caller can run it on its current settings and keep the other fields.
 */
#include "app/port_bar_menu.h"

#include <QActionGroup>
#include <QMenu>
#include <array>

#include "serial/port_tooltip.h"

namespace {

// Each value array runs parallel to its array of object names: entry i of one belongs to entry i
// of the other, so both must be extended or reordered together.
constexpr std::array<uint8_t, 5> kParities{NoParity, EvenParity, OddParity, MarkParity,
                                           SpaceParity};
constexpr std::array<FlowControl, 3> kFlows{FlowControl::None, FlowControl::RtsCts,
                                            FlowControl::XonXoff};
constexpr std::array<const char*, 5> kParityObjectNames{"ParityNone", "ParityEven", "ParityOdd",
                                                        "ParityMark", "ParitySpace"};
constexpr std::array<const char*, 3> kFlowObjectNames{"FlowNone", "FlowRtsCts", "FlowXonXoff"};

QString Capitalised(QString text) {
    // Indexing an empty QString is out of range, so an empty name is returned unchanged.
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
    // Setting the mark in code emits toggled but not triggered, so building the menu applies
    // nothing.
    action->setChecked(checked);
    group->addAction(action);
    return action;
}

}  // namespace

void AddPortBarChoices(QMenu* menu, const LineOptions& options,
                       const std::function<void(const LineOptionsEdit&)>& apply) {
    QMenu* parity = menu->addMenu(QStringLiteral("Чётность"));
    parity->setObjectName(QStringLiteral("ParityMenu"));
    auto* parityGroup = new QActionGroup(parity);
    for (size_t i = 0; i < kParities.size(); ++i) {
        const uint8_t value = kParities[i];
        // The lambda copies apply and value because it runs on a later click, when the reference
        // parameter may no longer be valid. Choosing the item that is already checked also emits
        // triggered, so apply must accept an unchanged value.
        QObject::connect(AddChoice(parity, parityGroup, Capitalised(ParityName(value)),
                                   kParityObjectNames[i], options.parity == value),
                         &QAction::triggered, menu, [apply, value] {
                             apply([value](LineOptions& changed) { changed.parity = value; });
                         });
    }

    QMenu* flow = menu->addMenu(QStringLiteral("Управление потоком"));
    flow->setObjectName(QStringLiteral("FlowMenu"));
    auto* flowGroup = new QActionGroup(flow);
    for (size_t i = 0; i < kFlows.size(); ++i) {
        const FlowControl value = kFlows[i];
        QObject::connect(AddChoice(flow, flowGroup, Capitalised(FlowName(value)),
                                   kFlowObjectNames[i], options.flow == value),
                         &QAction::triggered, menu, [apply, value] {
                             apply([value](LineOptions& changed) { changed.flow = value; });
                         });
    }

    menu->addSeparator();
    QAction* dtr = menu->addAction(QStringLiteral("DTR"));
    dtr->setObjectName(QStringLiteral("LineDtr"));
    dtr->setCheckable(true);
    dtr->setChecked(options.dtr);
    QObject::connect(dtr, &QAction::triggered, menu,
                     [apply](bool on) { apply([on](LineOptions& changed) { changed.dtr = on; }); });
    // With RTS/CTS the driver drives RTS itself: the choice waits until that ends.
    QAction* rts = menu->addAction(QStringLiteral("RTS"));
    rts->setObjectName(QStringLiteral("LineRts"));
    rts->setCheckable(true);
    // The mark shows the RTS state that ModemLinesFor derives from all the options, whereas a
    // click writes the stored rts field.
    rts->setChecked(ModemLinesFor(options).rts);
    rts->setEnabled(options.flow != FlowControl::RtsCts);
    QObject::connect(rts, &QAction::triggered, menu,
                     [apply](bool on) { apply([on](LineOptions& changed) { changed.rts = on; }); });
}
