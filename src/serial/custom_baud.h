#pragma once
// Baud rates outside the standard table, through the kernel's termios2 interface
// (BOTHER). Kept apart because <asm/termbits.h>, which declares termios2, clashes with
// <termios.h>: this header includes neither, and only custom_baud.cpp sees termios2.
#include <cstdint>
#include <optional>

// Sets the output speed of the terminal fd to any positive rate in baud; the input speed
// follows it. Everything else of the line stays as it is. False on failure, errno set.
bool SetCustomBaud(int fd, uint32_t baud);

// The output speed of the terminal fd in baud as the kernel holds it, custom rates
// included; nothing when the query fails (errno set).
std::optional<uint32_t> OutputBaud(int fd);

// Both speeds of a terminal as the kernel holds them. A custom rate (BOTHER) lives in
// these numbers alone, which <termios.h> can neither read nor set: a line saved through
// tcgetattr is whole again only with them.
struct LineSpeeds {
    uint32_t input = 0;
    uint32_t output = 0;
    bool custom = false;  // either speed is a custom rate

    friend bool operator==(const LineSpeeds&, const LineSpeeds&) = default;
};

// The speeds of the terminal fd; nothing when the query fails (errno set).
std::optional<LineSpeeds> ReadSpeeds(int fd);

// Sets both speed numbers of the terminal fd as saved, leaving its flags as they are (the
// flags say whether the numbers or the standard codes count). False on failure, errno set.
bool RestoreSpeeds(int fd, const LineSpeeds& speeds);
