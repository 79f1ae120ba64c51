#include "serial/line_options.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/cfg_extra_keys.h"

namespace {

// Index = the parity value.
constexpr std::array<std::string_view, 5> kParityNames{"none", "odd", "even", "mark", "space"};
constexpr std::array<std::pair<FlowControl, std::string_view>, 3> kFlowNames{{
    {FlowControl::None, "none"},
    {FlowControl::RtsCts, "rtscts"},
    {FlowControl::XonXoff, "xonxoff"},
}};

std::string ValueOf(const SettingPairs& pairs, const char* key) {
    const auto found = pairs.find(key);
    return found == pairs.end() ? std::string() : found->second;
}

bool FlagOf(const SettingPairs& pairs, const char* key) {
    return ValueOf(pairs, key) == "1";
}

}  // namespace

LineSettings WithLineOptions(LineSettings settings, const LineOptions& options) {
    settings.parity = options.parity;
    settings.flowControl = options.flow;
    return settings;
}

ModemLines ModemLinesFor(const LineOptions& options) {
    return ModemLines{options.dtr, options.rts || options.flow == FlowControl::RtsCts};
}

SettingPairs LineOptionsToPairs(const LineOptions& options) {
    SettingPairs pairs;
    pairs[kCfgExtraParityKey] = options.parity < kParityNames.size()
                                    ? std::string(kParityNames[options.parity])
                                    : std::string(kParityNames[NoParity]);
    for (const auto& [flow, name] : kFlowNames) {
        if (flow == options.flow) {
            pairs[kCfgExtraFlowKey] = std::string(name);
        }
    }
    pairs[kCfgExtraDtrKey] = options.dtr ? '1' : '0';
    pairs[kCfgExtraRtsKey] = options.rts ? '1' : '0';
    return pairs;
}

LineOptions LineOptionsFromPairs(const SettingPairs& pairs) {
    LineOptions options;
    const std::string parity = ValueOf(pairs, kCfgExtraParityKey);
    for (size_t value = 0; value < kParityNames.size(); ++value) {
        if (parity == kParityNames[value]) {
            options.parity = static_cast<uint8_t>(value);
        }
    }
    const std::string flow = ValueOf(pairs, kCfgExtraFlowKey);
    for (const auto& [kind, name] : kFlowNames) {
        if (flow == name) {
            options.flow = kind;
        }
    }
    options.dtr = FlagOf(pairs, kCfgExtraDtrKey);
    options.rts = FlagOf(pairs, kCfgExtraRtsKey);
    return options;
}
