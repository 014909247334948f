#include "accuracy/target_accuracy.h"

#include "base/string_table.h"
#include "engine/reference/reference_data.h"

namespace tqx {

Result<TargetAccuracy> MeasureTargetAccuracy(const std::filesystem::path& profile, const TargetImage& image,
                                             const std::string& targetFile, bool film, SamplePlane plane) {
    TargetAccuracy accuracy;
    NeutralTable neutrals{};
    MeasurementTable device{};
    const Result<int> entries = PreparseTargetData(targetFile, image.bitsPerChannel, neutrals, device);
    if (!entries) return entries.GetStatus();
    const int count = *entries;
    const bool kodak = UpdateKodakFlag(targetFile, true);
    PatchReferenceArray references(count);
    const Status read = ReadReferenceData(targetFile, count, kodak, references);
    const Result<int> sampled = SamplePatches(image, plane, count, kodak, device);
    if (!sampled) return sampled.GetStatus();
    // A score over part of the target would pass for the whole one.
    if (!read) return read;
    if (*sampled < count) return Message(msg::kTooFewPatches);
    const bool scored = film ? MeasureFilmProfileAccuracy(profile, device.data(), references.data(), count,
                                                          accuracy.overall)
                             : MeasureProfileAccuracy(profile, device.data(), references.data(), count,
                                                      accuracy.overall);
    if (!scored) return Message(msg::kCannotOpenFile);
    // Records run through the layout's grid positions in row order, then
    // the gray-scale steps.
    const std::vector<GridPosition> grid = PatchLayout::For(count, kodak).GridPositions();
    for (int i = 0; i < count; ++i) {
        const size_t k = static_cast<size_t>(i);
        accuracy.places.push_back(k < grid.size() ? PatchPlace{grid[k].row, grid[k].column}
                                                  : PatchPlace{0, static_cast<int>(k - grid.size()) + 1});
    }
    return accuracy;
}

}  // namespace tqx
