// The scene clock on the virtual time of day: whole milliseconds, the microsecond borrow, the 32-bit wrap.

#include "driver/CPart.h"

#include <gtest/gtest.h>

namespace {

// A part whose scene methods are stubs, so that only the inherited clock does any work. Delta()
// exposes the inherited delta field to the tests.
class ClockedPart : public CPart {
public:
    ClockedPart() : CPart(nullptr) {}
    bool Init() override { return true; }
    bool Draw() override { return true; }
    void Release() override {}
    uint32_t Delta() const { return delta; }
};

struct Reading {
    const char* name;
    TimeOfDay start;
    int64_t after; // microseconds from the start to the reading
    uint32_t expected;
};

class ClockReadings : public ::testing::TestWithParam<Reading> {
protected:
    // Runs after a failed assertion too, so the virtual clock does not leak into later tests.
    void TearDown() override { UseSystemClock(); }
};

TEST_P(ClockReadings, ReadsWholeMillisecondsSinceStart) {
    const Reading& r = GetParam();
    UseVirtualClock(r.start);
    ClockedPart part;
    part.StartTimer();
    AdvanceVirtualClock(r.after);
    EXPECT_EQ(part.GetTime(), r.expected);
    EXPECT_EQ(part.Delta(), r.expected) << "the first reading's delta counts from the start";
}

// Expected values are microseconds cut to whole milliseconds. In the borrow row the clock ends at
// {1001, 100000}: 1 s less 800,000 us gives 200,000. The last row also fixes the order: wrapping
// before cutting would give 5000.
INSTANTIATE_TEST_SUITE_P(
    Table, ClockReadings,
    ::testing::Values(Reading{"Immediately", {1000, 0}, 0, 0},
                      Reading{"UnderOneMillisecond", {1000, 0}, 999, 0},
                      Reading{"TwoSecondsAndNineTenthsOfAMilli", {1000, 0}, 2000900, 2000000},
                      Reading{"JustUnderTwoSeconds", {1000, 0}, 1999500, 1999000},
                      Reading{"BorrowFromTheSeconds", {1000, 900000}, 200000, 200000},
                      // 4,294,972 whole milliseconds are 4,294,972,000 us, which wraps past 2^32 to 4704.
                      Reading{"WrapsAfter32Bits", {1000, 0}, 4294972296LL, 4704}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Clock, SecondStartTimerKeepsTheFirstStart) {
    UseVirtualClock({500, 250000});
    ClockedPart part;
    part.StartTimer();
    AdvanceVirtualClock(1500000);
    // Had this call restarted the clock, the reading below would be 500,000.
    part.StartTimer();
    AdvanceVirtualClock(500000);
    EXPECT_EQ(part.GetTime(), 2000000u);
    UseSystemClock();
}

TEST(Clock, DeltaIsTheStepBetweenReadingsAndResetTimerRestarts) {
    UseVirtualClock({0, 0});
    ClockedPart part;
    part.StartTimer();
    AdvanceVirtualClock(33000);
    // The value is dropped, but this reading is the base of the next delta.
    part.GetTime();
    AdvanceVirtualClock(34500);
    EXPECT_EQ(part.GetTime(), 67000u);
    // Delta subtracts cut readings, 67,000 - 33,000, although 34,500 us passed.
    EXPECT_EQ(part.Delta(), 34000u);

    // Without the reset, StartTimer would keep the first start and the reading would be 77,000.
    part.ResetTimer();
    part.StartTimer();
    AdvanceVirtualClock(10000);
    EXPECT_EQ(part.GetTime(), 10000u);
    UseSystemClock();
}

TEST(Clock, SystemClockCountsRealTime) {
    ClockedPart part;
    part.StartTimer();
    // Only an upper bound, as a reading within the first millisecond is 0.
    EXPECT_LT(part.GetTime(), 1000000u);
}

} // namespace
