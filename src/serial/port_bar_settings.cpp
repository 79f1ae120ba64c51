#include "serial/port_bar_settings.h"

#include <limits>

std::optional<LineSettings> LineSettingsFromPortBar(const PortBarChoice& choice,
                                                    const LineSettings& previous) {
    const std::optional<uint32_t> baudRate = ParsePositiveNumber(choice.baudRate);
    const std::optional<uint32_t> dataBits = ParsePositiveNumber(choice.dataBits);
    if (!baudRate || !dataBits || *dataBits > std::numeric_limits<uint8_t>::max()) {
        return std::nullopt;
    }
    LineSettings settings;
    settings.baudRate = *baudRate;
    settings.byteSize = static_cast<uint8_t>(*dataBits);
    settings.parity = 0;
    switch (choice.stopBitsItem) {
        case 0:
            settings.stopBits = OneStopBit;
            break;
        case 1:
            settings.stopBits = OneAndHalfStopBits;
            break;
        case 2:
            settings.stopBits = TwoStopBits;
            break;
        default:
            settings.stopBits = previous.stopBits;
            break;
    }
    return settings;
}
