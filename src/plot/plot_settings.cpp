/*
 * Turns the plot's settings into text pairs and back, and fits a stored window rectangle onto the
 * screens. Writing and reading share the key constants, the table of scale names and the rule for
 * which hidden names can be stored, so a change to one direction usually needs the other. Reading
 * starts from a default-constructed PlotSettings and overwrites a field only once its text has
 * passed the checks, so one bad value costs only its own setting or group. A place read here is
 * checked just for a positive size; TPlot::ApplySettings fits it to the screens later.
 */
#include "plot/plot_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/cfg_extra_keys.h"
#include "plot/plot_buffer.h"
#include "plot/plot_csv.h"

namespace {

// Parses the whole text of a key as a number. On failure the caller's number is left untouched,
// because the result is parsed into a local first.
template <typename Number>
bool Read(const KeyValues& pairs, const char* key, Number& number) {
    const auto found = pairs.find(key);
    if (found == pairs.end()) {
        return false;
    }
    const std::string& text = found->second;
    Number value{};
    // from_chars ignores the locale and skips no leading blanks. It stops at the first character
    // that does not fit, so the end is compared too: "12px" is refused, not read as 12. A minus
    // sign is refused for an unsigned type.
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || stop != text.data() + text.size()) {
        return false;
    }
    // from_chars also accepts "inf" and "nan", which would parse without an error.
    if constexpr (std::is_floating_point_v<Number>) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    number = value;
    return true;
}

// The length two spans of [start, start + length) share; in 64 bits, so that no stored
// value can overflow.
int64_t Shared(int64_t startA, int64_t lengthA, int64_t startB, int64_t lengthB) {
    // A window at 1800, 400 wide, on an area from 0 to 1920 shares min(2200, 1920) - max(1800, 0)
    // = 120. Spans that lie apart give a negative difference, raised to 0.
    return std::max<int64_t>(
        0, std::min(startA + lengthA, startB + lengthB) - std::max(startA, startB));
}

int64_t Overlap(const PlotGeometry& a, const PlotGeometry& b) {
    return Shared(a.left, a.width, b.left, b.width) * Shared(a.top, a.height, b.top, b.height);
}

// Where a span of the given length starts once moved into [areaStart, areaStart +
// areaLength); one longer than that starts at its start.
int Inside(int start, int length, int areaStart, int areaLength) {
    // The outer max keeps last from falling below areaStart, since std::clamp needs ordered
    // bounds. For an area from 0 to 1920 and a length of 800, last is 1120, so a start of 1500
    // becomes 1120 and one of -50 becomes 0.
    const int64_t last =
        std::max<int64_t>(areaStart, static_cast<int64_t>(areaStart) + areaLength - length);
    return static_cast<int>(std::clamp<int64_t>(start, areaStart, last));
}

constexpr std::pair<PlotScale, const char*> kScaleNames[] = {
    {PlotScale::Shared, "shared"},
    {PlotScale::AxisPerSeries, "axes"},
    {PlotScale::Normalised, "normalised"},
};

// The newest kMaxHiddenSeries names that could be stored: not empty, without a comma
// (none can hold one) and without a character the settings line refuses.
std::vector<std::string> StorableHidden(const std::vector<std::string>& names) {
    std::vector<std::string> kept;
    for (const std::string& name : names) {
        // The length 4 is given explicitly because the set ends in a NUL, at which a plain C
        // string would stop.
        if (!name.empty() &&
            name.find_first_of(std::string_view(",\r\n\0", 4)) == std::string::npos) {
            kept.push_back(name);
        }
    }
    // The cap comes after the filtering, so unstorable names take no places. The oldest stand
    // first: of 300 kept names the first 44 go.
    if (kept.size() > kMaxHiddenSeries) {
        kept.erase(kept.begin(), kept.end() - static_cast<std::ptrdiff_t>(kMaxHiddenSeries));
    }
    return kept;
}

}  // namespace

PlotGeometry FitOnScreens(const PlotGeometry& window, const std::vector<PlotGeometry>& areas) {
    if (areas.empty()) {
        return window;
    }
    const PlotGeometry* area = &areas.front();
    // Starting at 0 with a strict comparison keeps the first area when none overlaps, and the
    // earlier one on a tie.
    int64_t most = 0;
    for (const PlotGeometry& candidate : areas) {
        if (const int64_t shared = Overlap(window, candidate); shared > most) {
            most = shared;
            area = &candidate;
        }
    }
    PlotGeometry fitted;
    // The size is settled before the position, which depends on it. The inner max keeps the
    // clamp's bounds ordered even for an area without extent.
    fitted.width = std::clamp(window.width, 1, std::max(area->width, 1));
    fitted.height = std::clamp(window.height, 1, std::max(area->height, 1));
    fitted.left = Inside(window.left, fitted.width, area->left, area->width);
    fitted.top = Inside(window.top, fitted.height, area->top, area->height);
    return fitted;
}

// A filter or place left out here reads back as the default: an empty filter, no place.
KeyValues PlotSettingsToPairs(const PlotSettings& settings) {
    KeyValues pairs{
        {kCfgExtraPlotSamplesKey, std::to_string(settings.samples)},
        {kCfgExtraPlotXKey, settings.xAxis == PlotXAxis::ArrivalTime ? "time" : "sample"},
        {kCfgExtraPlotAutoScaleKey, settings.autoScale ? "1" : "0"},
        {kCfgExtraPlotYMinKey, PlotNumberText(settings.yMin)},
        {kCfgExtraPlotYMaxKey, PlotNumberText(settings.yMax)},
        {kCfgExtraPlotFilterAsLogKey, settings.filterAsLog ? "1" : "0"},
    };
    for (const auto& [scale, name] : kScaleNames) {
        if (scale == settings.scale) {
            pairs[kCfgExtraPlotScaleKey] = name;
        }
    }
    // A filter that would not stay on its line is not kept.
    if (settings.filter.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos) {
        pairs[kCfgExtraPlotFilterKey] = settings.filter;
    }
    std::string hidden;
    for (const std::string& name : StorableHidden(settings.hidden)) {
        hidden += (hidden.empty() ? "" : ",") + name;
    }
    pairs[kCfgExtraPlotHiddenKey] = hidden;
    if (settings.geometry) {
        pairs[kCfgExtraPlotLeftKey] = std::to_string(settings.geometry->left);
        pairs[kCfgExtraPlotTopKey] = std::to_string(settings.geometry->top);
        pairs[kCfgExtraPlotWidthKey] = std::to_string(settings.geometry->width);
        pairs[kCfgExtraPlotHeightKey] = std::to_string(settings.geometry->height);
    }
    return pairs;
}

PlotSettings PlotSettingsFromPairs(const KeyValues& pairs) {
    PlotSettings settings;
    size_t samples = 0;
    if (Read(pairs, kCfgExtraPlotSamplesKey, samples)) {
        settings.samples = std::clamp(samples, PlotBuffer::kMinCapacity, PlotBuffer::kMaxCapacity);
    }
    const auto x = pairs.find(kCfgExtraPlotXKey);
    if (x != pairs.end() && x->second == "time") {
        settings.xAxis = PlotXAxis::ArrivalTime;
    }
    const auto autoScale = pairs.find(kCfgExtraPlotAutoScaleKey);
    if (autoScale != pairs.end() && autoScale->second == "0") {
        settings.autoScale = false;
    }
    // Both ends go through locals, so that one readable end is never paired with a default: a lone
    // minimum of 200 would stand above the default maximum of 100.
    double yMin = 0;
    double yMax = 0;
    if (Read(pairs, kCfgExtraPlotYMinKey, yMin) && Read(pairs, kCfgExtraPlotYMaxKey, yMax) &&
        yMin < yMax) {
        settings.yMin = yMin;
        settings.yMax = yMax;
    }
    if (const auto scale = pairs.find(kCfgExtraPlotScaleKey); scale != pairs.end()) {
        for (const auto& [value, name] : kScaleNames) {
            if (scale->second == name) {
                settings.scale = value;
            }
        }
    }
    if (const auto filter = pairs.find(kCfgExtraPlotFilterKey); filter != pairs.end()) {
        settings.filter = filter->second;
    }
    const auto asLog = pairs.find(kCfgExtraPlotFilterAsLogKey);
    if (asLog != pairs.end() && asLog->second == "0") {
        settings.filterAsLog = false;
    }
    if (const auto hidden = pairs.find(kCfgExtraPlotHiddenKey); hidden != pairs.end()) {
        std::vector<std::string> names;
        std::string_view rest = hidden->second;
        // "a,b" gives "a", then "b", where the missing comma empties rest and ends the loop.
        // "a,,b" also gives an empty name, which StorableHidden drops.
        while (!rest.empty()) {
            const size_t comma = rest.find(',');
            names.emplace_back(rest.substr(0, comma));
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
        settings.hidden = StorableHidden(names);
    }
    // All four numbers count or none: a failed read leaves this local partly filled, and it is
    // discarded.
    PlotGeometry geometry;
    if (Read(pairs, kCfgExtraPlotLeftKey, geometry.left) &&
        Read(pairs, kCfgExtraPlotTopKey, geometry.top) &&
        Read(pairs, kCfgExtraPlotWidthKey, geometry.width) &&
        Read(pairs, kCfgExtraPlotHeightKey, geometry.height) && geometry.width > 0 &&
        geometry.height > 0) {
        settings.geometry = geometry;
    }
    return settings;
}
