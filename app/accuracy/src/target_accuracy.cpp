/*
 * Scores a profile against a target: MeasureTargetAccuracy reads the patches from the scanned
 * image and data file, then MeasurePatchAccuracy chooses film or plain scoring and pairs each
 * difference with its patch's place.
 */
#include "accuracy/target_accuracy.h"

#include "base/string_table.h"

namespace tqx::accuracy {

base::Result<TargetAccuracy> MeasurePatchAccuracy(const std::filesystem::path& profile,
                                                  const engine::TargetPatches& patches, bool film) {
    TargetAccuracy accuracy;
    const bool scored =
        film ? MeasureFilmProfileAccuracy(profile, patches.device.data(), patches.references.data(), patches.count,
                                          accuracy.overall)
             : MeasureProfileAccuracy(profile, patches.device.data(), patches.references.data(), patches.count,
                                      accuracy.overall);
    // Every false from either scorer, whether a cut file, an unusable profile or too few
    // gray-scale records, becomes the one kCannotOpenFile message.
    if (!scored) return base::Message(base::msg::kCannotOpenFile);
    accuracy.places = patches.places;
    return accuracy;
}

base::Result<TargetAccuracy> MeasureTargetAccuracy(const std::filesystem::path& profile,
                                                   const engine::TargetImage& image, const std::string& targetFile,
                                                   bool film, engine::SamplePlane plane) {
    const base::Result<engine::TargetPatches> patches = engine::ReadTargetPatches(image, targetFile, plane);
    // A failed read ends here with its own status, so a partial set of patches is never scored.
    if (!patches) return patches.GetStatus();
    return MeasurePatchAccuracy(profile, *patches, film);
}

}  // namespace tqx::accuracy
