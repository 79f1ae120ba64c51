/*
 * Turns the packet options into text pairs for the settings and back. Both directions use
 * kCheckNames, so a name written by one is understood by the other; a check without a row would be
 * left out of the pairs and read back as Off.
 */
#include "rx/packet_options.h"

#include "platform/cfg_extra_keys.h"

namespace {

struct CheckName {
    PacketCheck check;
    const char* name;
};
constexpr CheckName kCheckNames[] = {{PacketCheck::Off, "off"},
                                     {PacketCheck::Nmea, "nmea"},
                                     {PacketCheck::ModbusRtu, "modbus"},
                                     {PacketCheck::Tail, "tail"}};

}  // namespace

std::map<std::string, std::string> PacketOptionsToPairs(const PacketOptions& options) {
    std::map<std::string, std::string> pairs = {
        {kCfgExtraLineEndPacketsKey, options.lineEndPackets ? "1" : "0"}};
    for (const CheckName& known : kCheckNames) {
        if (known.check == options.check) {
            pairs[kCfgExtraPacketCheckKey] = known.name;
        }
    }
    return pairs;
}

PacketOptions PacketOptionsFromPairs(const std::map<std::string, std::string>& pairs) {
    PacketOptions options;
    const auto lineEnd = pairs.find(kCfgExtraLineEndPacketsKey);
    // Only the exact text "1" turns the option on.
    options.lineEndPackets = lineEnd != pairs.end() && lineEnd->second == "1";
    const auto check = pairs.find(kCfgExtraPacketCheckKey);
    if (check != pairs.end()) {
        // A name that matches no row leaves the default, Off, in place.
        for (const CheckName& known : kCheckNames) {
            if (check->second == known.name) {
                options.check = known.check;
            }
        }
    }
    return options;
}
