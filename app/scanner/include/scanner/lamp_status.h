// What the scanner says about its lamp (command 8): enough for the warm-up
// gate to decide whether the operator has to wait.
#pragma once

#include <cstdint>

namespace tqx::scanner {

struct LampStatus {
    bool lampControl = false;  // the scanner reports lamp control
    bool timerActive = false;
    int32_t elapsed = 0;       // seconds since the lamp was switched on
    int32_t timeout = -1;      // automatic switch-off in seconds, -1 unset
};

// How long the lamp must have been on before a preview or a scan.
inline constexpr int32_t kWarmUpSeconds = 300;

}  // namespace tqx::scanner
