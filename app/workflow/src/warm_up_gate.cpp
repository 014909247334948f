/*
 * Turns the scanner's lamp status into a warm-up decision, and counts the resulting wait down by
 * one per Tick with formatted wait text.
 */
#include "workflow/warm_up_gate.h"

#include <algorithm>

#include "base/operator.h"
#include "base/string_table.h"

namespace tqx::workflow {

WarmUpDecision DecideWarmUp(const scanner::LampStatus& lamp) {
    WarmUpDecision decision;
    if (!lamp.lampControl) return decision;
    decision.requestLamp = lamp.timerActive;
    // Example: 40 s of warm-up left against a 30 s timeout asks to extend switch-off; a negative
    // timeout never does.
    decision.extendSwitchOff = lamp.timeout >= 0 && scanner::kWarmUpSeconds - lamp.elapsed >= lamp.timeout;
    // A nonsensical elapsed time (negative) never asks for more than a
    // whole warm-up.
    decision.countdown = std::clamp(scanner::kWarmUpSeconds - lamp.elapsed, 0, scanner::kWarmUpSeconds);
    return decision;
}

WarmUpCountdown::WarmUpCountdown(int32_t seconds) : remaining_(std::max(seconds, 0)) {}

std::string WarmUpCountdown::Text() const {
    return base::FormatMessage(base::text::kWarmUpWait, std::to_string(remaining_));
}

bool WarmUpCountdown::Tick() {
    // Only the tick that reaches zero returns true. From 2: false, true, then false forever.
    if (remaining_ == 0) return false;
    --remaining_;
    return remaining_ == 0;
}

}  // namespace tqx::workflow
