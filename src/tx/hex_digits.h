#pragma once
// Hexadecimal digits as the command encoding reads them.
#include <cstdint>

// The value of a hexadecimal digit; any other character (the end of a text included,
// passed as '\0') counts as 0.
constexpr uint8_t HexToInt(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<uint8_t>(c - '0');
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<uint8_t>(c - 'A' + 10);
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<uint8_t>(c - 'a' + 10);
    }
    return 0;
}

// The byte that two digits write.
constexpr char HexByte(char high, char low) {
    return static_cast<char>(16 * HexToInt(high) + HexToInt(low));
}
