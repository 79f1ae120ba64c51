#pragma once
// The line choices of the port bar's context menu: parity, flow control and the DTR and
// RTS lines. The defaults are the plain line of the record: no parity, no flow control,
// both lines unasserted.
#include <map>
#include <string>

#include "serial/line_settings.h"
#include "serial/modem_lines.h"

struct LineOptions {
    uint8_t parity = NoParity;
    FlowControl flow = FlowControl::None;
    bool dtr = false;
    bool rts = false;

    friend bool operator==(const LineOptions&, const LineOptions&) = default;
};

// The settings with the parity and flow control of options; the rest as it was.
LineSettings WithLineOptions(LineSettings settings, const LineOptions& options);

// The modem lines to drive for options. With RTS/CTS flow control RTS is the program's
// "ready to receive": it is asserted whatever options.rts says, or the device would
// never send.
ModemLines ModemLinesFor(const LineOptions& options);

// The options as key=value pairs for the settings beside the record, and back, under the
// kCfgExtra parity, flow, DTR and RTS keys. A key that is missing or holds an unknown
// value reads as its default.
using SettingPairs = std::map<std::string, std::string>;
SettingPairs LineOptionsToPairs(const LineOptions& options);
LineOptions LineOptionsFromPairs(const SettingPairs& pairs);
