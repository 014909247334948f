#include "frame/median_filter.h"

#include <algorithm>
#include <utility>

namespace tqx::analysis {
namespace {

void Order(uint8_t& a, uint8_t& b) {
    const uint8_t lo = std::min(a, b);
    b = std::max(a, b);
    a = lo;
}

// Seven compare-exchanges leave the median of five in the middle slot.
uint8_t MedianOf5(uint8_t p0, uint8_t p1, uint8_t p2, uint8_t p3, uint8_t p4) {
    Order(p0, p1);
    Order(p3, p4);
    Order(p0, p3);
    Order(p1, p4);
    Order(p1, p2);
    Order(p2, p3);
    Order(p1, p2);
    return p2;
}

// Where the cross of pixel (r, c) is centred: on the pixel inside, on the
// diagonal neighbour that lies inside along the border. Blocks only three
// wide or high would place some border crosses half outside, so the centre
// is kept where the whole cross fits.
std::pair<int32_t, int32_t> CrossCentre(int32_t r, int32_t c, int32_t w, int32_t h) {
    int32_t cr = r;
    int32_t cc = c;
    if (r == 0 && c <= w - 3) {
        cr = 1, cc = c + 1;
    } else if (c == 0 && r <= h - 3) {
        cr = r + 1, cc = 1;
    } else if (r == 0) {  // columns w-2 and w-1
        cr = 1, cc = c - 1;
    } else if (c == w - 1 && r <= h - 3) {
        cr = r + 1, cc = c - 1;
    } else if (c == 0) {  // rows h-2 and h-1
        cr = r - 1, cc = 1;
    } else if (r == h - 1 && c <= w - 3) {
        cr = r - 1, cc = c + 1;
    } else if ((r == h - 1 && c >= w - 2) || (r == h - 2 && c == w - 1)) {
        cr = r - 1, cc = c - 1;
    }
    cr = std::clamp(cr, 1, h - 2);
    cc = std::clamp(cc, 1, w - 2);
    return {cr, cc};
}

uint8_t CrossMedian(const ImageBlock& block, int32_t cr, int32_t cc, int channel) {
    return MedianOf5(Sample(block, cc, cr, channel), Sample(block, cc - 1, cr - 1, channel),
                        Sample(block, cc + 1, cr - 1, channel),
                        Sample(block, cc - 1, cr + 1, channel),
                        Sample(block, cc + 1, cr + 1, channel));
}

void FilterInterior(const ImageBlock& block, uint8_t* destination, int channel) {
    const int32_t w = block.width;
    const int32_t h = block.height;
    const size_t channels = static_cast<size_t>(ChannelCount(block));
    const size_t rowStep = static_cast<size_t>(block.stride) * channels;
    for (int32_t r = 1; r < h - 1; ++r) {
        const uint8_t* above = block.pixels + (static_cast<size_t>(r) - 1) * rowStep + channel;
        const uint8_t* here = above + rowStep;
        const uint8_t* below = here + rowStep;
        uint8_t* out = destination + static_cast<size_t>(r) * static_cast<size_t>(w);
        for (int32_t c = 1; c < w - 1; ++c) {
            const size_t left = (static_cast<size_t>(c) - 1) * channels;
            const size_t mid = left + channels;
            const size_t right = mid + channels;
            out[c] = MedianOf5(here[mid], above[left], above[right], below[left], below[right]);
        }
    }
}

}  // namespace

int MedianFilterX5(const ImageBlock& block, uint8_t* destination, int channel) {
    const int32_t w = block.width;
    const int32_t h = block.height;
    if (w < kMinFilterSize || h < kMinFilterSize) return 0;
    FilterInterior(block, destination, channel);
    auto border = [&](int32_t r, int32_t c) {
        const auto [cr, cc] = CrossCentre(r, c, w, h);
        destination[static_cast<size_t>(r) * static_cast<size_t>(w) + static_cast<size_t>(c)] =
            CrossMedian(block, cr, cc, channel);
    };
    for (int32_t c = 0; c < w; ++c) {
        border(0, c);
        border(h - 1, c);
    }
    for (int32_t r = 1; r < h - 1; ++r) {
        border(r, 0);
        border(r, w - 1);
    }
    return 1;
}

}  // namespace tqx::analysis
