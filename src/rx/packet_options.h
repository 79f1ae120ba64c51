#pragma once
// The options of received packets chosen in the log view's context menu: whether a packet
// also ends at each line end, and which checksum its entry is checked against. Kept
// beside the record in "CfgExtra".
#include <map>
#include <string>

// Which checksum a received packet carries, as the user told.
enum class PacketCheck {
    Off,        // none is checked
    Nmea,       // "*hh" before the line end, the xor of the bytes between "$" and "*"
    ModbusRtu,  // the CRC-16 of Modbus in the last two bytes, low byte first
    Tail,       // the template of the tail, where the tail puts it
};

struct PacketOptions {
    bool lineEndPackets = false;
    PacketCheck check = PacketCheck::Off;
    bool operator==(const PacketOptions&) const = default;
};

std::map<std::string, std::string> PacketOptionsToPairs(const PacketOptions& options);
// Unknown or missing values read as the option off.
PacketOptions PacketOptionsFromPairs(const std::map<std::string, std::string>& pairs);
