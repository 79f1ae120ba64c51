// The plot window's settings as key=value pairs: a full round trip, and values that do
// not read or are out of range.
#include <gtest/gtest.h>

#include "plot/plot_settings.h"

namespace {

TEST(PlotSettings, RoundTripThroughPairs) {
    PlotSettings settings;
    settings.samples = 25000;
    settings.xAxis = PlotXAxis::ArrivalTime;
    settings.autoScale = false;
    settings.yMin = -0.25;
    settings.yMax = 1e6;
    settings.geometry = PlotGeometry{-40, 30, 800, 450};
    const KeyValues pairs = PlotSettingsToPairs(settings);
    EXPECT_EQ(pairs.at("plot.samples"), "25000");
    EXPECT_EQ(pairs.at("plot.x"), "time");
    EXPECT_EQ(pairs.at("plot.autoscale"), "0");
    EXPECT_EQ(pairs.at("plot.left"), "-40");
    EXPECT_EQ(PlotSettingsFromPairs(pairs), settings);
}

TEST(PlotSettings, AWindowNeverPlacedWritesNoPlace) {
    const KeyValues pairs = PlotSettingsToPairs(PlotSettings());
    EXPECT_EQ(pairs.count("plot.left"), 0u);
    EXPECT_EQ(PlotSettingsFromPairs(pairs), PlotSettings());
}

struct BadCase {
    const char* what;
    KeyValues pairs;
    PlotSettings expected;
};

PlotSettings With(void (*change)(PlotSettings&)) {
    PlotSettings settings;
    change(settings);
    return settings;
}

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.what;
}

class PlotSettingsBadTest : public testing::TestWithParam<BadCase> {};

TEST_P(PlotSettingsBadTest, KeepsDefaultsForWhatDoesNotRead) {
    EXPECT_EQ(PlotSettingsFromPairs(GetParam().pairs), GetParam().expected) << GetParam().what;
}

const BadCase kBadCases[] = {
    {"nothing", {}, PlotSettings()},
    {"window not a number", {{"plot.samples", "many"}}, PlotSettings()},
    {"window with trailing text", {{"plot.samples", "5000x"}}, PlotSettings()},
    {"window too small", {{"plot.samples", "10"}}, With([](PlotSettings& s) { s.samples = 1000; })},
    {"window too large", {{"plot.samples", "9999999"}}, With([](PlotSettings& s) {
         s.samples = 100000;
     })},
    {"unknown axis", {{"plot.x", "hours"}}, PlotSettings()},
    {"range ends out of order", {{"plot.ymin", "5"}, {"plot.ymax", "1"}}, PlotSettings()},
    {"range end not finite", {{"plot.ymin", "-inf"}, {"plot.ymax", "1"}}, PlotSettings()},
    {"place without a size",
     {{"plot.left", "1"}, {"plot.top", "2"}, {"plot.width", "0"}, {"plot.height", "300"}},
     PlotSettings()},
    {"place incomplete", {{"plot.left", "1"}, {"plot.top", "2"}}, PlotSettings()},
};

INSTANTIATE_TEST_SUITE_P(Values, PlotSettingsBadTest, testing::ValuesIn(kBadCases));

}  // namespace
