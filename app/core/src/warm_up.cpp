#include "core/warm_up.h"

#include <string>

#include "scanner/cscan.h"
#include "base/clock.h"
#include "base/operator.h"
#include "base/string_table.h"

namespace tqx {

bool RunWarmUpGate(CScan& scanner, bool film, Clock& clock, Operator& op) {
    constexpr int64_t kTick = 1000;
    for (int remaining = scanner.PrepareWarmUp(film); remaining > 0; --remaining) {
        op.SetStatus(FormatMessage(text::kWarmUpWait, std::to_string(remaining)));
        if (op.CancelRequested()) return false;
        clock.SleepMilliseconds(kTick);
    }
    op.SetStatus({});
    return true;
}

}  // namespace tqx
