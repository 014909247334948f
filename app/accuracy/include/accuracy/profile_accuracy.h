// The CIEDE2000 differences between a profile's A2B0 colours of measured
// device values and the patches' reference L*a*b*, as LittleCMS evaluates
// the profile.
#pragma once

#include <array>
#include <filesystem>
#include <vector>

#include "profgen.h"

namespace tqx::accuracy {

struct ProfileAccuracy {
    double mean = 0.0;
    double max = 0.0;
    int patches = 0;
    std::vector<double> differences;  // one per patch, in record order
    // Per patch, in record order: the profile's L*a*b* of the device values
    // and the reference L*a*b* they were compared with (for a film profile
    // with its lightness stretched to the gray scale).
    std::vector<std::array<double, 3>> colours;
    std::vector<std::array<double, 3>> compared;
};

// device supplies R, G, B on 0..255, reference L, a, b; count records each.
// False when the profile is shorter than its header says, cannot be opened
// or transformed to L*a*b*, or there are no patches.
// The file holds at least as many bytes as its header's size field says.
bool IsWholeProfile(const std::filesystem::path& profile);

bool MeasureProfileAccuracy(const std::filesystem::path& profile, const PatchMeasurement* device,
                            const PatchReference* reference, int count, ProfileAccuracy& accuracy);

// A film profile stretches lightness to the target's gray scale (the film's
// own density range, not the reference white), so its lightness is only
// defined up to that stretch. Its error is measured against references whose
// L* is stretched the same way: the straight line that best takes the gray
// scale's reference L* (the last 24 records) onto the profile's own. False as
// above, or with fewer than 24 records or a gray scale of one lightness.
bool MeasureFilmProfileAccuracy(const std::filesystem::path& profile, const PatchMeasurement* device,
                                const PatchReference* reference, int count, ProfileAccuracy& accuracy);

}  // namespace tqx::accuracy
