// What the report shows of one patch: its name and place, the reference and
// the profile's L*a*b*, their difference, and both as screen colours.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "accuracy/target_accuracy.h"
#include "engine/sampling/target_patches.h"

namespace tqx::report {

using Lab = std::array<double, 3>;

struct PatchView {
    std::string name;
    engine::PatchPlace place;
    Lab reference{};  // as compared: a film's lightness stretched to the gray scale
    Lab profile{};
    double difference = 0.0;
    std::string referenceColour;  // "#rrggbb" in sRGB
    std::string profileColour;
};

// One view per measured patch, in record order.
std::vector<PatchView> ViewPatches(const engine::TargetPatches& patches, const accuracy::TargetAccuracy& accuracy);

// "#rrggbb" of each L*a*b* (D50) in sRGB, out-of-gamut colours clipped.
std::vector<std::string> ScreenColours(const std::vector<Lab>& colours);

// Green below 1, yellow about 3, red from 6 on: the result window's scale.
std::string DifferenceColour(double difference);

// Black or white, whichever reads better on a colour of lightness L*.
std::string TextColourOn(double lightness);

}  // namespace tqx::report
