#include "accuracy/target_accuracy.h"

namespace tqx {

TargetAccuracyStatus MeasurePatchAccuracy(const std::filesystem::path& profile, const TargetPatches& patches,
                                          bool film, TargetAccuracy& accuracy) {
    accuracy = TargetAccuracy{};
    const bool scored =
        film ? MeasureFilmProfileAccuracy(profile, patches.device.data(), patches.references.data(), patches.count,
                                          accuracy.overall)
             : MeasureProfileAccuracy(profile, patches.device.data(), patches.references.data(), patches.count,
                                      accuracy.overall);
    if (!scored) return TargetAccuracyStatus::ProfileUnreadable;
    accuracy.places = patches.places;
    return TargetAccuracyStatus::Measured;
}

TargetAccuracyStatus MeasureTargetAccuracy(const std::filesystem::path& profile, const TargetImage& image,
                                           const std::string& targetFile, bool film, SamplePlane plane,
                                           TargetAccuracy& accuracy) {
    accuracy = TargetAccuracy{};
    TargetPatches patches;
    switch (ReadTargetPatches(image, targetFile, plane, patches)) {
    case TargetPatchesStatus::Read:
        return MeasurePatchAccuracy(profile, patches, film, accuracy);
    case TargetPatchesStatus::NoPatches:
        return TargetAccuracyStatus::NoPatches;
    case TargetPatchesStatus::SamplingOutside:
        return TargetAccuracyStatus::SamplingOutside;
    case TargetPatchesStatus::ReferenceIncomplete:
        return TargetAccuracyStatus::ReferenceIncomplete;
    case TargetPatchesStatus::TooFewPatches:
        return TargetAccuracyStatus::TooFewPatches;
    }
    return TargetAccuracyStatus::NoPatches;
}

}  // namespace tqx
