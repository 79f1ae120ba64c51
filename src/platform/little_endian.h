#pragma once
// 32-bit integers as the program's binary files hold them: little-endian, whatever the
// machine.
#include <cstdint>

inline int32_t ReadInt32LE(const char* bytes) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << (8 * i);
    }
    return static_cast<int32_t>(value);
}

inline void WriteInt32LE(char* bytes, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
}
