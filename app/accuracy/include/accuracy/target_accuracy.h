// How a written profile reproduces the target it was made from: the patches
// of the scanned image sampled as profile creation samples them, sent
// through the profile by LittleCMS and compared with the reference L*a*b* of
// the target's data file, patch by patch, with each patch's place on the
// target for a picture of where the profile misses.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "accuracy/profile_accuracy.h"
#include "base/result.h"
#include "engine/sampling/patch_sampling.h"
#include "engine/sampling/target_patches.h"
#include "engine/reference/patch_tables.h"
#include "engine/planes/target_image.h"

namespace tqx::accuracy {

struct TargetAccuracy {
    ProfileAccuracy overall;
    std::vector<engine::PatchPlace> places;  // one per difference of overall.differences
};

// A film profile is scored as it means its lightness: stretched to the
// target's gray scale. Fails as ReadTargetPatches does when the patches
// cannot be read (a score of part of the target would pass for the whole
// one), and with 2013 when LittleCMS cannot open or use the profile.
base::Result<TargetAccuracy> MeasureTargetAccuracy(const std::filesystem::path& profile,
                                                   const engine::TargetImage& image, const std::string& targetFile,
                                                   bool film, engine::SamplePlane plane);

// The same on patches already read; fails with 2013 when LittleCMS cannot
// open or use the profile.
base::Result<TargetAccuracy> MeasurePatchAccuracy(const std::filesystem::path& profile,
                                                  const engine::TargetPatches& patches, bool film);

}  // namespace tqx::accuracy
