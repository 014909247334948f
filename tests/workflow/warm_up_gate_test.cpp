// The warm-up gate's decision and the warm-up dialog's count-down.
#include "workflow/warm_up_gate.h"

#include <gtest/gtest.h>

namespace tqx::workflow {
namespace {

TEST(WarmUpGate, PassesAtOnceWithoutLampControlOrAWarmLamp) {
    // Neither this status nor the next needs a wait, so no countdown is set.
    WarmUpDecision none = DecideWarmUp(scanner::LampStatus{false, true, 10, 20});
    EXPECT_FALSE(none.requestLamp || none.extendSwitchOff);
    EXPECT_EQ(none.countdown, 0);
    EXPECT_EQ(DecideWarmUp(scanner::LampStatus{true, false, 300, -1}).countdown, 0);
}

TEST(WarmUpGate, RenewsATimedLampAndExtendsOneThatWouldGoOutBeforeItIsWarm) {
    // Worked: 300 - 100 = 200 seconds remain; 200 is at least the 60-second switch-off, so it is
    // extended.
    WarmUpDecision d = DecideWarmUp(scanner::LampStatus{true, true, 100, 60});
    EXPECT_TRUE(d.requestLamp);
    EXPECT_TRUE(d.extendSwitchOff);
    EXPECT_EQ(d.countdown, 200);
    // 300 - elapsed equal to the switch-off time still extends it.
    EXPECT_TRUE(DecideWarmUp(scanner::LampStatus{true, true, 240, 60}).extendSwitchOff);
    // 300 - 241 = 59 is below 60, so nothing is extended.
    EXPECT_FALSE(DecideWarmUp(scanner::LampStatus{true, true, 241, 60}).extendSwitchOff);
    // With the second flag off and a switch-off of -1, there is nothing to extend.
    EXPECT_FALSE(DecideWarmUp(scanner::LampStatus{true, false, 100, -1}).extendSwitchOff);
}

TEST(WarmUpGate, ANegativeElapsedTimeNeverCountsMoreThanAWholeWarmUp) {
    // A negative elapsed time is capped at one full warm-up instead of counting beyond it.
    EXPECT_EQ(DecideWarmUp(scanner::LampStatus{true, false, -5000, -1}).countdown, scanner::kWarmUpSeconds);
}

TEST(WarmUpCountdown, TenSecondsCountDownAndEndByThemselvesOnTheTenthTick) {
    // 290 seconds elapsed leaves 10 to count down.
    WarmUpCountdown c(DecideWarmUp(scanner::LampStatus{true, false, 290, -1}).countdown);
    EXPECT_EQ(c.Text(), "Please wait... (10 sec remaining)");
    // Nine ticks leave one second; the tenth finishes the countdown, and later ticks return false.
    for (int tick = 1; tick < 10; ++tick) EXPECT_FALSE(c.Tick()) << tick;
    EXPECT_EQ(c.Text(), "Please wait... (1 sec remaining)");
    EXPECT_TRUE(c.Tick());
    EXPECT_TRUE(c.Finished());
    EXPECT_FALSE(c.Tick());
}

}  // namespace
}  // namespace tqx::workflow
