/*
 * Judges a received packet against the checksum it carries. CheckPacket hands it to the chosen
 * check; each of the three first tests the packet's shape, then works the sum out anew from the
 * data bytes and compares it with the one carried. The tail check takes the bytes it looks for
 * from the tx helpers, so it compares in the form a send gives. No state is kept between calls.
 */
#include "rx/packet_check.h"

#include <optional>
#include <string>

#include "tx/checksum.h"
#include "tx/command_encoding.h"
#include "tx/hex_digits.h"

namespace {

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The bytes hexadecimal digits write, two a byte; none when a character is no digit.
std::optional<std::string> DigitBytes(std::string_view digits) {
    // An odd last digit is dropped without failing; CheckByTail passes none, as its width doubles
    // a byte count.
    std::string bytes;
    for (size_t i = 0; i + 1 < digits.size(); i += 2) {
        if (!IsHexDigit(digits[i]) || !IsHexDigit(digits[i + 1])) {
            return std::nullopt;
        }
        bytes += HexByte(digits[i], digits[i + 1]);
    }
    return bytes;
}

CheckVerdict CheckNmeaLine(std::string_view line) {
    const size_t star = line.rfind('*');
    // The tests run left to right: once a "*" is found with exactly two characters behind it, both
    // digit reads stay inside the line.
    if (star == std::string_view::npos || star + 3 != line.size() || !IsHexDigit(line[star + 1]) ||
        !IsHexDigit(line[star + 2])) {
        return CheckVerdict::NotApplicable;
    }
    // The "$" or "!" nearest before the "*" starts the sentence, so the rest of an earlier one in
    // front of it stays out of the sum.
    const size_t start = line.find_last_of("$!", star);
    if (start == std::string_view::npos) {
        return CheckVerdict::NotApplicable;
    }
    uint8_t sum = 0;
    // For "$AB*03" the sum is 0x41 ^ 0x42 = 0x03, so the line is good.
    for (size_t i = start + 1; i < star; ++i) {
        sum ^= static_cast<uint8_t>(line[i]);
    }
    const auto carried = static_cast<uint8_t>(HexByte(line[star + 1], line[star + 2]));
    return sum == carried ? CheckVerdict::Good : CheckVerdict::Bad;
}

// The bytes a piece of the tail gives on its own. In HEX a piece begins with the
// separator that keeps its pairs in step; a piece that is only a separator gives none.
std::string PieceBytes(std::string_view piece, DataMode mode) {
    if (mode == DataMode::ASCII) {
        return ComposePacket("", piece, DataMode::ASCII).packet;
    }
    if (!piece.empty() && !IsHexDigit(piece.front())) {
        piece.remove_prefix(1);
    }
    return ChecksumData(piece, DataMode::HEX);
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

CheckVerdict CheckNmea(std::string_view packet) {
    CheckVerdict verdict = CheckVerdict::NotApplicable;
    while (!packet.empty()) {
        const size_t end = packet.find_first_of("\r\n");
        const std::string_view line = packet.substr(0, end);
        const CheckVerdict lineVerdict = CheckNmeaLine(line);
        if (lineVerdict == CheckVerdict::Bad) {
            return CheckVerdict::Bad;
        }
        if (lineVerdict == CheckVerdict::Good) {
            verdict = CheckVerdict::Good;
        }
        // Without this stop npos + 1 would wrap to 0, remove_prefix would take nothing and the
        // last line would be checked forever.
        if (end == std::string_view::npos) {
            break;
        }
        // One end byte goes at a time: a CR LF leaves an empty line between the two, which is not
        // applicable and changes no verdict.
        packet.remove_prefix(end + 1);
    }
    return verdict;
}

CheckVerdict CheckModbusRtu(std::string_view packet) {
    if (packet.size() < 4) {
        return CheckVerdict::NotApplicable;
    }
    const std::string_view frame = packet.substr(0, packet.size() - 2);
    const uint32_t crc = ChecksumOf(ChecksumKind::Crc16Modbus, frame);
    // The casts keep bytes from 0x80 up from turning negative where char is signed. A CRC of
    // 0x1234 must stand as 0x34, 0x12.
    const bool good = static_cast<uint8_t>(packet[packet.size() - 2]) == (crc & 0xFF) &&
                      static_cast<uint8_t>(packet[packet.size() - 1]) == (crc >> 8);
    return good ? CheckVerdict::Good : CheckVerdict::Bad;
}

CheckVerdict CheckByTail(std::string_view packet, std::string_view tail, DataMode mode) {
    // The first template in the tail, and whether another follows.
    std::optional<int> position;
    size_t at = std::string_view::npos;
    for (int p = 0; p < kChecksumTemplateCount; ++p) {
        const size_t found = tail.find(kChecksumTemplates[p]);
        if (found != std::string_view::npos && (at == std::string_view::npos || found < at)) {
            at = found;
            position = p;
        }
    }
    if (!position) {
        return CheckVerdict::NotApplicable;
    }
    std::string_view before = tail.substr(0, at);
    const std::string_view after = tail.substr(at + kChecksumTemplates[*position].size());
    for (const std::string_view name : kChecksumTemplates) {
        if (before.find(name) != std::string_view::npos ||
            after.find(name) != std::string_view::npos) {
            return CheckVerdict::NotApplicable;
        }
    }
    // In ASCII a "$" right before the template asks for raw bytes. It is a mark, not data, so it
    // is cut off before the head is built and is not looked for in the packet.
    const bool raw = mode == DataMode::HEX || (!before.empty() && before.back() == '$');
    if (raw && mode == DataMode::ASCII) {
        before.remove_suffix(1);
    }
    const std::string head = PieceBytes(before, mode);
    const std::string end = PieceBytes(after, mode);
    // The width of the checksum as it stands in the packet.
    const size_t width = ChecksumBytes(*position, "", mode).size() * (raw ? 1 : 2);
    // The size test comes first so that the subtraction below cannot wrap. With 10 bytes, a head
    // of 1, four digits and an end of 2, the data are bytes 0..2, the head is byte 3, the digits
    // are 4..7 and the end is 8..9.
    if (packet.size() < head.size() + width + end.size() || !EndsWith(packet, end)) {
        return CheckVerdict::NotApplicable;
    }
    const size_t dataSize = packet.size() - end.size() - width - head.size();
    if (packet.substr(dataSize, head.size()) != head) {
        return CheckVerdict::NotApplicable;
    }
    const std::string_view carriedText = packet.substr(dataSize + head.size(), width);
    // Digits are turned into bytes before comparing, so their case does not matter; a character
    // that is no digit makes the packet not applicable, not bad.
    const std::optional<std::string> carried =
        raw ? std::optional<std::string>(std::string(carriedText)) : DigitBytes(carriedText);
    if (!carried) {
        return CheckVerdict::NotApplicable;
    }
    const std::string expected = ChecksumBytes(*position, packet.substr(0, dataSize), mode);
    return *carried == expected ? CheckVerdict::Good : CheckVerdict::Bad;
}

CheckVerdict CheckPacket(PacketCheck check, std::string_view packet, std::string_view tail,
                         DataMode mode) {
    switch (check) {
        case PacketCheck::Off:
            return CheckVerdict::NotApplicable;
        case PacketCheck::Nmea:
            return CheckNmea(packet);
        case PacketCheck::ModbusRtu:
            return CheckModbusRtu(packet);
        case PacketCheck::Tail:
            return CheckByTail(packet, tail, mode);
    }
    return CheckVerdict::NotApplicable;
}
