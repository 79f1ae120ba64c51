#include "tx/command_encoding.h"

#include "tx/hex_digits.h"

namespace {

// The character at a 0-based index, or '\0' past the end: a missing digit counts as 0.
char CharAt(std::string_view text, size_t index) {
    return index < text.size() ? text[index] : '\0';
}

// A checksum as it goes into the tail: two uppercase hexadecimal digits a byte, in the
// order the bytes go on the line. The bytes of a wider checksum are kept in step with
// the text around them: in HEX mode one blank between two pairs, as the command writes
// its bytes; in ASCII mode after a "$" (the checksum as raw bytes) a "$" before each
// further pair, so every byte is an escape of its own, and otherwise the digits follow
// one another as a text protocol writes them.
std::string ChecksumDigits(std::string_view bytes, DataMode mode, bool afterEscape) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string digits;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0 && mode == DataMode::HEX) {
            digits += ' ';
        } else if (i > 0 && afterEscape) {
            digits += '$';
        }
        const auto value = static_cast<uint8_t>(bytes[i]);
        digits += kDigits[value / 16];
        digits += kDigits[value % 16];
    }
    return digits;
}

}  // namespace

std::string ConvAddStr(std::string_view tail, std::string_view command, DataMode mode) {
    std::string text(tail);
    const std::string data = ChecksumData(command, mode);
    for (int position = 0; position < kChecksumTemplateCount; ++position) {
        const std::string_view name = kChecksumTemplates[position];
        size_t at = text.find(name);
        if (at == std::string::npos) {
            continue;
        }
        const std::string bytes = ChecksumBytes(position, data, mode);
        // Each replacement searches again from the start of the text.
        for (; at != std::string::npos; at = text.find(name)) {
            const bool afterEscape = at > 0 && text[at - 1] == '$';
            text.replace(at, name.size(), ChecksumDigits(bytes, mode, afterEscape));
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
