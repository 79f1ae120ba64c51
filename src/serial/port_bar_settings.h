#pragma once
// The line settings chosen in the port bar, decided from its texts before anything is
// opened, so that nothing is changed before the open and the settings have succeeded.
#include <optional>
#include <string>

#include "serial/line_settings.h"

// What the port bar shows: the texts of BaudRate and ComBits (the selected item's, or
// what the user typed), and the index of the selected item of ComStopBits (-1: none).
struct PortBarChoice {
    std::string baudRate;
    std::string dataBits;
    int stopBitsItem = -1;
};

// The settings to open the line with: the rate and data bits as numbers, no parity, and
// the stop bits of the selected item ("1", "1,5", "2"); with no item selected the stop
// bits of previous carry over. Nothing when the rate or the data bits are no positive
// number, or the data bits do not fit a byte: no line can be set so. Whether the device
// takes the settings (5..8 data bits, one and a half stop bits only with 5) is the
// device's to say.
std::optional<LineSettings> LineSettingsFromPortBar(const PortBarChoice& choice,
                                                    const LineSettings& previous);
