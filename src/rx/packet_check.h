#pragma once
// Whether a received packet carries a right checksum: an NMEA sentence's "*hh", a Modbus
// RTU frame's CRC-16, or the checksum that the tail's template puts where the tail puts
// it. A packet that does not have the shape the check looks for (a fragment of a line, a
// frame too short) is none of the check's business, so nothing marks it.
#include <string_view>

#include "platform/data_mode.h"
#include "rx/packet_options.h"

enum class CheckVerdict { NotApplicable, Good, Bad };

// Every line of the packet that ends in "*hh" (before its line end) and holds a "$" or
// "!" before it is checked: the xor of the bytes between that "$" or "!" and the "*"
// must be hh (either case). Bad when one line is, good when one is and none is bad.
CheckVerdict CheckNmea(std::string_view packet);

// A frame of at least four bytes whose last two are the CRC-16 of Modbus over the
// bytes before them, low byte first.
CheckVerdict CheckModbusRtu(std::string_view packet);

// The first checksum template of the tail (as the device gets its text, in the data
// mode) tells the algorithm and where the checksum stands: the packet must end in the
// tail's bytes before the template, the checksum and the tail's bytes after it, in the
// form a send gives them (raw bytes in HEX or after a "$", else hexadecimal digits of
// either case); the data are the bytes before. Not applicable when the tail holds no
// template, or more than one, or the packet does not end in that shape.
CheckVerdict CheckByTail(std::string_view packet, std::string_view tail, DataMode mode);

// The check the user chose; Off is never applicable.
CheckVerdict CheckPacket(PacketCheck check, std::string_view packet, std::string_view tail,
                         DataMode mode);
