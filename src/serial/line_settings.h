#pragma once
// The line settings handed to the device: the four fields the program ever sets. All
// other settings stay off: no flow control of any kind, no parity check, DTR and RTS
// not asserted.
#include <cstdint>
#include <optional>
#include <string_view>

enum StopBitsSetting : uint8_t { OneStopBit = 0, OneAndHalfStopBits = 1, TwoStopBits = 2 };

struct LineSettings {
    uint32_t baudRate = 0;
    uint8_t byteSize = 0;  // data bits, 5..8
    uint8_t parity = 0;    // always 0: no parity
    uint8_t stopBits = OneStopBit;

    friend bool operator==(const LineSettings&, const LineSettings&) = default;
};

// The whole text as a decimal number above zero, or nothing (blanks around it allowed).
std::optional<uint32_t> ParsePositiveNumber(std::string_view text);
