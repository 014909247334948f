// Numbers as the files of the program write them: a full stop as decimal
// point and a fixed count of decimals, whatever the locale.
#pragma once

#include <string>

namespace tqx::report {

// value with `decimals` digits after the point ("-0.000" never: it is "0.000").
std::string Fixed(double value, int decimals);

}  // namespace tqx::report
