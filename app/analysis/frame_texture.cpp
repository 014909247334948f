/*
 * Decides whether a block of an image is textured, and which quadrants of a block node test as
 * textured. A block counts only when the largest per-channel variance reaches the threshold both
 * on the raw pixels and after MedianFilterX5 has passed over each channel. TestQuadrants returns
 * either the first textured quadrant in a corner order or a mask of textured quadrants, preferred
 * half first.
 */
#include "analysis/frame_texture.h"

#include <algorithm>
#include <vector>

#include "analysis/frame_median_filter.h"

namespace tqx::analysis {
namespace {

// Integer mean and integer variance, as the thresholds were tuned on them.
int64_t Variance(const uint8_t* values, size_t count, size_t step) {
    // Integer division truncates the mean and the result: values 1, 2, 2 give sum 5, mean 1,
    // squares 0 + 1 + 1 = 2 and variance 0.
    int64_t sum = 0;
    for (size_t i = 0; i < count; ++i) sum += values[i * step];
    const int64_t n = static_cast<int64_t>(count);
    const int64_t mean = sum / n;
    int64_t squares = 0;
    for (size_t i = 0; i < count; ++i) {
        const int64_t d = values[i * step] - mean;
        squares += d * d;
    }
    return squares / n;
}

int64_t RawVariance(const ImageBlock& block, int channel) {
    const size_t channels = static_cast<size_t>(ChannelCount(block));
    const size_t w = static_cast<size_t>(block.width);
    int64_t sum = 0;
    for (int32_t y = 0; y < block.height; ++y) {
        // Block strides are in pixels, so a row starts stride * channels bytes on; adding channel
        // selects that interleaved sample.
        const uint8_t* row = block.pixels + static_cast<size_t>(y) *
                                                static_cast<size_t>(block.stride) * channels +
                             channel;
        for (size_t x = 0; x < w; ++x) sum += row[x * channels];
    }
    const int64_t n = Area(block);
    const int64_t mean = sum / n;
    int64_t squares = 0;
    for (int32_t y = 0; y < block.height; ++y) {
        const uint8_t* row = block.pixels + static_cast<size_t>(y) *
                                                static_cast<size_t>(block.stride) * channels +
                             channel;
        for (size_t x = 0; x < w; ++x) {
            const int64_t d = row[x * channels] - mean;
            squares += d * d;
        }
    }
    return squares / n;
}

// Row order - 1 is the test order for orders 1 to 4: a starting corner, its horizontal neighbour,
// the corner below or above the start, then the diagonal one.
constexpr int kCornerSequences[4][4] = {
    {kTopLeft, kTopRight, kBottomLeft, kBottomRight},
    {kTopRight, kTopLeft, kBottomRight, kBottomLeft},
    {kBottomLeft, kBottomRight, kTopLeft, kTopRight},
    {kBottomRight, kBottomLeft, kTopRight, kTopLeft},
};

}  // namespace

int IsTexturedBlock(const ImageBlock& block, int threshold) {
    if (block.width < kMinFilterSize || block.height < kMinFilterSize) return 0;
    const int channels = ChannelCount(block);
    int64_t raw = 0;
    for (int c = 0; c < channels; ++c) raw = std::max(raw, RawVariance(block, c));
    // The raw variance is the cheaper test; only when it reaches the threshold are the channels
    // filtered, and the filtered variance must reach it as well.
    if (raw < threshold) return 0;
    std::vector<uint8_t> filtered(static_cast<size_t>(Area(block)));
    int64_t smoothed = 0;
    for (int c = 0; c < channels; ++c) {
        MedianFilterX5(block, filtered.data(), c);
        smoothed = std::max(smoothed, Variance(filtered.data(), filtered.size(), 1));
    }
    return smoothed >= threshold ? 1 : 0;
}

// Orders 5 to 8 test the left, right, top or bottom half first and the opposite half second; any
// other order gives empty halves.
SideHalves HalvesOfOrder(int order) {
    switch (order) {
        case 5: return {{kMaskTopLeft, kMaskBottomLeft}, {kMaskTopRight, kMaskBottomRight}};
        case 6: return {{kMaskTopRight, kMaskBottomRight}, {kMaskTopLeft, kMaskBottomLeft}};
        case 7: return {{kMaskTopLeft, kMaskTopRight}, {kMaskBottomLeft, kMaskBottomRight}};
        case 8: return {{kMaskBottomLeft, kMaskBottomRight}, {kMaskTopLeft, kMaskTopRight}};
        default: return {{0, 0}, {0, 0}};
    }
}

int QuadrantOfMaskBit(int bit) {
    switch (bit) {
        case kMaskTopLeft: return kTopLeft;
        case kMaskTopRight: return kTopRight;
        case kMaskBottomLeft: return kBottomLeft;
        case kMaskBottomRight: return kBottomRight;
        default: return 0;
    }
}

// Orders 1 to 4 return one quadrant code, orders 5 to 8 a mask of mask bits from the preferred
// half if any of its quadrants is textured, else from the other; any other order returns 0.
int TestQuadrants(const BlockNode& node, int order, int threshold) {
    if (order >= 1 && order <= 4) {
        for (int q : kCornerSequences[order - 1]) {
            if (IsTexturedBlock(QuadrantOf(node, q).block, threshold)) return q;
        }
        return 0;
    }
    if (order < 5 || order > 8) return 0;
    const SideHalves halves = HalvesOfOrder(order);
    auto testHalf = [&](const int (&bits)[2]) {
        int mask = 0;
        for (int bit : bits) {
            if (IsTexturedBlock(QuadrantOf(node, QuadrantOfMaskBit(bit)).block, threshold)) {
                mask |= bit;
            }
        }
        return mask;
    };
    const int mask = testHalf(halves.preferred);
    return mask ? mask : testHalf(halves.other);
}

}  // namespace tqx::analysis
