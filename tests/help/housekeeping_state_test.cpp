// The housekeeping tick's decisions on their own, without a window: when it rests, when
// it wakes, and when the clock shows a new second.
#include <gtest/gtest.h>

#include "help/housekeeping.h"

namespace {

// Each row sets up a state, runs one tick and checks both the advice for the timer and the state
// left behind. Keep means that the timer already runs at 10 ms and must not be started again;
// TickEvery10Ms means that there is work but the timer has another interval.
TEST(HousekeepingRest, TicksEvery10MsOnlyWhileADutyHasWork) {
    const struct {
        const char* name;
        bool restingBefore;
        bool dwellArmed;
        bool cyclic;
        bool tickingEvery10Ms;
        HousekeepingNext next;
        bool restingAfter;
    } rows[] = {
        {"nothing to do rests", false, false, false, true, HousekeepingNext::RestUntilNextSecond,
         true},
        {"nothing to do after a rest rests again", true, false, false, false,
         HousekeepingNext::RestUntilNextSecond, true},
        {"a dwell keeps the 10 ms tick", false, true, false, true, HousekeepingNext::Keep, false},
        {"the cyclic restart keeps the 10 ms tick", false, false, true, true,
         HousekeepingNext::Keep, false},
        {"work after a rest ticks again", true, false, true, false, HousekeepingNext::TickEvery10Ms,
         false},
        {"work on a timer at another interval ticks again", false, true, false, false,
         HousekeepingNext::TickEvery10Ms, false},
    };
    for (const auto& row : rows) {
        Housekeeping house;
        if (row.restingBefore) {
            // A rest is reached the way the program reaches it, by a tick without work. It has to
            // come before the dwell is armed, since an armed slot would prevent it.
            ASSERT_EQ(house.AfterTick(false, true), HousekeepingNext::RestUntilNextSecond);
        }
        if (row.dwellArmed) {
            house.hover.Moved(3);
        }
        // Called before Resting is read, because this call is what changes the state.
        EXPECT_EQ(house.AfterTick(row.cyclic, row.tickingEvery10Ms), row.next) << row.name;
        EXPECT_EQ(house.Resting(), row.restingAfter) << row.name;
    }
}

TEST(HousekeepingRest, OnlyARestingTickIsWoken) {
    Housekeeping house;
    EXPECT_FALSE(house.Wake());  // it ticks already
    house.AfterTick(false, true);
    // True only for the call that ends a rest, so the caller knows when the timer has to be set
    // back to 10 ms.
    EXPECT_TRUE(house.Wake());
    EXPECT_FALSE(house.Resting());
    EXPECT_FALSE(house.Wake());
}

TEST(HousekeepingClock, ANewSecondIsShownOnce) {
    Housekeeping house;
    // The very first call counts as a new second. After it 5'999 still belongs to second 5, and
    // 6'000 begins second 6.
    EXPECT_TRUE(house.NewSecond(5'000));
    EXPECT_FALSE(house.NewSecond(5'999));
    EXPECT_TRUE(house.NewSecond(6'000));
    EXPECT_FALSE(house.NewSecond(6'001));
    // The clock set back: that second is shown too.
    EXPECT_TRUE(house.NewSecond(2'500));
}

TEST(HousekeepingClock, TheRestEndsWhenTheNextSecondBegins) {
    const struct {
        long long nowMs;
        int wait;
    } rows[] = {{5'000, 1000}, {5'001, 999}, {5'999, 1}, {123'456, 544}};
    // The wait is 1000 less the milliseconds already gone: 123'456 leaves 1000 - 456 = 544. On a
    // full second it is 1000 and not 0, so a rest never becomes a timer without a pause.
    for (const auto& row : rows) {
        EXPECT_EQ(MsToNextSecond(row.nowMs), row.wait) << row.nowMs;
    }
}

}  // namespace
