#include "planes/image_orientation.h"

#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace tqx::engine {
namespace {

// Where the stored pixel of the upright pixel (x, y) lies, for an upright
// image of width w and height h.
struct Mapping {
    bool swapAxes;   // orientations 5-8 store columns as rows
    bool mirrorX;    // stored x runs right to left
    bool mirrorY;    // stored y runs bottom to top
};

Mapping MappingOf(int orientation) {
    switch (orientation) {
        case 2: return {false, true, false};   // top right
        case 3: return {false, true, true};    // bottom right
        case 4: return {false, false, true};   // bottom left
        case 5: return {true, false, false};   // left top
        case 6: return {true, false, true};    // right top
        case 7: return {true, true, true};     // right bottom
        case 8: return {true, true, false};    // left bottom
        default: return {false, false, false};
    }
}

}  // namespace

bool MakeUpright(RasterImage& image, int orientation) {
    const Mapping m = MappingOf(orientation);
    if (!m.swapAxes && !m.mirrorX && !m.mirrorY) return true;
    const int32_t width = m.swapAxes ? image.height : image.width;
    const int32_t height = m.swapAxes ? image.width : image.height;
    const size_t pixel = image.BytesPerPixel();
    std::vector<uint8_t> upright;
    try {
        upright.resize(image.pixels.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* out = upright.data() + static_cast<size_t>(y) * width * pixel;
        for (int32_t x = 0; x < width; ++x) {
            // Upright (x, y) in the stored image's own axes.
            int32_t u = m.swapAxes ? y : x;
            int32_t v = m.swapAxes ? x : y;
            if (m.mirrorX) u = image.width - 1 - u;
            if (m.mirrorY) v = image.height - 1 - v;
            std::memcpy(out + static_cast<size_t>(x) * pixel, image.Row(v) + static_cast<size_t>(u) * pixel, pixel);
        }
    }
    image.pixels = std::move(upright);
    image.width = width;
    image.height = height;
    return true;
}

}  // namespace tqx::engine
