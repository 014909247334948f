// The CIEDE2000 differences between a profile's A2B0 colours of measured
// device values and the patches' reference L*a*b*, as LittleCMS evaluates
// the profile.
#pragma once

#include <filesystem>
#include <vector>

#include "profgen.h"

namespace tqx {

struct ProfileAccuracy {
    double mean = 0.0;
    double max = 0.0;
    int patches = 0;
    std::vector<double> differences;  // one per patch, in record order
};

// device supplies R, G, B on 0..255, reference L, a, b; count records each.
// False when the profile cannot be opened or transformed to L*a*b*.
bool MeasureProfileAccuracy(const std::filesystem::path& profile, const PatchMeasurement* device,
                            const PatchReference* reference, int count, ProfileAccuracy& accuracy);

}  // namespace tqx
