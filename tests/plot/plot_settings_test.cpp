// The plot window's settings as key=value pairs: a full round trip, and values that do
// not read or are out of range.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "plot/plot_settings.h"

namespace {

TEST(PlotSettings, RoundTripThroughPairs) {
    PlotSettings settings;
    settings.samples = 25000;
    settings.xAxis = PlotXAxis::ArrivalTime;
    settings.autoScale = false;
    settings.yMin = -0.25;
    settings.yMax = 1e6;
    settings.scale = PlotScale::AxisPerSeries;
    settings.filter = "$GPGGA";
    settings.filterAsLog = false;
    settings.hidden = {"$GPRMC.9", "+CSQ:.2", "rpm"};
    settings.geometry = PlotGeometry{-40, 30, 800, 450};
    // The two halves are checked apart: the exact texts below pin the stored form, and the last
    // line shows that reading undoes writing. Without the texts, a change made to both halves
    // alike would pass unseen, while settings already stored would stop reading.
    const KeyValues pairs = PlotSettingsToPairs(settings);
    EXPECT_EQ(pairs.at("plot.scale"), "axes");
    EXPECT_EQ(pairs.at("plot.hidden"), "$GPRMC.9,+CSQ:.2,rpm");
    EXPECT_EQ(pairs.at("plot.filter_as_log"), "0");
    EXPECT_EQ(pairs.at("plot.samples"), "25000");
    EXPECT_EQ(pairs.at("plot.x"), "time");
    EXPECT_EQ(pairs.at("plot.autoscale"), "0");
    EXPECT_EQ(pairs.at("plot.left"), "-40");
    EXPECT_EQ(PlotSettingsFromPairs(pairs), settings);
}

TEST(PlotSettings, OfTooManyHiddenNamesTheNewestAreKept) {
    PlotSettings settings;
    // Three names past the limit, so "s0", "s1" and "s2" are the oldest and must go. That leaves
    // "s3" in front and the number kMaxHiddenSeries + 2 at the back.
    for (size_t i = 0; i < kMaxHiddenSeries + 3; ++i) {
        settings.hidden.push_back('s' +
                                  std::to_string(i));  // 's', not "s": GCC 12 -O3 warns falsely
    }
    const PlotSettings back = PlotSettingsFromPairs(PlotSettingsToPairs(settings));
    ASSERT_EQ(back.hidden.size(), kMaxHiddenSeries);
    EXPECT_EQ(back.hidden.front(), "s3");
    EXPECT_EQ(back.hidden.back(), 's' + std::to_string(kMaxHiddenSeries + 2));
}

TEST(PlotSettings, AFilterThatWouldBreakItsLineIsNotKept) {
    PlotSettings settings;
    // Written as it stands, the line end would close the filter's line, and the rest would read as
    // a pair of its own that sets the samples to 1000.
    settings.filter = "a\nplot.samples=1000";
    const KeyValues pairs = PlotSettingsToPairs(settings);
    EXPECT_EQ(pairs.count("plot.filter"), 0u);
    EXPECT_EQ(PlotSettingsFromPairs(pairs).filter, "");
}

TEST(PlotSettings, AWindowNeverPlacedWritesNoPlace) {
    // Default settings hold no geometry. The keys are left out rather than written as zeros, so
    // the reader can tell "never placed" from a real place.
    const KeyValues pairs = PlotSettingsToPairs(PlotSettings());
    EXPECT_EQ(pairs.count("plot.left"), 0u);
    EXPECT_EQ(PlotSettingsFromPairs(pairs), PlotSettings());
}

struct BadCase {
    const char* what;
    KeyValues pairs;
    // The whole settings, not just the field in question, so a case also fails if a bad value
    // disturbs its neighbours.
    PlotSettings expected;
};

// Takes a plain function pointer, so the lambdas in the table must not capture anything. A case
// then names only what differs from the defaults.
PlotSettings With(void (*change)(PlotSettings&)) {
    PlotSettings settings;
    change(settings);
    return settings;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// type. Without it, a failing case would be shown as raw bytes.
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
         // A number that reads but lies outside the limits is moved to the nearest one, unlike
         // text that does not read, which leaves the default: 10 becomes 1000 and 9999999 becomes
         // 100000.
         s.samples = 100000;
     })},
    {"unknown axis", {{"plot.x", "hours"}}, PlotSettings()},
    {"range ends out of order", {{"plot.ymin", "5"}, {"plot.ymax", "1"}}, PlotSettings()},
    {"range end not finite", {{"plot.ymin", "-inf"}, {"plot.ymax", "1"}}, PlotSettings()},
    {"place without a size",
     {{"plot.left", "1"}, {"plot.top", "2"}, {"plot.width", "0"}, {"plot.height", "300"}},
     PlotSettings()},
    {"place incomplete", {{"plot.left", "1"}, {"plot.top", "2"}}, PlotSettings()},
    {"unknown scale", {{"plot.scale", "log"}}, PlotSettings()},
    {"scale of another case", {{"plot.scale", "Axes"}}, PlotSettings()},
    {"filter choice not 0", {{"plot.filter_as_log", "no"}}, PlotSettings()},
    {"empty names among the hidden", {{"plot.hidden", ",a,,b,"}}, With([](PlotSettings& s) {
         // Cut at its commas, ",a,,b," gives five pieces, three of them empty. Only "a" and "b"
         // may remain.
         s.hidden = {"a", "b"};
     })},
};

INSTANTIATE_TEST_SUITE_P(Values, PlotSettingsBadTest, testing::ValuesIn(kBadCases));

// Two screens side by side, the primary one on the left with a panel along its top.
const std::vector<PlotGeometry> kScreens = {{0, 30, 1920, 1050}, {1920, 0, 1280, 1024}};
// With these as place and size, a right edge computed as left + width in int would overflow, so
// the cases built on them hold only if the sums are made in a wider type or avoided.
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

struct FitCase {
    const char* what;
    PlotGeometry stored;
    PlotGeometry fitted;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.what;
}

class FitOnScreensTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitOnScreensTest, KeepsTheWindowReachableAndNoLargerThanItsScreen) {
    const PlotGeometry fitted = FitOnScreens(GetParam().stored, kScreens);
    EXPECT_EQ(fitted, GetParam().fitted)
        << fitted.left << ", " << fitted.top << ", " << fitted.width << " x " << fitted.height;
}

// The screen that holds most of the window decides. From 1800, a width of 900 has 120 on the first
// screen and 780 on the second, so it moves to 1920; from 1300 it has 620 on the first, so it
// moves back to 1920 - 900 = 1020. The lowest top is 30 + 1050 - 520 = 560.
const FitCase kFitCases[] = {
    {"inside the primary screen", {100, 200, 900, 520}, {100, 200, 900, 520}},
    {"inside the second screen", {2000, 100, 900, 520}, {2000, 100, 900, 520}},
    {"far off to the top left", {-100000, -100000, 900, 520}, {0, 30, 900, 520}},
    {"under the panel", {100, 0, 900, 520}, {100, 30, 900, 520}},
    {"on no screen: the primary one", {100000, 100000, 900, 520}, {1020, 560, 900, 520}},
    {"mostly on the second screen", {1800, 100, 900, 520}, {1920, 100, 900, 520}},
    {"mostly on the primary screen", {1300, 100, 900, 520}, {1020, 100, 900, 520}},
    {"larger than any screen", {10, 40, 32767, 32767}, {0, 30, 1920, 1050}},
    {"the largest numbers", {kIntMax, kIntMax, kIntMax, kIntMax}, {0, 30, 1920, 1050}},
    {"the smallest place", {kIntMin, kIntMin, 900, 520}, {0, 30, 900, 520}},
    {"largest size from the smallest place",
     {kIntMin, kIntMin, kIntMax, kIntMax},
     {0, 30, 1920, 1050}},
};

INSTANTIATE_TEST_SUITE_P(Places, FitOnScreensTest, testing::ValuesIn(kFitCases));

TEST(FitOnScreens, WithoutScreensThePlaceStays) {
    const PlotGeometry stored{-100000, 5, 32767, 20};
    EXPECT_EQ(FitOnScreens(stored, {}), stored);
}

// The size never falls below 1 by 1, even where the area has none to give, and the place becomes
// the area's corner.
TEST(FitOnScreens, AnEmptyScreenAreaStillGivesAWindow) {
    const PlotGeometry fitted = FitOnScreens({50, 50, 900, 520}, {{10, 20, 0, 0}});
    EXPECT_EQ(fitted, (PlotGeometry{10, 20, 1, 1}));
}

}  // namespace
