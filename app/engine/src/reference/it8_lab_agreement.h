// Whether an entry's X, Y, Z and L*, a*, b* describe the same colour. A file
// gives both, rounded to the decimals it prints; the L*a*b* are those of the
// X, Y, Z under D50. Values that disagree by more than that rounding can
// carry (a swapped pair of columns, X, Y, Z on a 0..1 scale) would reach the
// profile builder as a garbage target.
#pragma once

#include <array>
#include <string_view>

namespace tqx::engine::it8 {

// One entry's six values as the file writes them (X, Y, Z, L*, a*, b*).
using EntryWords = std::array<std::string_view, 6>;

struct LabAgreement {
    bool agrees = true;
    std::array<double, 3> fromXyz{};  // L*, a*, b* of the X, Y, Z
};

// The values must already be known to be numbers.
LabAgreement CheckLabAgreement(const EntryWords& words);

}  // namespace tqx::engine::it8
