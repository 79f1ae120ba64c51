#pragma once
// Turning a command and the tail into the bytes of one packet: the checksum templates
// of the tail (tx/checksum.h), its "$XX" byte escapes and the hexadecimal mode. Every text
// here is a byte string in the device's encoding (tx/outgoing_command.h), so that the
// checksums and the escapes work on the bytes that go out.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/data_mode.h"
#include "tx/checksum.h"

// The longest packet that is ever written to the port.
constexpr size_t kMaxPacketSize = 2048;

// The tail with every occurrence of every template replaced by its value for the
// command, as two uppercase hexadecimal digits a byte (a wider checksum's pairs kept in
// step with the mode: blanks between them in HEX, a "$" before each after a "$" in
// ASCII).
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
