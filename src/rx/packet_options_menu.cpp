// The log view's entries for the options of received packets: whether a packet also
// ends at each line end, and which checksum the entries are checked against (one of
// four, checked).
#include <QAction>

#include "rx/log_stream_view.h"
#include "rx/menu_choices.h"
#include "rx/receive_state.h"

namespace {

// The rows stand in the order of PacketCheck, as SetPacketOptions finds an action by the enum's
// value.
constexpr MenuChoice<PacketCheck> kCheckChoices[] = {
    {PacketCheck::Off, "CheckOff", "Контрольная сумма: не проверять"},
    {PacketCheck::Nmea, "CheckNmea", "Контрольная сумма: NMEA (*hh)"},
    {PacketCheck::ModbusRtu, "CheckModbusRtu", "Контрольная сумма: Modbus RTU (CRC-16)"},
    {PacketCheck::Tail, "CheckTail", "Контрольная сумма: по шаблону окончания"},
};

}  // namespace

// The initial check marks come from packetOptions, so options set before this call show in the
// menu.
void ReceiveState::ConnectPacketMenu() {
    lineEndAction = new QAction(QStringLiteral("Пакет до конца строки"), this);
    lineEndAction->setObjectName(QStringLiteral("LineEndPackets"));
    lineEndAction->setCheckable(true);
    lineEndAction->setChecked(packetOptions.lineEndPackets);
    logView->AddMenuAction(lineEndAction);
    // QAction emits triggered for the user's click but not for setChecked, so the setChecked in
    // SetPacketOptions does not call back here.
    QObject::connect(lineEndAction, &QAction::triggered, this, [this](bool on) {
        PacketOptions chosen = packetOptions;
        chosen.lineEndPackets = on;
        SetPacketOptions(chosen);
    });
    checkActions = AddMenuChoices(*logView, this, kCheckChoices, packetOptions.check,
                                  [this](PacketCheck check) {
                                      // Changing a copy keeps the line end option as it is while
                                      // the check is replaced.
                                      PacketOptions chosen = packetOptions;
                                      chosen.check = check;
                                      SetPacketOptions(chosen);
                                  });
}

// Stores the options first, then brings the menu in line; an action that is null is skipped, and
// the stored value still counts.
void ReceiveState::SetPacketOptions(const PacketOptions& options) {
    packetOptions = options;
    if (lineEndAction != nullptr) {
        lineEndAction->setChecked(options.lineEndPackets);
    }
    if (QAction* action = checkActions[static_cast<size_t>(options.check)]) {
        action->setChecked(true);
    }
}
