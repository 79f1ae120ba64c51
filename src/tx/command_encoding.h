#pragma once
// Turning a command and the tail into the bytes of one packet: the checksum templates
// of the tail, its "$XX" byte escapes and the hexadecimal mode. Every text here is a
// Windows-1251 byte string.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/data_mode.h"

// The longest packet that is ever written to the port.
constexpr size_t kMaxPacketSize = 2048;

// The checksum templates, in the order of the template list: the position selects the
// algorithm. Matched exactly, blanks and case included.
constexpr int kChecksumTemplateCount = 9;
constexpr std::array<std::string_view, kChecksumTemplateCount> kChecksumTemplates = {
    "[SUM_8(0..n)]",      "[SUM_8(1..n)]",      "[SUM_8(2..n)]",
    "[XOR_8 (0..n)]",     "[XOR_8 (1..n)]",     "[XOR_8 (2..n)]",
    "[FF - SUM_8(0..n)]", "[FF - SUM_8(1..n)]", "[FF - SUM_8(2..n)]"};

// The value of a hexadecimal digit; any other character (the end of a text included,
// passed as '\0') counts as 0.
uint8_t HexToInt(char c);

// The bytes a checksum covers, taken from the command alone: in ASCII mode its bytes as
// they are, "$" included; in HEX mode the pairs that start at every third character, a
// lone digit at the very end left out. The whole command, however long.
std::string ChecksumData(std::string_view command, DataMode mode);

// The value of the template at position (0..8) over the checksum data.
uint8_t ChecksumValue(int position, std::string_view data);

// The value of a template for a command in a data mode; -1 for a text that is none of
// the nine templates.
int CalcCsum(std::string_view templateText, std::string_view command, DataMode mode);

// The tail with every occurrence of every template replaced by its value for the
// command, as two uppercase hexadecimal digits.
std::string ConvAddStr(std::string_view tail, std::string_view command, DataMode mode);

// What one send puts on the line and into the log.
struct Composition {
    std::string packet;  // the bytes for the port; may exceed kMaxPacketSize
    std::string body;    // the body of the sent log entry
};

// Command and expanded tail read as one text. ASCII: characters go out as they are,
// except a "$" of the tail, which with the two characters after it makes one byte; the
// body is the packet. HEX: a byte from each pair at every third character, no escapes;
// the body is the text itself.
Composition ComposePacket(std::string_view command, std::string_view expandedTail, DataMode mode);
