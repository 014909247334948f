/*
 * Counts the scanner's warm-up down one second at a time on the status line and lets the operator
 * cancel between ticks.
 */
#include "shell/warm_up.h"

#include <string>

#include "scanner/cscan.h"
#include "shell/clock.h"
#include "shell/operator.h"
#include "shell/string_table.h"

namespace tqx {

bool RunWarmUpGate(CScan& scanner, bool film, Clock& clock, Operator& op) {
    constexpr int64_t kTick = 1000;
    // A count of zero or less skips the loop and passes at once. A cancel is seen after a count is
    // shown and before the sleep, and returns false without clearing the status line.
    for (int remaining = scanner.PrepareWarmUp(film); remaining > 0; --remaining) {
        op.SetStatus(FormatMessage(text::kWarmUpWait, std::to_string(remaining)));
        if (op.CancelRequested()) return false;
        clock.SleepMilliseconds(kTick);
    }
    op.SetStatus({});
    return true;
}

}  // namespace tqx
