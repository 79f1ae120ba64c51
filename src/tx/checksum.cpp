#include "tx/checksum.h"

#include "tx/hex_digits.h"

namespace {

// Reflected CRC-16 with polynomial 0x8005 (0xA001 reflected), start 0xFFFF.
uint16_t Crc16Modbus(std::string_view bytes) {
    uint16_t crc = 0xFFFF;
    for (const char c : bytes) {
        crc ^= static_cast<uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) != 0 ? static_cast<uint16_t>((crc >> 1) ^ 0xA001)
                                 : static_cast<uint16_t>(crc >> 1);
        }
    }
    return crc;
}

// CRC-16 with polynomial 0x1021, start 0xFFFF, not reflected, no final xor.
uint16_t Crc16CcittFalse(std::string_view bytes) {
    uint16_t crc = 0xFFFF;
    for (const char c : bytes) {
        crc ^= static_cast<uint16_t>(static_cast<uint8_t>(c) << 8);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x8000) != 0 ? static_cast<uint16_t>((crc << 1) ^ 0x1021)
                                      : static_cast<uint16_t>(crc << 1);
        }
    }
    return crc;
}

// Reflected CRC-32 with polynomial 0x04C11DB7 (0xEDB88320 reflected), start and final
// xor 0xFFFFFFFF.
uint32_t Crc32(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFF;
    for (const char c : bytes) {
        crc ^= static_cast<uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
        }
    }
    return ~crc;
}

// Digit pairs "0103" -> the bytes 01 03; a lone digit at the end is left out.
std::string HexPairs(std::string_view text) {
    std::string bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        bytes += HexByte(text[i], text[i + 1]);
    }
    return bytes;
}

std::string_view Range(std::string_view data, size_t first) {
    return first < data.size() ? data.substr(first) : std::string_view();
}

}  // namespace

std::optional<int> FindChecksumTemplate(std::string_view templateText) {
    for (int position = 0; position < kChecksumTemplateCount; ++position) {
        if (kChecksumTemplates[position] == templateText) {
            return position;
        }
    }
    return std::nullopt;
}

std::string ChecksumData(std::string_view command, DataMode mode) {
    if (mode == DataMode::ASCII) {
        return std::string(command);
    }
    std::string data;
    // A pair is read only when both of its characters exist.
    for (size_t i = 0; i + 1 < command.size(); i += 3) {
        data += HexByte(command[i], command[i + 1]);
    }
    return data;
}

uint32_t ChecksumOf(ChecksumKind kind, std::string_view bytes) {
    // Sums are formed wide and reduced to eight bits at the end.
    uint64_t sum = 0;
    uint8_t xorValue = 0;
    for (const char c : bytes) {
        sum += static_cast<uint8_t>(c);
        xorValue ^= static_cast<uint8_t>(c);
    }
    const auto sum8 = static_cast<uint8_t>(sum % 256);
    switch (kind) {
        case ChecksumKind::Sum8:
            return sum8;
        case ChecksumKind::Xor8:
            return xorValue;
        case ChecksumKind::Complement8:
            return static_cast<uint8_t>(255 - sum8);
        case ChecksumKind::Crc16Modbus:
            return Crc16Modbus(bytes);
        case ChecksumKind::Crc16CcittFalse:
            return Crc16CcittFalse(bytes);
        case ChecksumKind::Crc32:
            return Crc32(bytes);
        case ChecksumKind::Lrc8:
            return static_cast<uint8_t>(256 - sum8);
    }
    return 0;
}

uint32_t ChecksumValue(int position, std::string_view data) {
    return ChecksumOf(KindOfTemplate(position), Range(data, FirstOfTemplate(position)));
}

std::string ChecksumBytes(int position, std::string_view data, DataMode mode) {
    const ChecksumKind kind = KindOfTemplate(position);
    const std::string_view range = Range(data, FirstOfTemplate(position));
    const uint32_t value = kind == ChecksumKind::Lrc8 && mode == DataMode::ASCII
                               ? ChecksumOf(kind, HexPairs(range))
                               : ChecksumOf(kind, range);
    const auto byte = [value](int n) { return static_cast<char>((value >> (8 * n)) & 0xFF); };
    switch (kind) {
        case ChecksumKind::Crc16Modbus:
            return {byte(0), byte(1)};
        case ChecksumKind::Crc16CcittFalse:
            return {byte(1), byte(0)};
        case ChecksumKind::Crc32:
            return {byte(0), byte(1), byte(2), byte(3)};
        default:
            return {byte(0)};
    }
}

std::optional<uint8_t> CalcCsum(std::string_view templateText, std::string_view data) {
    const std::optional<int> position = FindChecksumTemplate(templateText);
    if (!position) {
        return std::nullopt;
    }
    const ChecksumKind kind = KindOfTemplate(*position);
    if (kind == ChecksumKind::Crc16Modbus || kind == ChecksumKind::Crc16CcittFalse ||
        kind == ChecksumKind::Crc32) {
        return std::nullopt;
    }
    return static_cast<uint8_t>(ChecksumValue(*position, data));
}
