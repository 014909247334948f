// The lamp warm-up gate of the windows, run before Start Profiling, Preview
// and Scan: the lamp requests the gate decides on (a request that fails is
// shown and the gate goes on), then, while the lamp is not yet warm, the
// warm-up dialog over the window that asked. done(true) when the command
// may go on, done(false) when the operator cancelled.
#pragma once

#include <functional>

class QWidget;

namespace tqx::scanner {
class CScan;
}  // namespace tqx::scanner

namespace tqx::base {
class Clock;
class Operator;
}  // namespace tqx::base

namespace tqx::ui {

void RunWarmUp(scanner::CScan& scanner, bool film, QWidget* owner, base::Operator& op, base::Clock* clock,
               std::function<void(bool)> done);

}  // namespace tqx::ui
