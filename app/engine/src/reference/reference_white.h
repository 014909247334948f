// The white of the targets' reference data: D50 as the reference files and
// the scanner drivers state it, X, Y, Z = 96.42, 100, 82.51. It scales the
// gray-scale targets to device codes and goes into the colour file. It is
// deliberately not the ICC connection-space white (Z = 82.49) that every
// profile carries, which the profile builder keeps beside its writer.
#pragma once

#include <array>

namespace tqx::engine {

inline constexpr std::array<double, 3> kReferenceWhite = {96.42, 100.0, 82.51};

}  // namespace tqx::engine
