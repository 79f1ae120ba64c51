#include "tx/command_encoding.h"

namespace {

// The character at a 0-based index, or '\0' past the end: a missing digit counts as 0.
char CharAt(std::string_view text, size_t index) {
    return index < text.size() ? text[index] : '\0';
}

char ByteOf(char high, char low) {
    return static_cast<char>(16 * HexToInt(high) + HexToInt(low));
}

// A checksum as it goes into the tail: two uppercase hexadecimal digits.
std::string TwoHexDigits(uint8_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[value / 16], kDigits[value % 16]};
}

}  // namespace

uint8_t HexToInt(char c) {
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

std::string ChecksumData(std::string_view command, DataMode mode) {
    if (mode == DataMode::ASCII) {
        return std::string(command);
    }
    std::string data;
    // A pair is read only when both of its characters exist.
    for (size_t i = 0; i + 1 < command.size(); i += 3) {
        data += ByteOf(command[i], command[i + 1]);
    }
    return data;
}

uint8_t ChecksumValue(int position, std::string_view data) {
    const size_t first = static_cast<size_t>(position % 3);
    const int kind = position / 3;  // 0 sum, 1 xor, 2 complement of the sum
    uint64_t sum = 0;
    uint8_t xorValue = 0;
    for (size_t i = first; i < data.size(); ++i) {
        const auto byte = static_cast<uint8_t>(data[i]);
        sum += byte;
        xorValue ^= byte;
    }
    const auto sum8 = static_cast<uint8_t>(sum % 256);
    switch (kind) {
        case 0:
            return sum8;
        case 1:
            return xorValue;
        default:
            return static_cast<uint8_t>(255 - sum8);
    }
}

int CalcCsum(std::string_view templateText, std::string_view command, DataMode mode) {
    for (int position = 0; position < kChecksumTemplateCount; ++position) {
        if (kChecksumTemplates[position] == templateText) {
            return ChecksumValue(position, ChecksumData(command, mode));
        }
    }
    return -1;
}

std::string ConvAddStr(std::string_view tail, std::string_view command, DataMode mode) {
    std::string text(tail);
    for (const std::string_view name : kChecksumTemplates) {
        const std::string digits =
            TwoHexDigits(static_cast<uint8_t>(CalcCsum(name, command, mode)));
        // Each replacement searches again from the start of the text.
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name)) {
            text.replace(at, name.size(), digits);
        }
    }
    return text;
}

Composition ComposePacket(std::string_view command, std::string_view expandedTail, DataMode mode) {
    std::string text(command);
    text += expandedTail;
    Composition result;
    if (mode == DataMode::HEX) {
        for (size_t i = 0; i < text.size(); i += 3) {
            result.packet += ByteOf(text[i], CharAt(text, i + 1));
        }
        result.body = std::move(text);
        return result;
    }
    for (size_t i = 0; i < text.size();) {
        // Escapes belong to the tail only: a "$" of the command is an ordinary character.
        if (text[i] == '$' && i >= command.size()) {
            result.packet += ByteOf(CharAt(text, i + 1), CharAt(text, i + 2));
            i += 3;
        } else {
            result.packet += text[i];
            i += 1;
        }
    }
    result.body = result.packet;
    return result;
}
