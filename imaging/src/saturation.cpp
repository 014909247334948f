#include "imaging.h"
#include "image_region.h"
#include "pixel_access.h"

#include <cstdint>
#include <memory>
#include <new>

namespace imaging {

namespace {

using namespace detail;

constexpr int32_t kAmountUnits = 300;

// trunc(amount / 300 × d) for every difference d in -levels .. levels - 1,
// stored at d + levels. Each call builds its own table, so calls on
// different threads never share one.
class DifferenceTable {
public:
    DifferenceTable(int32_t levels, int16_t amount)
        : levels_(levels), entries_(new (std::nothrow) int32_t[2 * static_cast<size_t>(levels)]) {
        if (!entries_) return;
        for (int32_t d = -levels; d < levels; ++d)
            entries_[d + levels] = static_cast<int32_t>(static_cast<int64_t>(amount) * d / kAmountUnits);
    }
    bool Ready() const { return entries_ != nullptr; }
    const int32_t* Centre() const { return entries_.get() + levels_; }

private:
    int32_t levels_;
    std::unique_ptr<int32_t[]> entries_;
};

struct SaturationArgs {
    const int32_t* diff;  // indexed by a difference, -(levels - 1) .. levels - 1
    int32_t maximum;      // levels - 1, also the sample mask
};

using SaturationRowsFn = void (*)(const Region&, const SaturationArgs&);

inline int32_t Clamp(int32_t v, int32_t maximum) { return v < 0 ? 0 : (v > maximum ? maximum : v); }

template <typename Sample, typename From, typename To>
struct SaturationRows {
    static void Row(const uint8_t* srcRows[3], uint8_t* dstRows[3], int32_t width, const SaturationArgs& a) {
        const uint8_t* in[3] = {From::template Channel<Sample>(srcRows, 0), From::template Channel<Sample>(srcRows, 1),
                                From::template Channel<Sample>(srcRows, 2)};
        uint8_t* out[3] = {To::template Channel<Sample>(dstRows, 0), To::template Channel<Sample>(dstRows, 1),
                           To::template Channel<Sample>(dstRows, 2)};
        constexpr int64_t inStep = From::template PixelBytes<Sample>();
        constexpr int64_t outStep = To::template PixelBytes<Sample>();
        // Locals, not reads through the arguments: byte stores may alias
        // anything, which would reload them for every pixel.
        const int32_t* const diff = a.diff;
        const int32_t maximum = a.maximum;
        for (int64_t x = 0; x < width; ++x) {
            // All three are read before any is written, for in-place use.
            int32_t r = LoadSample<Sample>(in[0] + x * inStep) & maximum;
            int32_t g = LoadSample<Sample>(in[1] + x * inStep) & maximum;
            int32_t b = LoadSample<Sample>(in[2] + x * inStep) & maximum;
            const int32_t rOut = r + diff[r - g] + diff[r - b];
            const int32_t gOut = g + diff[g - r] + diff[g - b];
            const int32_t bOut = b + diff[b - r] + diff[b - g];
            StoreSample<Sample>(out[0] + x * outStep, static_cast<Sample>(Clamp(rOut, maximum)));
            StoreSample<Sample>(out[1] + x * outStep, static_cast<Sample>(Clamp(gOut, maximum)));
            StoreSample<Sample>(out[2] + x * outStep, static_cast<Sample>(Clamp(bOut, maximum)));
            if constexpr (To::kPadded) dstRows[0][x * outStep] = 0;
        }
    }

    static void Run(const Region& r, const SaturationArgs& a) {
        const uint8_t* src[3] = {r.src[0], r.src[1], r.src[2]};
        uint8_t* dst[3] = {r.dst[0], r.dst[1], r.dst[2]};
        for (int32_t y = 0; y < r.height; ++y) {
            Row(src, dst, r.width, a);
            for (int p = 0; p < 3; ++p) {
                if (src[p]) src[p] += r.srcStride;
                if (dst[p]) dst[p] += r.dstStride;
            }
        }
    }
};

SaturationRowsFn ByteRows(int16_t srcLayout, int16_t dstLayout) {
    using u8 = uint8_t;
    if (srcLayout == kLayoutPlanar && dstLayout == kLayoutPlanar) return SaturationRows<u8, Planes, Planes>::Run;
    if (srcLayout == kLayoutPlanar && dstLayout == kLayoutInterleaved) return SaturationRows<u8, Planes, Triple>::Run;
    if (srcLayout == kLayoutPlanar && dstLayout == kLayoutPadded) return SaturationRows<u8, Planes, Padded>::Run;
    if (srcLayout == kLayoutInterleaved && dstLayout == kLayoutInterleaved)
        return SaturationRows<u8, Triple, Triple>::Run;
    if (srcLayout == kLayoutInterleaved && dstLayout == kLayoutPadded) return SaturationRows<u8, Triple, Padded>::Run;
    if (srcLayout == kLayoutPadded && dstLayout == kLayoutPadded) return SaturationRows<u8, Padded, Padded>::Run;
    return nullptr;
}

bool ThreeWordDepth(int16_t bits) { return bits == 30 || bits == 36 || bits == 42 || bits == 48; }

// 48 bits in layout 7 are four words a pixel, not three.
bool ThreeWordPixels(const ImageDesc& d) { return ThreeWordDepth(d.bitsPerPixel) && d.layout != kLayoutFour; }

SaturationRowsFn FindRows(const ImageDesc& src, const ImageDesc& dst) {
    if (src.bitsPerPixel == 24 && dst.bitsPerPixel == 24) return ByteRows(src.layout, dst.layout);
    if (ThreeWordPixels(src) && ThreeWordPixels(dst) && src.bitsPerPixel == dst.bitsPerPixel)
        return SaturationRows<uint16_t, Triple, Triple>::Run;
    return nullptr;
}

}  // namespace

int16_t AdjustSaturation(const ImageDesc* src, ImageDesc* dst, const Rect* srcRect, const Rect* dstRect,
                         int16_t amount) {
    if (src == nullptr || dst == nullptr) return 0;
    const ImageDesc source = *src;
    SaturationRowsFn rows = FindRows(source, *dst);
    if (rows == nullptr) return 0;
    ImageDesc completed;
    Region region;
    if (!ResolveRegion(source, *dst, srcRect, dstRect, &completed, &region)) return 0;

    const int32_t levels = int32_t{1} << (source.bitsPerPixel / 3);
    DifferenceTable table(levels, amount);
    if (!table.Ready()) return 0;
    *dst = completed;
    rows(region, SaturationArgs{table.Centre(), levels - 1});
    return 1;
}

}  // namespace imaging
