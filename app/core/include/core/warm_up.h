// The lamp warm-up gate for front ends without a dialog of their own: the
// scanner object prepares the lamp and says how long to wait; this counts
// the seconds down on the status line, once a second, with the warm-up
// dialog's own text, until they are over or the operator cancels.
#pragma once

namespace tqx {

class CScan;
class Clock;
class Operator;

// False when the operator cancelled: the command is then abandoned.
bool RunWarmUpGate(CScan& scanner, bool film, Clock& clock, Operator& op);

}  // namespace tqx
