/*
 * Adds artificial dust and blur to a synthetic 16-bit RGB scan stored as interleaved samples,
 * three per pixel. SprinkleDust draws the position, size and shade of each speck from a small
 * seeded generator, so the same seed always gives the same specks. BlurScan applies a separable
 * Gaussian as one pass along rows and then one along columns, each pass writing back into the
 * scan.
 */
#include "synthetic/synth_defects.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tqx::synth {
namespace {

// Speck radii, in pixels, are drawn uniformly between these two bounds.
constexpr double kMinSpeckRadius = 0.7;
constexpr double kMaxSpeckRadius = 4.0;
// Sample codes for dark and light specks, written to all three channels.
constexpr uint16_t kDarkSpeck = 2000;
constexpr uint16_t kLightSpeck = 63000;

// A 32-bit xorshift generator. The seed is mixed by a multiply and add modulo 2^32, and a zero
// state is replaced by 1 because xorshift would stay at zero forever.
class Dice {
public:
    explicit Dice(uint32_t seed) : state_(seed * 747796405u + 2891336453u) {
        if (state_ == 0) state_ = 1;
    }
    double Uniform() {  // [0, 1)
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Dividing by 2^32 maps the state into [0, 1); since the state is never zero, 0 itself
        // never comes out.
        return state_ / 4294967296.0;
    }

private:
    uint32_t state_;
};

void PaintSpeck(SynthScan& scan, double cx, double cy, double radius, uint16_t code) {
    // The speck's bounding box is clipped to the image, so a speck near or past an edge is painted
    // only where it overlaps.
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - radius)));
    const int x1 = std::min(scan.width - 1, static_cast<int>(std::ceil(cx + radius)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - radius)));
    const int y1 = std::min(scan.height - 1, static_cast<int>(std::ceil(cy + radius)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // A pixel is painted when its centre lies within the radius of the speck's centre.
            if (std::hypot(x - cx, y - cy) <= radius) {
                // Each pixel has three samples, so the offset is (y * width + x) * 3.
                uint16_t* pixel = &scan.pixels[(static_cast<size_t>(y) * scan.width + x) * 3];
                pixel[0] = pixel[1] = pixel[2] = code;
            }
        }
    }
}

std::vector<float> GaussianKernel(double sigma) {
    // The kernel reaches ceil(3 sigma) on each side; sigma 1.2 gives radius 4 and nine taps.
    const int radius = static_cast<int>(std::ceil(3.0 * sigma));
    std::vector<float> kernel(static_cast<size_t>(2 * radius + 1));
    double sum = 0.0;
    for (int k = -radius; k <= radius; ++k) {
        sum += kernel[static_cast<size_t>(k + radius)] = static_cast<float>(std::exp(-0.5 * k * k / (sigma * sigma)));
    }
    // Normalised to a sum of 1, so flat areas keep their level.
    for (float& w : kernel) w = static_cast<float>(w / sum);
    return kernel;
}

// Rounds to the nearest code and clamps to 0..65535.
uint16_t ToCode(float value) { return static_cast<uint16_t>(std::clamp(value + 0.5f, 0.0f, 65535.0f)); }

// One pass along rows (step = 3 samples) or along columns (step = a row).
void BlurPass(SynthScan& scan, const std::vector<float>& kernel, bool alongRows) {
    const int radius = static_cast<int>(kernel.size() / 2);
    // In the row pass a line is a row with samples 3 apart and lines a row apart; in the column
    // pass the two strides swap.
    const int lines = alongRows ? scan.height : scan.width;
    const int length = alongRows ? scan.width : scan.height;
    const size_t step = alongRows ? 3 : static_cast<size_t>(scan.width) * 3;
    const size_t lineStep = alongRows ? static_cast<size_t>(scan.width) * 3 : 3;
    // Each line is first copied into a float buffer, because results go back in place and later
    // taps must still read the original values.
    std::vector<float> line(static_cast<size_t>(length) * 3);
    for (int l = 0; l < lines; ++l) {
        uint16_t* first = scan.pixels.data() + static_cast<size_t>(l) * lineStep;
        for (int i = 0; i < length; ++i) {
            for (int c = 0; c < 3; ++c) line[static_cast<size_t>(i) * 3 + c] = first[i * step + c];
        }
        for (int i = 0; i < length; ++i) {
            float sum[3] = {0.0f, 0.0f, 0.0f};
            for (int k = -radius; k <= radius; ++k) {
                // Taps past either end reuse the first or last sample of the line.
                const size_t at = static_cast<size_t>(std::clamp(i + k, 0, length - 1)) * 3;
                const float w = kernel[static_cast<size_t>(k + radius)];
                for (int c = 0; c < 3; ++c) sum[c] += w * line[at + c];
            }
            for (int c = 0; c < 3; ++c) first[i * step + c] = ToCode(sum[c]);
        }
    }
}

}  // namespace

void SprinkleDust(SynthScan& scan, int specks, uint32_t seed) {
    Dice dice(seed);
    for (int s = 0; s < specks; ++s) {
        // Centres fall anywhere in [0, width) x [0, height).
        const double x = dice.Uniform() * scan.width;
        const double y = dice.Uniform() * scan.height;
        const double radius = kMinSpeckRadius + dice.Uniform() * (kMaxSpeckRadius - kMinSpeckRadius);
        // About 70% of specks are dark and the rest light. Each speck uses four draws in a fixed
        // order, so reordering them changes the pattern a seed gives.
        PaintSpeck(scan, x, y, radius, dice.Uniform() < 0.7 ? kDarkSpeck : kLightSpeck);
    }
}

void BlurScan(SynthScan& scan, double sigma) {
    // A sigma of zero or less leaves the scan unchanged.
    if (sigma <= 0.0) return;
    const std::vector<float> kernel = GaussianKernel(sigma);
    BlurPass(scan, kernel, true);
    BlurPass(scan, kernel, false);
}

}  // namespace tqx::synth
