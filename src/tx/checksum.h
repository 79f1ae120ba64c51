#pragma once
// The checksum templates of the tail: the nine texts, the bytes a checksum covers, and
// the value of each template over them. Every text here is a byte string as the device
// gets it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/data_mode.h"

// The checksum templates, in the order of the template list (which is filled from this
// table): the position selects the algorithm. Matched exactly, blanks and case included.
constexpr int kChecksumTemplateCount = 9;
constexpr std::array<std::string_view, kChecksumTemplateCount> kChecksumTemplates = {
    "[SUM_8(0..n)]",      "[SUM_8(1..n)]",      "[SUM_8(2..n)]",
    "[XOR_8 (0..n)]",     "[XOR_8 (1..n)]",     "[XOR_8 (2..n)]",
    "[FF - SUM_8(0..n)]", "[FF - SUM_8(1..n)]", "[FF - SUM_8(2..n)]"};

// The bytes a checksum covers, taken from the command alone: in ASCII mode its bytes as
// they are, "$" included; in HEX mode the pairs that start at every third character, a
// lone digit at the very end left out. The whole command, however long. A send takes
// them once and hands them to every template.
std::string ChecksumData(std::string_view command, DataMode mode);

// The value of the template at position (0..8) over the checksum data.
uint8_t ChecksumValue(int position, std::string_view data);

// The value of a template over the checksum data; none for a text that is none of the
// nine templates.
std::optional<uint8_t> CalcCsum(std::string_view templateText, std::string_view data);
