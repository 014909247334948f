// The lamp warm-up gate of the windows, run before Start Profiling, Preview
// and Scan: the lamp requests the gate decides on (a request that fails is
// shown and the gate goes on), then, while the lamp is not yet warm, the
// warm-up dialog over the window that asked. done(true) when the command
// may go on, done(false) when the operator cancelled.
#pragma once

#include <functional>

class QWidget;

namespace tqx {
class CScan;
class Clock;
class Operator;
}  // namespace tqx

namespace tqx::ui {

void RunWarmUp(CScan& scanner, bool film, QWidget* owner, Operator& op, Clock* clock,
               std::function<void(bool)> done);

}  // namespace tqx::ui
