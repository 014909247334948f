/*
 * Reads a target scan against its reference data file into one TargetPatches bundle. The bundle
 * holds the entry count, the Kodak flag, the reference records and the sampled device values. For
 * each patch it also holds the mean and standard deviation of its window and its grid place.
 * ReadTargetPatches pre-parses the file, reads the references and samples through SamplePatches.
 * It then reads the same windows again through SamplePatchSpread, whose means match the stored
 * values, and PlacesOf names each record's place in the layout.
 */
#include "engine/sampling/target_patches.h"

#include <cmath>

#include "base/string_table.h"
#include "engine/reference/reference_data.h"
#include "engine/sampling/patch_grid.h"

namespace tqx::engine {
namespace {

constexpr double kWindowPixels = kSampleWindow * kSampleWindow;

// The sums are integers, so the mean is the very value SamplePatches stores
// and the variance has no cancellation to fear.
WindowSpread SpreadOf(const std::vector<uint8_t>& plane, uint16_t width, base::PixelPoint centre) {
    // Squares go into 64-bit sums, since each pixel adds up to 255² per channel.
    uint64_t sums[3] = {}, squares[3] = {};
    const size_t stride = static_cast<size_t>(width) * 3;
    const size_t left = static_cast<size_t>(centre.x - kSampleWindowOffset);
    const size_t top = static_cast<size_t>(centre.y - kSampleWindowOffset);
    for (size_t row = 0; row < kSampleWindow; ++row) {
        const uint8_t* pixel = plane.data() + (top + row) * stride + left * 3;
        for (size_t x = 0; x < kSampleWindow; ++x, pixel += 3) {
            for (int c = 0; c < 3; ++c) {
                sums[c] += pixel[c];
                squares[c] += uint64_t{pixel[c]} * pixel[c];
            }
        }
    }
    WindowSpread spread;
    for (int c = 0; c < 3; ++c) {
        // The mean is the sum over the pixel count, the same division SamplePatches uses.
        spread.mean[c] = static_cast<double>(static_cast<uint32_t>(sums[c])) / kWindowPixels;
        const double n = kWindowPixels;
        // Population variance from the integer sums is (n·Σx² − (Σx)²) / n². A window of uniform
        // value v gives n²v² − n²v² = 0.
        const double variance = (n * static_cast<double>(squares[c]) - static_cast<double>(sums[c] * sums[c])) / (n * n);
        // Rounding can leave a tiny negative variance, so it is clamped to zero before the square
        // root.
        spread.deviation[c] = std::sqrt(variance > 0.0 ? variance : 0.0);
    }
    return spread;
}

std::vector<PatchPlace> PlacesOf(int count, bool kodak) {
    const std::vector<GridPosition> grid = PatchLayout::For(count, kodak).GridPositions();
    std::vector<PatchPlace> places;
    // Records past the grid get row 0 and columns counted from 1. With 240 grid positions, record
    // 240 becomes {0, 1} and record 241 becomes {0, 2}.
    for (size_t k = 0; k < static_cast<size_t>(count); ++k) {
        places.push_back(k < grid.size() ? PatchPlace{grid[k].row, grid[k].column}
                                         : PatchPlace{0, static_cast<int>(k - grid.size()) + 1});
    }
    return places;
}

}  // namespace

std::vector<WindowSpread> SamplePatchSpread(const TargetImage& image, SamplePlane plane, int entryCount,
                                            bool kodakTarget) {
    const std::vector<uint8_t>& pixels = plane == SamplePlane::Present ? image.present : image.sampling;
    const std::vector<base::PixelPoint> centres = LayoutCentres(image.marks, entryCount, kodakTarget);
    std::vector<WindowSpread> spread;
    // A plane of the wrong length, or any window outside the image, yields an empty list and never
    // a partial one.
    if (pixels.size() != image.SampleCount()) return spread;
    for (const base::PixelPoint& centre : centres) {
        if (!WindowInside(image, centre)) return {};
        spread.push_back(SpreadOf(pixels, image.width, centre));
    }
    return spread;
}

base::Result<TargetPatches> ReadTargetPatches(const TargetImage& image, const std::string& targetFile,
                                              SamplePlane plane) {
    TargetPatches patches;
    NeutralTable neutrals{};
    // The pre-parse fills the device table and gives the entry count; the neutrals it fills are
    // not kept.
    const base::Result<int> entries = PreparseTargetData(targetFile, image.bitsPerChannel, neutrals, patches.device);
    if (!entries) return entries.GetStatus();
    patches.count = *entries;
    patches.kodak = UpdateKodakFlag(targetFile, true);
    patches.references = PatchReferenceArray(patches.count);
    // The reference status is held rather than returned at once, so a sampling failure is reported
    // ahead of a reference-data failure.
    const base::Status stored = ReadReferenceData(targetFile, patches.count, patches.kodak, patches.references);
    const base::Result<int> sampled = SamplePatches(image, plane, patches.count, patches.kodak, patches.device);
    if (!sampled) return sampled.GetStatus();
    if (!stored) return stored;
    // Fewer centres than entries means the layout did not cover every record.
    if (*sampled < patches.count) return base::Message(base::msg::kTooFewPatches);
    patches.spread = SamplePatchSpread(image, plane, patches.count, patches.kodak);
    // Resizing to the entry count keeps spread aligned with the records. When SamplePatchSpread
    // returned nothing, every record gets a default WindowSpread.
    patches.spread.resize(static_cast<size_t>(patches.count));
    patches.places = PlacesOf(patches.count, patches.kodak);
    return patches;
}

}  // namespace tqx::engine
