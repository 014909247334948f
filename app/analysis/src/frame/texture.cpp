/*
 * Tells textured blocks from flat ones and picks which quadrants of a block to keep.
 * IsTexturedBlock first checks the largest per-channel variance of the raw values, then
 * median-filters each channel with MedianFilterX5 and checks that channel's variance again.
 * TestQuadrants calls it on quadrants: for corner orders 1-4 it walks a fixed quadrant sequence,
 * and for side orders 5-8 it uses the halves from HalvesOfOrder, which RefinePass also reads to
 * sort the returned mask bits.
 */
#include "frame/texture.h"

#include <algorithm>
#include <vector>

#include "frame/median_filter.h"

namespace tqx::analysis {
namespace {

// Integer mean and integer variance, as the thresholds were tuned on them.
int64_t Variance(const uint8_t* values, size_t count, size_t step) {
    // Callers here pass a whole block of at least 3 × 3, so n is at least 9 and never 0.
    int64_t sum = 0;
    for (size_t i = 0; i < count; ++i) sum += values[i * step];
    const int64_t n = static_cast<int64_t>(count);
    // Truncating division: the values 1 and 2 give mean 1, squares 0 + 1 = 1, and variance 1 / 2 =
    // 0.
    const int64_t mean = sum / n;
    int64_t squares = 0;
    for (size_t i = 0; i < count; ++i) {
        const int64_t d = values[i * step] - mean;
        squares += d * d;
    }
    return squares / n;
}

// The largest per-channel variance of the block's own values, in one pass:
// the sum of squared deviations from the integer mean m is
// sum(v²) − 2·m·sum(v) + n·m², exactly.
int64_t LargestRawVariance(const ImageBlock& block) {
    const int channels = ChannelCount(block);
    const size_t w = static_cast<size_t>(block.width);
    const size_t rowStep = static_cast<size_t>(block.stride) * static_cast<size_t>(channels);
    int64_t sum[3] = {0, 0, 0};
    int64_t squares[3] = {0, 0, 0};
    for (int32_t y = 0; y < block.height; ++y) {
        const uint8_t* row = block.pixels + static_cast<size_t>(y) * rowStep;
        for (int c = 0; c < channels; ++c) {
            uint64_t rowSum = 0;
            uint64_t rowSquares = 0;
            for (size_t x = 0; x < w; ++x) {
                // A 32-bit value keeps v * v (at most 65025) from wrapping before it is added to
                // the 64-bit row sums.
                const uint32_t v = row[x * static_cast<size_t>(channels) + static_cast<size_t>(c)];
                rowSum += v;
                rowSquares += v * v;
            }
            sum[c] += static_cast<int64_t>(rowSum);
            squares[c] += static_cast<int64_t>(rowSquares);
        }
    }
    const int64_t n = Area(block);
    int64_t largest = 0;
    for (int c = 0; c < channels; ++c) {
        const int64_t mean = sum[c] / n;
        // For the values 1 and 2: squares 5, sum 3, mean 1, so 5 − 6 + 2 = 1 and 1 / 2 = 0,
        // matching Variance.
        largest = std::max(largest, (squares[c] - 2 * mean * sum[c] + n * mean * mean) / n);
    }
    return largest;
}

// One row per corner order 1-4: that corner's own quadrant first, then its horizontal neighbour,
// its vertical neighbour and the opposite quadrant.
constexpr int kCornerSequences[4][4] = {
    {kTopLeft, kTopRight, kBottomLeft, kBottomRight},
    {kTopRight, kTopLeft, kBottomRight, kBottomLeft},
    {kBottomLeft, kBottomRight, kTopLeft, kTopRight},
    {kBottomRight, kBottomLeft, kTopRight, kTopLeft},
};

}  // namespace

int IsTexturedBlock(const ImageBlock& block, int threshold) {
    if (block.width < kMinFilterSize || block.height < kMinFilterSize) return 0;
    // The raw check runs first so that flat blocks never pay for the filter.
    if (LargestRawVariance(block) < threshold) return 0;
    std::vector<uint8_t> filtered(static_cast<size_t>(Area(block)));
    // The largest variance reaches the threshold as soon as one channel does.
    for (int c = 0; c < ChannelCount(block); ++c) {
        // The size check above guarantees the filter fills the whole buffer, so each channel
        // overwrites the previous one completely.
        MedianFilterX5(block, filtered.data(), c);
        if (Variance(filtered.data(), filtered.size(), 1) >= threshold) return 1;
    }
    return 0;
}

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
        // Combined or unknown bits give quadrant 0.
        default: return 0;
    }
}

int TestQuadrants(const BlockNode& node, int order, int threshold) {
    if (order >= 1 && order <= 4) {
        for (int q : kCornerSequences[order - 1]) {
            // The first textured quadrant in the sequence wins; the quadrants after it are not
            // tested.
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
    // The other half is tested only when the preferred half has no textured quadrant, so a mask
    // never holds bits of both halves.
    return mask ? mask : testHalf(halves.other);
}

}  // namespace tqx::analysis
