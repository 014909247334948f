// The report's pictures, each one inline SVG element.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "patch_view.h"

namespace tqx::report {

// The target as it lies: rows A-L by columns 1-22 and the gray scale below,
// each patch split into its reference colour (left half) and the profile's
// (right half) with its difference written on it.
std::string TargetPicture(const std::vector<PatchView>& patches);

// Every patch on the a*b* plane: an arrow from the reference to the
// profile's colour, coloured by the difference.
std::string AbPlanePicture(const std::vector<PatchView>& patches);

// L* above, a* and b* below, along the gray-scale steps: reference dashed,
// profile solid.
std::string GrayScalePicture(const std::vector<PatchView>& patches);

// The red, green and blue tone curves of a profile, sampled from input 0 to 1.
struct ToneCurves {
    std::array<std::vector<double>, 3> channels;
    bool Present() const { return !channels[0].empty() && !channels[1].empty() && !channels[2].empty(); }
};

ToneCurves ReadToneCurves(const std::filesystem::path& profile);

std::string ToneCurvePicture(const ToneCurves& curves);

}  // namespace tqx::report
