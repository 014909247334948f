#include "imaging.h"
#include "image_region.h"
#include "pixel_access.h"

#include <algorithm>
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

// A desaturation by at most a half moves each channel towards the other two
// and never past them: trunc(k × d) lies between 0 and k × d, and with
// -1/2 <= k <= 0 every sum r + t1 + t2 stays within the pixel's own smallest
// and largest channel. Such amounts need no clamp.
bool NeedsClamp(int16_t amount) { return amount > 0 || amount < -kAmountUnits / 2; }

template <bool Clamped>
inline int64_t Limit(int64_t v, int64_t maximum) {
    if constexpr (Clamped) return std::min(std::max(v, int64_t{0}), maximum);
    return v;
}

// Samples narrower than their storage (10 to 14 bits in a word) are masked
// so that stray high bits cannot index outside the table.
template <bool Masked>
inline int64_t Within(int64_t sample, int64_t maximum) {
    if constexpr (Masked) return sample & maximum;
    return sample;
}

template <typename Sample, typename From, typename To, bool Clamped, bool Masked>
struct SaturationRows {
    static void Row(const uint8_t* srcRows[3], uint8_t* dstRows[3], int32_t width, const SaturationArgs& a) {
        const uint8_t* in[3] = {From::template Channel<Sample>(srcRows, 0), From::template Channel<Sample>(srcRows, 1),
                                From::template Channel<Sample>(srcRows, 2)};
        uint8_t* out[3] = {To::template Channel<Sample>(dstRows, 0), To::template Channel<Sample>(dstRows, 1),
                           To::template Channel<Sample>(dstRows, 2)};
        constexpr int64_t inStep = From::template PixelBytes<Sample>();
        constexpr int64_t outStep = To::template PixelBytes<Sample>();
        // Locals, not reads through the arguments: byte stores may alias
        // anything, which would reload them for every pixel. Pointer-wide
        // arithmetic indexes the table without widening every difference.
        const int32_t* const diff = a.diff;
        const int64_t maximum = a.maximum;
        for (int64_t x = 0; x < width; ++x) {
            // All three are read before any is written, for in-place use.
            const int64_t r = Within<Masked>(LoadSample<Sample>(in[0] + x * inStep), maximum);
            const int64_t g = Within<Masked>(LoadSample<Sample>(in[1] + x * inStep), maximum);
            const int64_t b = Within<Masked>(LoadSample<Sample>(in[2] + x * inStep), maximum);
            // Truncation towards zero makes the table odd, T[-d] = -T[d]:
            // three look-ups serve all six terms.
            const int64_t rg = diff[r - g];
            const int64_t rb = diff[r - b];
            const int64_t gb = diff[g - b];
            StoreSample<Sample>(out[0] + x * outStep, static_cast<Sample>(Limit<Clamped>(r + rg + rb, maximum)));
            StoreSample<Sample>(out[1] + x * outStep, static_cast<Sample>(Limit<Clamped>(g - rg + gb, maximum)));
            StoreSample<Sample>(out[2] + x * outStep, static_cast<Sample>(Limit<Clamped>(b - rb - gb, maximum)));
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

template <typename Sample, typename From, typename To, bool Masked = false>
SaturationRowsFn RowsFor(bool clamped) {
    return clamped ? SaturationRows<Sample, From, To, true, Masked>::Run
                   : SaturationRows<Sample, From, To, false, Masked>::Run;
}

SaturationRowsFn ByteRows(int16_t srcLayout, int16_t dstLayout, bool clamped) {
    using u8 = uint8_t;
    if (srcLayout == kLayoutPlanar && dstLayout == kLayoutPlanar) return RowsFor<u8, Planes, Planes>(clamped);
    if (srcLayout == kLayoutPlanar && dstLayout == kLayoutInterleaved) return RowsFor<u8, Planes, Triple>(clamped);
    if (srcLayout == kLayoutPlanar && dstLayout == kLayoutPadded) return RowsFor<u8, Planes, Padded>(clamped);
    if (srcLayout == kLayoutInterleaved && dstLayout == kLayoutInterleaved) return RowsFor<u8, Triple, Triple>(clamped);
    if (srcLayout == kLayoutInterleaved && dstLayout == kLayoutPadded) return RowsFor<u8, Triple, Padded>(clamped);
    if (srcLayout == kLayoutPadded && dstLayout == kLayoutPadded) return RowsFor<u8, Padded, Padded>(clamped);
    return nullptr;
}

bool ThreeWordDepth(int16_t bits) { return bits == 30 || bits == 36 || bits == 42 || bits == 48; }

// 48 bits in layout 7 are four words a pixel, not three.
bool ThreeWordPixels(const ImageDesc& d) { return ThreeWordDepth(d.bitsPerPixel) && d.layout != kLayoutFour; }

SaturationRowsFn FindRows(const ImageDesc& src, const ImageDesc& dst, bool clamped) {
    if (src.bitsPerPixel == 24 && dst.bitsPerPixel == 24) return ByteRows(src.layout, dst.layout, clamped);
    if (ThreeWordPixels(src) && ThreeWordPixels(dst) && src.bitsPerPixel == dst.bitsPerPixel)
        return src.bitsPerPixel == 48 ? RowsFor<uint16_t, Triple, Triple>(clamped)
                                      : RowsFor<uint16_t, Triple, Triple, true>(clamped);
    return nullptr;
}

}  // namespace

int16_t AdjustSaturation(const ImageDesc* src, ImageDesc* dst, const Rect* srcRect, const Rect* dstRect,
                         int16_t amount) {
    if (src == nullptr || dst == nullptr) return 0;
    const ImageDesc source = *src;
    SaturationRowsFn rows = FindRows(source, *dst, NeedsClamp(amount));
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
