// Numbers as the program writes them, in files and in its texts alike: a
// full stop as decimal point and a fixed count of decimals, whatever the
// locale (the desktop program runs in the user's).
#pragma once

#include <string>

namespace tqx::base {

// value with `decimals` digits after the point ("-0.000" never: it is "0.000").
std::string Fixed(double value, int decimals);

// The fewest decimals that read back as the same float: a value read as a
// float ("30.46") is written as it was read, not as its double ("30.459999").
std::string ShortestFloat(float value);

}  // namespace tqx::base
