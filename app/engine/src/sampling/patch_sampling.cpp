/*
 * Averages square windows of an interleaved R, G, B plane around patch centres laid out from the
 * target's marks. SamplePatches fills the measurement table from the present or sampling 8-bit
 * plane with fractional means. SampleRawWindow reads the 8- or 16-bit raw plane with truncated
 * integer means, and SampleNeutralsFromRaw applies it to the gray steps. Each public function
 * checks its windows with WindowInside before summing, because SumWindow does no bounds checks of
 * its own.
 */
#include "engine/sampling/patch_sampling.h"

#include <vector>

#include "base/string_table.h"

namespace tqx::engine {
namespace {

// The divisor for the means is a double, so SamplePatches keeps the fraction of each mean.
constexpr double kWindowPixels = kSampleWindow * kSampleWindow;

// Sums each channel over the window whose top-left pixel is centre - 5.
template <typename Sample>
void SumWindow(const Sample* plane, uint16_t width, base::PixelPoint centre, uint32_t sums[3]) {
    sums[0] = sums[1] = sums[2] = 0;
    // Each pixel holds three samples in a row-major plane, so one image row spans width × 3
    // elements.
    const size_t stride = static_cast<size_t>(width) * 3;
    const size_t left = static_cast<size_t>(centre.x - kSampleWindowOffset);
    const size_t top = static_cast<size_t>(centre.y - kSampleWindowOffset);
    for (size_t row = 0; row < kSampleWindow; ++row) {
        const Sample* pixel = plane + (top + row) * stride + left * 3;
        for (size_t x = 0; x < kSampleWindow; ++x, pixel += 3) {
            sums[0] += pixel[0];
            sums[1] += pixel[1];
            sums[2] += pixel[2];
        }
    }
}

// Present selects the present plane; any other value selects the sampling plane.
const std::vector<uint8_t>& PlaneOf(const TargetImage& image, SamplePlane plane) {
    return plane == SamplePlane::Present ? image.present : image.sampling;
}

// The raw samples live in raw16 or raw8, depending on RawIsWide. A plane of any length other than
// SampleCount counts as absent, so no window is read from it.
bool RawPlanePresent(const TargetImage& image) {
    return (image.RawIsWide() ? image.raw16.size() : image.raw8.size()) == image.SampleCount();
}

}  // namespace

base::Result<int> SamplePatches(const TargetImage& image, SamplePlane plane, int entryCount, bool kodakTarget,
                                MeasurementTable& measurements) {
    const base::Message outside(base::msg::kSamplingOutside);
    const std::vector<uint8_t>& pixels = PlaneOf(image, plane);
    // A plane of the wrong length is reported with the same message as a window that falls outside
    // it.
    if (pixels.size() != image.SampleCount()) return outside;
    // Every window is checked before any record changes, so a mark placed
    // too near the border can never read outside the plane.
    const std::vector<base::PixelPoint> centres = LayoutCentres(image.marks, entryCount, kodakTarget);
    for (const base::PixelPoint& centre : centres) {
        if (!WindowInside(image, centre)) return outside;
    }
    for (size_t m = 0; m < centres.size(); ++m) {
        uint32_t sums[3];
        SumWindow(pixels.data(), image.width, centres[m], sums);
        // Record m takes the window of centre m, so the table must hold at least as many records
        // as LayoutCentres yields.
        measurements[m].R = sums[0] / kWindowPixels;
        measurements[m].G = sums[1] / kWindowPixels;
        measurements[m].B = sums[2] / kWindowPixels;
    }
    // Returns the number of centres laid out, which ReadTargetPatches compares with the entry
    // count.
    return static_cast<int>(centres.size());
}

bool SampleRawWindow(const TargetImage& image, base::PixelPoint centre, uint16_t rgb[3]) {
    if (!RawPlanePresent(image) || !WindowInside(image, centre)) {
        return false;
    }
    uint32_t sums[3];
    if (image.RawIsWide()) {
        SumWindow(image.raw16.data(), image.width, centre, sums);
    } else {
        SumWindow(image.raw8.data(), image.width, centre, sums);
    }
    for (int c = 0; c < 3; ++c) {
        // Integer division truncates: a sum one short of a multiple of the window's pixel count
        // gives the lower value.
        rgb[c] = static_cast<uint16_t>(sums[c] / (kSampleWindow * kSampleWindow));
    }
    return true;
}

bool SampleNeutralsFromRaw(const TargetImage& image, NeutralTable& neutrals) {
    const GridGeometry grid = MeasureGrid(image.marks);
    std::array<std::array<uint16_t, 3>, kNeutralCount> means{};
    // All windows are sampled into means first, so a failed window returns false and leaves the
    // table unchanged.
    for (int i = 0; i < kNeutralCount; ++i) {
        // Neutrals that IsPresentNeutral rejects are neither sampled nor altered, and their means
        // stay zero.
        if (IsPresentNeutral(neutrals[i]) && !SampleRawWindow(image, NeutralCentre(grid, image.marks, i), means[i].data())) {
            return false;
        }
    }
    for (int i = 0; i < kNeutralCount; ++i) {
        if (IsPresentNeutral(neutrals[i])) {
            neutrals[i].R = means[i][0];
            neutrals[i].G = means[i][1];
            neutrals[i].B = means[i][2];
        }
    }
    return true;
}

}  // namespace tqx::engine
