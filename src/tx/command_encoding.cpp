#include "tx/command_encoding.h"

#include "tx/hex_digits.h"

namespace {

// The character at a 0-based index, or '\0' past the end: a missing digit counts as 0.
char CharAt(std::string_view text, size_t index) {
    return index < text.size() ? text[index] : '\0';
}

// A checksum as it goes into the tail: two uppercase hexadecimal digits.
std::string TwoHexDigits(uint8_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[value / 16], kDigits[value % 16]};
}

}  // namespace

std::string ConvAddStr(std::string_view tail, std::string_view command, DataMode mode) {
    std::string text(tail);
    const std::string data = ChecksumData(command, mode);
    for (const std::string_view name : kChecksumTemplates) {
        size_t at = text.find(name);
        if (at == std::string::npos) {
            continue;
        }
        // Only the nine template texts are looked up, so there is always a value.
        const std::string digits = TwoHexDigits(CalcCsum(name, data).value_or(0));
        // Each replacement searches again from the start of the text.
        for (; at != std::string::npos; at = text.find(name)) {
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
            result.packet += HexByte(text[i], CharAt(text, i + 1));
        }
        result.body = std::move(text);
        return result;
    }
    for (size_t i = 0; i < text.size();) {
        // Escapes belong to the tail only: a "$" of the command is an ordinary character.
        if (text[i] == '$' && i >= command.size()) {
            result.packet += HexByte(CharAt(text, i + 1), CharAt(text, i + 2));
            i += 3;
        } else {
            result.packet += text[i];
            i += 1;
        }
    }
    result.body = result.packet;
    return result;
}
