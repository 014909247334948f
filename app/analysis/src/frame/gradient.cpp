/*
 * Turns one block into a map of edge strengths. BlockGradient cuts a window around the block and
 * has one channel filtered into the workspace. DiagonalGradient turns that into gradient values,
 * and BlockGradient then shifts them so that element [r][c] matches block pixel (c, r).
 * IsEdgePixel reads that map.
 */
#include "frame/gradient.h"

#include <algorithm>
#include <cstdlib>

#include "frame/median_filter.h"

namespace tqx::analysis {
namespace {

constexpr int32_t kGradientGain = 13;

int32_t Step(uint8_t a, uint8_t b) { return kGradientGain * std::abs(int32_t{a} - int32_t{b}); }

}  // namespace

void DiagonalGradient(const uint8_t* f, int32_t ww, int32_t hh, int32_t* gradient) {
    auto at = [&](int32_t r, int32_t c) {
        return f[static_cast<size_t>(r) * static_cast<size_t>(ww) + static_cast<size_t>(c)];
    };
    auto out = [&](int32_t r, int32_t c) -> int32_t& {
        return gradient[static_cast<size_t>(r) * kGradientSize + static_cast<size_t>(c)];
    };
    // Each pixel is compared with its lower-right neighbour. The last column has none, so it uses
    // the lower-left one, and the last row looks up instead.
    for (int32_t r = 0; r < hh - 1; ++r) {
        for (int32_t c = 0; c < ww - 1; ++c) out(r, c) = Step(at(r, c), at(r + 1, c + 1));
        out(r, ww - 1) = Step(at(r, ww - 1), at(r + 1, ww - 2));
    }
    for (int32_t c = 0; c < ww - 1; ++c) out(hh - 1, c) = Step(at(hh - 1, c), at(hh - 2, c + 1));
    out(hh - 1, ww - 1) = Step(at(hh - 1, ww - 1), at(hh - 2, ww - 2));
}

int BlockGradient(const ImageBlock& image, const BlockNode& node, int channel,
                  EdgeWorkspace& work) {
    const int32_t x = node.x, y = node.y;
    const int32_t w = node.block.width, h = node.block.height;
    const int32_t W = image.width, H = image.height;
    const int32_t dx = x > 0 ? 1 : 0;
    const int32_t dy = y > 0 ? 1 : 0;
    // k is 2 only when the block has room on all four sides; e.g. x 10, w 20, W 100 gives dx 1, k
    // 2 and a 22-pixel window starting at x 9.
    const int32_t k = (x > 0 && y > 0 && x + w < W - 1 && y + h < H - 1) ? 2 : 1;
    // A block that reaches the far border would take its margin from beyond
    // the image; the window stops at the image instead.
    const int32_t ww = std::min(w + k, W - (x - dx));
    const int32_t wh = std::min(h + k, H - (y - dy));
    if (ww < kMinFilterSize || wh < kMinFilterSize) return 0;
    if (ww > kGradientSize || wh > kGradientSize) return 0;
    const ImageBlock window = SubBlock(image, x - dx, y - dy, ww, wh);
    MedianFilterX5(window, work.filtered.data(), channel);
    int32_t* g = work.gradient.data();
    DiagonalGradient(work.filtered.data(), ww, wh, g);
    // The copy runs in ascending order, and each source lies at or after its target, so every
    // value is read before it is overwritten.
    if (dx || dy) {
        for (int32_t r = 0; r < h; ++r) {
            for (int32_t c = 0; c < w; ++c) {
                g[r * kGradientSize + c] = g[(r + dy) * kGradientSize + c + dx];
            }
        }
    }
    return 1;
}

}  // namespace tqx::analysis
