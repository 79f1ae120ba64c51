#pragma once
// The tooltip of the port field, which is too narrow for a device path: the full path,
// what the port is, the line choices of the context menu, the settings the driver did
// not take, why a reopen fails, and a warning when the adapter's latency timer splits
// packets.
#include <QString>
#include <optional>
#include <string>

#include "serial/latency.h"
#include "serial/line_options.h"
#include "serial/line_readback.h"

struct PortToolTipFacts {
    std::string path;     // the device path the field names (file-system bytes); may be empty
    std::string details;  // what is known of the port (PortDetails), may be empty
    LineOptions options;
    // The line as it is open now; nothing while the port is closed.
    std::optional<LineSettings> openLine;
    // The open line as the driver reported it back; nothing while the port is closed.
    std::optional<LineReadBack> readBack;
    // Why the automatic reopen fails, while it does and the port is closed; else empty.
    QString reopenFailure;
    std::optional<LatencyNote> latency;
};

// "Port" alone while the field is empty, as it was designed; otherwise a line each.
QString PortToolTip(const PortToolTipFacts& facts);

// The names the menu and the tooltip give the choices: "нет", "чётная (even)", ...
QString ParityName(uint8_t parity);
QString FlowName(FlowControl flow);
// "Чётность: нет; управление потоком: нет; DTR: выкл.; RTS: выкл."
QString LineOptionsText(const LineOptions& options);
// The warning of a latency timer that splits packets, with the command that lowers it.
QString LatencyNoteText(const LatencyNote& note);
// The settings the driver did not take, each with the value in force instead; empty when
// it took them all.
QString UntakenSettingsText(const LineReadBack& readBack);
// The sentence that tells why a reopen fails.
QString ReopenFailureText(const QString& reason);
