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
#include "engine/reference/patch_tables.h"
#include "engine/planes/target_image.h"

namespace tqx {

// A patch's place: a grid position (row 1-12, column 1-22), or, for the
// gray scale, row 0 and the step 1-24 as its column.
struct PatchPlace {
    int row = 0;
    int column = 0;
    bool Neutral() const { return row == 0; }
};

struct TargetAccuracy {
    ProfileAccuracy overall;
    std::vector<PatchPlace> places;  // one per difference of overall.differences
};

// A film profile is scored as it means its lightness: stretched to the
// target's gray scale. Fails as the data file's pre-parse does when it lists
// no patches, with 2009 when a sampling window leaves the image, with 2123
// when it holds fewer reference values than entries and with 2102 when
// fewer patches are sampled (a score of part of the target would pass for
// the whole one), and with 2013 when LittleCMS cannot open or use the profile.
Result<TargetAccuracy> MeasureTargetAccuracy(const std::filesystem::path& profile, const TargetImage& image,
                                             const std::string& targetFile, bool film, SamplePlane plane);

}  // namespace tqx
