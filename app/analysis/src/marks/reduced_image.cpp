/*
 * Box-averages the area into a reduced copy: for each reduced row, AddRow adds the next factor
 * scan rows into running per-box channel sums, which are then divided by the box's pixel count and
 * turned into tones.
 */
#include "marks/reduced_image.h"

namespace tqx::analysis {
namespace {

// Adds the samples of one scan row to the box sums of a reduced row.
template <typename Sample>
void AddRow(const Sample* row, int32_t boxes, int32_t factor, uint32_t* sums) {
    for (int32_t box = 0; box < boxes; ++box, sums += 3) {
        uint32_t r = 0, g = 0, b = 0;
        for (int32_t k = 0; k < factor; ++k, row += 3) {
            r += row[0];
            g += row[1];
            b += row[2];
        }
        sums[0] += r;
        sums[1] += g;
        sums[2] += b;
    }
}

}  // namespace

ReducedImage Reduce(const ScanReader& scan, const PixelRect& area, int32_t factor) {
    ReducedImage reduced;
    reduced.factor = factor;
    reduced.x0 = area.x0;
    reduced.y0 = area.y0;
    reduced.width = area.Width() / factor;
    reduced.height = area.Height() / factor;
    // An area narrower or shorter than one box gives an image with no tones.
    if (reduced.width <= 0 || reduced.height <= 0) return reduced;
    const size_t rowSamples = static_cast<size_t>(reduced.width) * 3;
    reduced.tones.resize(rowSamples * static_cast<size_t>(reduced.height));
    std::vector<uint32_t> sums(rowSamples);
    const double boxPixels = double(factor) * factor;
    for (int32_t y = 0; y < reduced.height; ++y) {
        // Sums are cleared per reduced row because AddRow adds into them over all factor scan
        // rows.
        std::fill(sums.begin(), sums.end(), 0u);
        for (int32_t k = 0; k < factor; ++k) {
            // Stride is added to both 8- and 16-bit pointers, so it counts samples; y = 2, factor
            // 4, k = 1 reads scan row y0 + 9.
            const size_t first =
                static_cast<size_t>(area.y0 + y * factor + k) * scan.Stride() + static_cast<size_t>(area.x0) * 3;
            if (scan.Wide()) {
                AddRow(scan.Pixels16() + first, reduced.width, factor, sums.data());
            } else {
                AddRow(scan.Pixels8() + first, reduced.width, factor, sums.data());
            }
        }
        float* out = &reduced.tones[rowSamples * static_cast<size_t>(y)];
        // With factor 2, each mean is a box's sum over 4 pixels.
        for (size_t i = 0; i < rowSamples; ++i) out[i] = scan.Tone(sums[i] / boxPixels);
    }
    return reduced;
}

}  // namespace tqx::analysis
