/*
 * Degrades a rendered scan in place with dust specks and an optical blur. SprinkleDust draws round
 * specks at positions and sizes from a seeded generator, so one seed always gives the same dust.
 * BlurScan applies a Gaussian kernel as two separable passes, first along the rows and then down
 * the columns, both with edge pixels repeated and each pass converting its float sums back to
 * codes.
 */
#include "synth_defects.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tqx::synth {
namespace {

constexpr double kMinSpeckRadius = 0.7;
constexpr double kMaxSpeckRadius = 4.0;
constexpr uint16_t kDarkSpeck = 2000;
constexpr uint16_t kLightSpeck = 63000;

class Dice {
public:
    // A zero state would make the xorshift stay at zero forever, so it is replaced by 1.
    explicit Dice(uint32_t seed) : state_(seed * 747796405u + 2891336453u) {
        if (state_ == 0) state_ = 1;
    }
    double Uniform() {  // [0, 1)
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Dividing by 2^32 maps the state into [0, 1).
        return state_ / 4294967296.0;
    }

private:
    uint32_t state_;
};

void PaintSpeck(SynthScan& scan, double cx, double cy, double radius, uint16_t code) {
    // The bounding box is clipped to the image, so specks at the edges are painted only where they
    // fall inside.
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - radius)));
    const int x1 = std::min(scan.width - 1, static_cast<int>(std::ceil(cx + radius)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - radius)));
    const int y1 = std::min(scan.height - 1, static_cast<int>(std::ceil(cy + radius)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (std::hypot(x - cx, y - cy) <= radius) {
                uint16_t* pixel = &scan.pixels[(static_cast<size_t>(y) * scan.width + x) * 3];
                // All three channels get one code, giving a gray speck.
                pixel[0] = pixel[1] = pixel[2] = code;
            }
        }
    }
}

std::vector<float> GaussianKernel(double sigma) {
    // The kernel spans three sigmas on each side: sigma 1 gives radius 3 and 7 taps, normalised
    // below to sum to 1.
    const int radius = static_cast<int>(std::ceil(3.0 * sigma));
    std::vector<float> kernel(static_cast<size_t>(2 * radius + 1));
    double sum = 0.0;
    for (int k = -radius; k <= radius; ++k) {
        sum += kernel[static_cast<size_t>(k + radius)] = static_cast<float>(std::exp(-0.5 * k * k / (sigma * sigma)));
    }
    for (float& w : kernel) w = static_cast<float>(w / sum);
    return kernel;
}

// sum += w * in over n samples; the buffers never overlap.
void AddWeighted(float w, const float* __restrict in, float* __restrict sum, size_t n) {
    // Tap k adds the padded row shifted by k pixels, so output pixel x gathers input pixels x -
    // radius to x + radius.
    for (size_t i = 0; i < n; ++i) sum[i] += w * in[i];
}

// Along the rows, each row through a copy of itself padded with its end
// pixels.
void BlurRows(SynthScan& scan, const std::vector<float>& kernel) {
    const int radius = static_cast<int>(kernel.size() / 2);
    const size_t rowSamples = static_cast<size_t>(scan.width) * 3;
    std::vector<float> padded(rowSamples + static_cast<size_t>(2 * radius) * 3);
    std::vector<float> sum(rowSamples);
    for (int y = 0; y < scan.height; ++y) {
        uint16_t* row = scan.pixels.data() + static_cast<size_t>(y) * rowSamples;
        for (int x = -radius; x < scan.width + radius; ++x) {
            // Positions beyond either end repeat the end pixel, so edges keep their level instead
            // of darkening.
            const size_t from = static_cast<size_t>(std::clamp(x, 0, scan.width - 1)) * 3;
            for (int c = 0; c < 3; ++c) padded[static_cast<size_t>(x + radius) * 3 + c] = row[from + c];
        }
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (size_t k = 0; k < kernel.size(); ++k)
            AddWeighted(kernel[k], padded.data() + k * 3, sum.data(), rowSamples);
        for (size_t i = 0; i < rowSamples; ++i) row[i] = ToCode(sum[i]);
    }
}

// Down the columns, row by row: the rows still needed are kept, before they
// are overwritten, in a ring of 2 x radius + 1 rows.
void BlurColumns(SynthScan& scan, const std::vector<float>& kernel) {
    const int radius = static_cast<int>(kernel.size() / 2);
    const size_t rowSamples = static_cast<size_t>(scan.width) * 3;
    const int ringRows = 2 * radius + 1;
    std::vector<float> ring(rowSamples * static_cast<size_t>(ringRows));
    // Rows above the top and below the bottom read the nearest edge row.
    const auto source = [&](int y) {
        return scan.pixels.data() + static_cast<size_t>(std::clamp(y, 0, scan.height - 1)) * rowSamples;
    };
    const auto slot = [&](int y) {
        // The double modulo keeps negative rows, used in the first fill, inside the ring.
        return ring.data() + static_cast<size_t>((y % ringRows + ringRows) % ringRows) * rowSamples;
    };
    // Before row 0, the ring is filled with the rows from -radius to radius - 1; each step then
    // adds row y + radius.
    for (int y = -radius; y < radius; ++y) std::copy(source(y), source(y) + rowSamples, slot(y));
    std::vector<float> sum(rowSamples);
    for (int y = 0; y < scan.height; ++y) {
        // Row y + radius takes the slot of row y - radius - 1, which no step needs any more, and
        // is read before row y + radius itself is overwritten. Example: radius 2 gives 5 slots,
        // and row 7 replaces row 2.
        std::copy(source(y + radius), source(y + radius) + rowSamples, slot(y + radius));
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (int k = -radius; k <= radius; ++k) {
            AddWeighted(kernel[static_cast<size_t>(k + radius)], slot(y + k), sum.data(), rowSamples);
        }
        uint16_t* out = scan.pixels.data() + static_cast<size_t>(y) * rowSamples;
        for (size_t i = 0; i < rowSamples; ++i) out[i] = ToCode(sum[i]);
    }
}

}  // namespace

void SprinkleDust(SynthScan& scan, int specks, uint32_t seed) {
    Dice dice(seed);
    for (int s = 0; s < specks; ++s) {
        const double x = dice.Uniform() * scan.width;
        const double y = dice.Uniform() * scan.height;
        const double radius = kMinSpeckRadius + dice.Uniform() * (kMaxSpeckRadius - kMinSpeckRadius);
        // About 70 % of specks are dark and the rest light.
        PaintSpeck(scan, x, y, radius, dice.Uniform() < 0.7 ? kDarkSpeck : kLightSpeck);
    }
}

void BlurScan(SynthScan& scan, double sigma) {
    // A sigma of zero or below leaves the scan unchanged.
    if (sigma <= 0.0) return;
    const std::vector<float> kernel = GaussianKernel(sigma);
    BlurRows(scan, kernel);
    BlurColumns(scan, kernel);
}

}  // namespace tqx::synth
