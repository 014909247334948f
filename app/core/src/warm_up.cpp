/*
 * Holds a scan back until the scanner's warm-up wait has passed, counting it down once per second
 * on the progress display and stopping early on cancel.
 */
#include "core/warm_up.h"

#include <string>

#include "base/clock.h"
#include "base/string_table.h"
#include "scanner/cscan.h"

namespace tqx::core {

base::Status RunWarmUpGate(scanner::CScan& scanner, bool film, base::Clock& clock, base::StepProgress& progress) {
    constexpr int64_t kTick = 1000;
    const base::Result<int> wait = scanner.PrepareWarmUp(film);
    base::Status gate = wait.GetStatus();
    // A failed preparation yields no wait, and its status is returned at once.
    for (int remaining = wait.ValueOr(0); remaining > 0; --remaining) {
        progress.SetStatus(base::FormatMessage(base::text::kWarmUpWait, std::to_string(remaining)));
        if (progress.CancelRequested()) return gate.Cancel();
        clock.SleepMilliseconds(kTick);
    }
    progress.SetStatus({});
    return gate;
}

}  // namespace tqx::core
