#include "accuracy/target_accuracy.h"

#include "engine/reference/reference_data.h"

namespace tqx {

TargetAccuracyStatus MeasureTargetAccuracy(const std::filesystem::path& profile, const TargetImage& image,
                                           const std::string& targetFile, bool film, SamplePlane plane,
                                           TargetAccuracy& accuracy) {
    accuracy = TargetAccuracy{};
    NeutralTable neutrals{};
    MeasurementTable device{};
    const int count = PreparseTargetData(targetFile, image.bitsPerChannel, neutrals, device);
    if (count == 0) return TargetAccuracyStatus::NoPatches;
    const bool kodak = UpdateKodakFlag(targetFile, true);
    PatchReferenceArray references(count);
    const int stored = ReadReferenceData(targetFile, count, kodak, references);
    const int sampled = SamplePatches(image, plane, count, kodak, device);
    if (sampled == 0) return TargetAccuracyStatus::SamplingOutside;
    // A score over part of the target would pass for the whole one.
    if (stored < count) return TargetAccuracyStatus::ReferenceIncomplete;
    if (sampled < count) return TargetAccuracyStatus::TooFewPatches;
    const bool scored = film ? MeasureFilmProfileAccuracy(profile, device.data(), references.data(), count,
                                                          accuracy.overall)
                             : MeasureProfileAccuracy(profile, device.data(), references.data(), count,
                                                      accuracy.overall);
    if (!scored) return TargetAccuracyStatus::ProfileUnreadable;
    // Records run through the layout's grid positions in row order, then
    // the gray-scale steps.
    const std::vector<GridPosition> grid = PatchLayout::For(count, kodak).GridPositions();
    for (int i = 0; i < count; ++i) {
        const size_t k = static_cast<size_t>(i);
        accuracy.places.push_back(k < grid.size() ? PatchPlace{grid[k].row, grid[k].column}
                                                  : PatchPlace{0, static_cast<int>(k - grid.size()) + 1});
    }
    return TargetAccuracyStatus::Measured;
}

}  // namespace tqx
