#pragma once
// The plot window's choices and its place on the screen, as key=value pairs for the
// settings companion file, under the kCfgExtraPlot... keys (its place and size only once
// the window has been placed).
#include <map>
#include <optional>
#include <string>
#include <vector>

enum class PlotXAxis { SampleNumber, ArrivalTime };

// How the y values are scaled: all series on one axis (the fixed range applies to it),
// one axis per shown series, or each shown series over its own range (0 its least value,
// 1 its greatest); in the last two every series scales itself.
enum class PlotScale { Shared, AxisPerSeries, Normalised };

struct PlotGeometry {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PlotGeometry&) const = default;
};

inline constexpr size_t kMaxHiddenSeries = 256;

struct PlotSettings {
    size_t samples = 10000;
    PlotXAxis xAxis = PlotXAxis::SampleNumber;
    bool autoScale = true;
    double yMin = 0;
    double yMax = 100;
    PlotScale scale = PlotScale::Shared;
    std::string filter;  // the plot's own line filter, UTF-8
    bool filterAsLog = true;
    // The series the user hid, by name (UTF-8), oldest first; at most kMaxHiddenSeries,
    // so that names hidden over many runs cannot fill the settings file.
    std::vector<std::string> hidden;
    std::optional<PlotGeometry> geometry;

    bool operator==(const PlotSettings&) const = default;
};

// Where a stored place and size put the window on the screens, whose available areas
// (without panels) are given with the primary screen's first: on the area it overlaps
// most, or the primary one when it overlaps none, no larger than that area and wholly
// inside it. A hand-edited or stale place can so neither hide the window off the screen
// nor ask for a window of gigabytes. Without areas it stays as it was.
PlotGeometry FitOnScreens(const PlotGeometry& window, const std::vector<PlotGeometry>& areas);

using KeyValues = std::map<std::string, std::string>;

KeyValues PlotSettingsToPairs(const PlotSettings& settings);
// Missing keys and values that do not read keep their defaults; a sample window is
// brought into its range; a fixed range whose ends are not in order keeps the default;
// of more hidden names than kMaxHiddenSeries the newest are kept.
PlotSettings PlotSettingsFromPairs(const KeyValues& pairs);
