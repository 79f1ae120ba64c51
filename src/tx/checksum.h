#pragma once
// The checksum templates of the tail: their texts, the bytes a checksum covers, and the
// value of each template over them. Every text here is a byte string as the device gets
// it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/data_mode.h"

// The checksum templates, in the order of the template list (which is filled from this
// table): the position selects the algorithm, three positions to an algorithm, taking
// the data from index 0, 1 or 2. Matched exactly, blanks and case included. The first
// nine are the eight-bit sums; the CRCs and the LRC follow, so stored tails keep their
// meaning.
constexpr int kChecksumTemplateCount = 21;
constexpr std::array<std::string_view, kChecksumTemplateCount> kChecksumTemplates = {
    "[SUM_8(0..n)]",         "[SUM_8(1..n)]",         "[SUM_8(2..n)]",
    "[XOR_8 (0..n)]",        "[XOR_8 (1..n)]",        "[XOR_8 (2..n)]",
    "[FF - SUM_8(0..n)]",    "[FF - SUM_8(1..n)]",    "[FF - SUM_8(2..n)]",
    "[CRC16_MODBUS(0..n)]",  "[CRC16_MODBUS(1..n)]",  "[CRC16_MODBUS(2..n)]",
    "[CRC16_CCITT_F(0..n)]", "[CRC16_CCITT_F(1..n)]", "[CRC16_CCITT_F(2..n)]",
    "[CRC32(0..n)]",         "[CRC32(1..n)]",         "[CRC32(2..n)]",
    "[LRC_8(0..n)]",         "[LRC_8(1..n)]",         "[LRC_8(2..n)]"};

// The algorithms, in the order of the table (position / 3).
enum class ChecksumKind {
    Sum8,             // sum modulo 256
    Xor8,             // exclusive or
    Complement8,      // 255 minus the sum modulo 256
    Crc16Modbus,      // CRC-16/MODBUS, low byte first on the line
    Crc16CcittFalse,  // CRC-16/CCITT-FALSE, high byte first
    Crc32,            // CRC-32 (ISO-HDLC), low byte first
    Lrc8,             // the LRC of Modbus ASCII: minus the sum modulo 256
};
constexpr ChecksumKind KindOfTemplate(int position) {
    return static_cast<ChecksumKind>(position / 3);
}
// The index of the first data byte a template covers.
constexpr size_t FirstOfTemplate(int position) {
    return static_cast<size_t>(position % 3);
}

// The position of a template text; none for any other text.
std::optional<int> FindChecksumTemplate(std::string_view templateText);

// The bytes a checksum covers, taken from the command alone: in ASCII mode its bytes as
// they are, "$" included; in HEX mode the pairs that start at every third character, a
// lone digit at the very end left out. The whole command, however long. A send takes
// them once and hands them to every template.
std::string ChecksumData(std::string_view command, DataMode mode);

// The checksum of one algorithm over bytes, as a number.
uint32_t ChecksumOf(ChecksumKind kind, std::string_view bytes);

// The value of the template at position (0..20) over the checksum data, as a number
// (the LRC over the data as bytes).
uint32_t ChecksumValue(int position, std::string_view data);

// The checksum bytes of the template at position, in the order they go on the line. In
// ASCII mode the LRC reads its range as hexadecimal digit pairs, as a Modbus ASCII frame
// carries its bytes (":" left out by starting at index 1), a lone digit at the end left
// out; everything else takes the data as they are.
std::string ChecksumBytes(int position, std::string_view data, DataMode mode);

// The value of a one-byte template over the checksum data (the LRC over them as bytes);
// none for a wider template and for a text that is no template.
std::optional<uint8_t> CalcCsum(std::string_view templateText, std::string_view data);
