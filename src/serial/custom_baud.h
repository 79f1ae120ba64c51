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
