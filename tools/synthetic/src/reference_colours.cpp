#include "synthetic/reference_colours.h"

#include "engine/reference/patch_tables.h"
#include "engine/reference/reference_data.h"

namespace tqx::synth {

bool ReadReferenceColours(const std::string& path, TargetColours& colours) {
    NeutralTable neutrals{};
    MeasurementTable measurements{};
    const int count = PreparseTargetData(path, 16, neutrals, measurements).ValueOr(0);
    if (count <= 0) return false;
    const bool kodak = UpdateKodakFlag(path, true);
    PatchReferenceArray reference(count);
    (void)ReadReferenceData(path, count, kodak, reference);
    const int stored = reference.StoredRecords();
    const auto positions = PatchLayout::For(count, kodak).GridPositions();
    if (stored < static_cast<int>(positions.size()) + kNeutralCount) return false;
    TargetColours read;
    size_t record = 0;
    for (const GridPosition& p : positions) {
        const PatchReference& r = reference.records[record++];
        read.grid[static_cast<size_t>(p.row - 1)][static_cast<size_t>(p.column - 1)] = {r.X, r.Y, r.Z, true};
    }
    for (PatchColour& neutral : read.neutrals) {
        const PatchReference& r = reference.records[record++];
        neutral = {r.X, r.Y, r.Z, true};
    }
    colours = read;
    return true;
}

}  // namespace tqx::synth
