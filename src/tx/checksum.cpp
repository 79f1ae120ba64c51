#include "tx/checksum.h"

#include "tx/hex_digits.h"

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

uint8_t ChecksumValue(int position, std::string_view data) {
    const auto first = static_cast<size_t>(position % 3);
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

std::optional<uint8_t> CalcCsum(std::string_view templateText, std::string_view data) {
    for (int position = 0; position < kChecksumTemplateCount; ++position) {
        if (kChecksumTemplates[position] == templateText) {
            return ChecksumValue(position, data);
        }
    }
    return std::nullopt;
}
