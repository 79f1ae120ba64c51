#include "plot/plot_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <type_traits>

#include "plot/plot_buffer.h"
#include "plot/plot_csv.h"

namespace {

template <typename Number>
bool Read(const KeyValues& pairs, const char* key, Number& number) {
    const auto found = pairs.find(key);
    if (found == pairs.end()) {
        return false;
    }
    const std::string& text = found->second;
    Number value{};
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || stop != text.data() + text.size()) {
        return false;
    }
    if constexpr (std::is_floating_point_v<Number>) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    number = value;
    return true;
}

}  // namespace

KeyValues PlotSettingsToPairs(const PlotSettings& settings) {
    KeyValues pairs{
        {"plot.samples", std::to_string(settings.samples)},
        {"plot.x", settings.xAxis == PlotXAxis::ArrivalTime ? "time" : "sample"},
        {"plot.autoscale", settings.autoScale ? "1" : "0"},
        {"plot.ymin", PlotNumberText(settings.yMin)},
        {"plot.ymax", PlotNumberText(settings.yMax)},
    };
    if (settings.geometry) {
        pairs["plot.left"] = std::to_string(settings.geometry->left);
        pairs["plot.top"] = std::to_string(settings.geometry->top);
        pairs["plot.width"] = std::to_string(settings.geometry->width);
        pairs["plot.height"] = std::to_string(settings.geometry->height);
    }
    return pairs;
}

PlotSettings PlotSettingsFromPairs(const KeyValues& pairs) {
    PlotSettings settings;
    size_t samples = 0;
    if (Read(pairs, "plot.samples", samples)) {
        settings.samples = std::clamp(samples, PlotBuffer::kMinCapacity, PlotBuffer::kMaxCapacity);
    }
    const auto x = pairs.find("plot.x");
    if (x != pairs.end() && x->second == "time") {
        settings.xAxis = PlotXAxis::ArrivalTime;
    }
    const auto autoScale = pairs.find("plot.autoscale");
    if (autoScale != pairs.end() && autoScale->second == "0") {
        settings.autoScale = false;
    }
    double yMin = 0;
    double yMax = 0;
    if (Read(pairs, "plot.ymin", yMin) && Read(pairs, "plot.ymax", yMax) && yMin < yMax) {
        settings.yMin = yMin;
        settings.yMax = yMax;
    }
    PlotGeometry geometry;
    if (Read(pairs, "plot.left", geometry.left) && Read(pairs, "plot.top", geometry.top) &&
        Read(pairs, "plot.width", geometry.width) && Read(pairs, "plot.height", geometry.height) &&
        geometry.width > 0 && geometry.height > 0) {
        settings.geometry = geometry;
    }
    return settings;
}
