#pragma once
// What the driver made of the line settings it was given. A driver may take a setting it
// cannot do without complaint and keep a value of its own: a pseudo-terminal always has
// 8 data bits and no parity, many USB adapters know no mark or space parity, and a rate
// may come out as the nearest one the adapter's clock divides to. Reading the line back
// after it was set tells which settings are in force.
#include <cstdint>
#include <optional>

#include "serial/line_settings.h"

struct termios;

struct LineReadBack {
    LineSettings wanted;   // the line as it was handed to the driver
    LineSettings inForce;  // the line as the driver reports it

    bool AllTaken() const { return wanted == inForce; }
    friend bool operator==(const LineReadBack&, const LineReadBack&) = default;
};

// The rate, framing and flow control a termios record describes, with baudRate as its
// rate. Stop bits read as one and a half where two are set with 5 data bits, as a UART
// sends them; unknown flags read as none.
LineSettings LineOfTermios(const termios& attributes, uint32_t baudRate);

// Compares the record handed to the driver (wanted, at wantedBaud) with the one read
// back after it (readBack, at readBaud; an unknown rate is taken as set).
LineReadBack CompareReadBack(const termios& wanted, uint32_t wantedBaud, const termios& readBack,
                             std::optional<uint32_t> readBaud);
