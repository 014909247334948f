// The lamp warm-up gate run before Start Profiling, Preview and Scan, and the
// count-down of the warm-up dialog. The gate only decides; the front end
// makes the lamp requests through the scanner object and shows the dialog.
#pragma once

#include <cstdint>
#include <string>

#include "scanner/lamp_status.h"

namespace tqx::workflow {

struct WarmUpDecision {
    // The lamp timer is active: renew the lamp with its own switch-off time
    // (which changes neither the elapsed time nor the switch-off time, so
    // the same reading decides the rest).
    bool requestLamp = false;
    // The lamp would switch itself off before it is warm: set its switch-off
    // time to kWarmUpSeconds.
    bool extendSwitchOff = false;
    // Seconds the warm-up dialog counts down; 0 passes at once.
    int32_t countdown = 0;
};

WarmUpDecision DecideWarmUp(const scanner::LampStatus& lamp);

// The warm-up dialog: "Please wait... (N sec remaining)", one tick a second;
// it ends by itself with OK when the count reaches zero, so a lamp that has
// been on for 290 s closes the dialog after 10 s. Cancel abandons the
// command that ran the gate. Its "Ignore Warm Up" button stays hidden.
class WarmUpCountdown {
public:
    static constexpr int kTimerId = 5;
    static constexpr int kTickMs = 1000;

    explicit WarmUpCountdown(int32_t seconds);

    int32_t Remaining() const { return remaining_; }
    bool Finished() const { return remaining_ == 0; }
    std::string Text() const;

    // One second has passed; true when the count has just ended.
    bool Tick();

private:
    int32_t remaining_;
};

}  // namespace tqx::workflow
