// The lamp warm-up gate for front ends without a dialog of their own: the
// scanner object prepares the lamp and says how long to wait; this counts
// the seconds down on the status line, once a second, with the warm-up
// dialog's own text, until they are over or the operator cancels.
#pragma once

#include "base/result.h"
#include "base/step_progress.h"

namespace tqx::scanner {
class CScan;
}  // namespace tqx::scanner

namespace tqx::base {
class Clock;
}  // namespace tqx::base

namespace tqx::core {

// Cancelled when the operator cancels: the command is then abandoned. A
// lamp request that failed comes as a notice; the gate waits all the same.
base::Status RunWarmUpGate(scanner::CScan& scanner, bool film, base::Clock& clock, base::StepProgress& progress);

}  // namespace tqx::core
