// The display library: clipped copies of 24-bit rows into a drawing target.
#include <algorithm>
#include <cstring>

#include "picshow.h"

#define PICSHOW_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

bool Usable(const PicshowTarget* target) {
    if (!target || target->width < 0 || target->height < 0) return false;
    if (target->drawRow) return true;
    return target->pixels && int64_t{target->stride} >= int64_t{target->width} * 3;
}

}  // namespace

PICSHOW_EXPORT int32_t StartShowImage(PicshowTarget* target, int32_t bitsPerPixel, int32_t /*reserved*/,
                                      int32_t /*mode*/) {
    return Usable(target) && bitsPerPixel == picshow::kBitsPerPixel ? 1 : 0;
}

PICSHOW_EXPORT int32_t ShowImage(PicshowTarget* target, int32_t x, int32_t y, const uint8_t* first, int32_t width,
                                 int32_t height, int32_t rowBytes) {
    if (!Usable(target) || !first || width <= 0 || height <= 0) return 0;
    const int64_t sourceStride = rowBytes > 0 ? int64_t{rowBytes} : int64_t{width} * 3;
    if (sourceStride < int64_t{width} * 3) return 0;
    // The visible span of every row, in source pixels.
    const int64_t from = std::max<int64_t>(0, -int64_t{x});
    const int64_t to = std::min<int64_t>(width, int64_t{target->width} - x);
    if (from >= to) return 0;
    int32_t drawn = 0;
    for (int64_t row = std::max<int64_t>(0, -int64_t{y}); row < height; ++row) {
        const int64_t ty = y + row;
        if (ty >= target->height) break;
        const uint8_t* source = first + row * sourceStride + from * 3;
        const int32_t count = static_cast<int32_t>(to - from);
        const int32_t tx = static_cast<int32_t>(x + from);
        if (target->drawRow) {
            target->drawRow(target->context, tx, static_cast<int32_t>(ty), source, count);
        } else {
            uint8_t* dest = target->pixels + ty * int64_t{target->stride} + int64_t{tx} * 3;
            std::memcpy(dest, source, static_cast<size_t>(count) * 3);
        }
        ++drawn;
    }
    return drawn;
}

PICSHOW_EXPORT int32_t EndShowImage(PicshowTarget* target) { return Usable(target) ? 1 : 0; }
