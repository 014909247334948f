#include "accuracy/target_accuracy.h"

#include "base/string_table.h"

namespace tqx {

Result<TargetAccuracy> MeasurePatchAccuracy(const std::filesystem::path& profile, const TargetPatches& patches,
                                            bool film) {
    TargetAccuracy accuracy;
    const bool scored =
        film ? MeasureFilmProfileAccuracy(profile, patches.device.data(), patches.references.data(), patches.count,
                                          accuracy.overall)
             : MeasureProfileAccuracy(profile, patches.device.data(), patches.references.data(), patches.count,
                                      accuracy.overall);
    if (!scored) return Message(msg::kCannotOpenFile);
    accuracy.places = patches.places;
    return accuracy;
}

Result<TargetAccuracy> MeasureTargetAccuracy(const std::filesystem::path& profile, const TargetImage& image,
                                             const std::string& targetFile, bool film, SamplePlane plane) {
    const Result<TargetPatches> patches = ReadTargetPatches(image, targetFile, plane);
    if (!patches) return patches.GetStatus();
    return MeasurePatchAccuracy(profile, *patches, film);
}

}  // namespace tqx
