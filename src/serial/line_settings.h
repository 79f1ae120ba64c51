#pragma once
// The line settings handed to the device: rate, framing and flow control. Everything
// else stays off: no replacement of bad or null bytes, no abort on error. The modem
// lines (DTR, RTS) are no part of it: they are set apart (line_options.h).
#include <cstdint>
#include <optional>
#include <string_view>

enum StopBitsSetting : uint8_t { OneStopBit = 0, OneAndHalfStopBits = 1, TwoStopBits = 2 };
// The parity values of the classic record.
enum ParitySetting : uint8_t {
    NoParity = 0,
    OddParity = 1,
    EvenParity = 2,
    MarkParity = 3,   // the parity bit always 1
    SpaceParity = 4,  // the parity bit always 0
};
enum class FlowControl : uint8_t { None, RtsCts, XonXoff };

struct LineSettings {
    uint32_t baudRate = 0;
    uint8_t byteSize = 0;  // data bits, 5..8
    uint8_t parity = NoParity;
    uint8_t stopBits = OneStopBit;
    FlowControl flowControl = FlowControl::None;

    friend bool operator==(const LineSettings&, const LineSettings&) = default;
};

// The whole text as a decimal number above zero, or nothing (blanks around it allowed).
std::optional<uint32_t> ParsePositiveNumber(std::string_view text);
