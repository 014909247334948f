/*
 * Applies one lookup table per channel to a rectangle of a source image and writes the results
 * into a destination image. ApplyToneTables first checks the table set. It then takes the first
 * row of kCombinations whose depths, layouts and entry size fit both images, and copies the table
 * pointers that row needs into ToneArgs. Next, ResolveRegion bounds both rectangles and completes
 * the destination, and the row's loop runs. The function returns 1 on success and 0 on any
 * refusal, and *dst is written only after every check has passed.
 */
#include "imaging.h"
#include "image_region.h"
#include "tone_rows.h"

#include <cstdint>
#include <initializer_list>

namespace imaging {

namespace {

using namespace detail;
using u8 = uint8_t;
using u16 = uint16_t;

// Wildcards: a row holding these accepts any layout or any table entry size.
constexpr int16_t kAnyLayout = -1;
constexpr int16_t kAnyEntrySize = 0;

// Depth sets as bit masks over bits per pixel (1..64).
constexpr uint64_t Depths(std::initializer_list<int> bits) {
    uint64_t set = 0;
    // Bit b - 1 marks depth b, so Depths({8}) is 1 << 7 and Depths({12, 14, 16}) sets bits 11, 13
    // and 15.
    for (int b : bits) set |= uint64_t{1} << (b - 1);
    return set;
}

constexpr uint64_t kGrey8 = Depths({8});
constexpr uint64_t kGreyWide = Depths({12, 14, 16});
constexpr uint64_t kGreyWideOut = Depths({10, 12, 14, 16});
constexpr uint64_t kRgb8 = Depths({24});
constexpr uint64_t kRgbWide = Depths({30, 36, 42, 48});
constexpr uint64_t kQuad8 = Depths({32});
constexpr uint64_t kQuadWide = Depths({40, 48, 56, 64});

// One row per supported combination: which source, which destination, which
// table entry size, and the row loop that serves it.
struct Combination {
    uint64_t srcDepths;
    int16_t srcLayout;
    int16_t dstLayout;
    int16_t entrySize;
    uint64_t dstDepths;
    // How many leading tables must be present; the first-only rows use one table and copy the
    // other channels.
    int tablesUsed;
    ToneRowsFn rows;
};

// FindCombination takes the first match, so order matters. For wide sources, the entry size picks
// between an 8-bit destination (size 1) and a wide one (size 2).
constexpr Combination kCombinations[] = {
    {kGrey8, kAnyLayout, kAnyLayout, kAnyEntrySize, kGrey8, 1, ToneRows<u8, u8, Grey, Grey, 1, 1>::Run},
    {kRgb8, kLayoutPlanar, kLayoutPlanar, kAnyEntrySize, kRgb8, 3, ToneRows<u8, u8, Planes, Planes, 3, 3>::Run},
    {kRgb8, kLayoutPlanar, kLayoutPadded, kAnyEntrySize, kRgb8, 3, ToneRows<u8, u8, Planes, Padded, 3, 3>::Run},
    {kRgb8, kLayoutInterleaved, kLayoutInterleaved, kAnyEntrySize, kRgb8, 3,
     ToneRows<u8, u8, Triple, Triple, 3, 3>::Run},
    {kRgb8, kLayoutInterleaved, kLayoutPadded, kAnyEntrySize, kRgb8, 3, ToneRows<u8, u8, Triple, Padded, 3, 3>::Run},
    {kRgb8, kLayoutPadded, kLayoutPadded, kAnyEntrySize, kRgb8, 3, ToneRows<u8, u8, Padded, Padded, 3, 3>::Run},
    {kRgb8, kLayoutFirstOnly, kLayoutFirstOnly, kAnyEntrySize, kRgb8, 1,
     ToneRows<u8, u8, Triple, Triple, 3, 1>::Run},
    {kQuad8, kLayoutFour, kLayoutFour, kAnyEntrySize, kQuad8, 4, ToneRows<u8, u8, Quad, Quad, 4, 4>::Run},
    {kGreyWide, kAnyLayout, kAnyLayout, 1, kGrey8, 1, ToneRows<u16, u8, Grey, Grey, 1, 1>::Run},
    {kGreyWide, kAnyLayout, kAnyLayout, 2, kGreyWideOut, 1, ToneRows<u16, u16, Grey, Grey, 1, 1>::Run},
    {kRgbWide, kLayoutInterleaved, kLayoutInterleaved, 1, kRgb8, 3, ToneRows<u16, u8, Triple, Triple, 3, 3>::Run},
    {kRgbWide, kLayoutInterleaved, kLayoutPadded, 1, kRgb8, 3, ToneRows<u16, u8, Triple, Padded, 3, 3>::Run},
    {kRgbWide, kLayoutInterleaved, kLayoutInterleaved, 2, kRgbWide, 3,
     ToneRows<u16, u16, Triple, Triple, 3, 3>::Run},
    {kQuadWide, kLayoutFour, kLayoutFour, 1, kQuad8, 4, ToneRows<u16, u8, Quad, Quad, 4, 4>::Run},
    {kQuadWide, kLayoutFour, kLayoutFour, 2, kQuadWide, 4, ToneRows<u16, u16, Quad, Quad, 4, 4>::Run},
    {kRgbWide, kLayoutFirstOnly, kLayoutFirstOnly, 1, kRgb8, 1, ToneRows<u16, u8, Triple, Triple, 3, 1>::Run},
    {kRgbWide, kLayoutFirstOnly, kLayoutFirstOnly, 2, kRgbWide, 1, ToneRows<u16, u16, Triple, Triple, 3, 1>::Run},
};

// Depths outside 1..64 are refused before the shift, which keeps the shift count in range; for
// example, 12 bits tests bit 11.
bool InSet(uint64_t set, int16_t bits) { return bits >= 1 && bits <= 64 && (set >> (bits - 1)) & 1; }

bool Matches(const Combination& c, const ImageDesc& src, const ImageDesc& dst, int16_t entrySize) {
    return InSet(c.srcDepths, src.bitsPerPixel) && (c.srcLayout == kAnyLayout || c.srcLayout == src.layout) &&
           (c.dstLayout == kAnyLayout || c.dstLayout == dst.layout) &&
           (c.entrySize == kAnyEntrySize || c.entrySize == entrySize) && InSet(c.dstDepths, dst.bitsPerPixel);
}

const Combination* FindCombination(const ImageDesc& src, const ImageDesc& dst, int16_t entrySize) {
    for (const Combination& c : kCombinations)
        if (Matches(c, src, dst, entrySize)) return &c;
    return nullptr;
}

bool ValidEntryCount(int32_t entries) {
    // Each count is a power of two, so entries - 1 is a mask of all the valid indices.
    return entries == 256 || entries == 1024 || entries == 4096 || entries == 16384 || entries == 65536;
}

}  // namespace

int16_t ApplyToneTables(const ImageDesc* src, ImageDesc* dst, const Rect* srcRect, const Rect* dstRect,
                        const ToneTableSet* tables) {
    // Refusals here return 0 without touching *dst.
    if (src == nullptr || dst == nullptr || tables == nullptr || !ValidEntryCount(tables->entries)) return 0;
    // The descriptor is copied so its values stay fixed even when src and dst are the same
    // descriptor and *dst is overwritten below.
    const ImageDesc source = *src;
    const Combination* combination = FindCombination(source, *dst, tables->bytesPerEntry);
    if (combination == nullptr) return 0;
    ToneArgs args{};
    for (int t = 0; t < combination->tablesUsed; ++t) {
        // Only the tables that the combination uses are checked and copied; later slots stay null.
        if (tables->table[t] == nullptr) return 0;
        args.table[t] = tables->table[t];
    }
    // With 1024 entries the mask is 0x3FF. Only wide samples are masked; a byte never exceeds 255,
    // which is within the smallest table of 256.
    args.indexMask = static_cast<uint32_t>(tables->entries - 1);
    // This applies only to copied channels and only when an 8-bit-per-channel destination takes a
    // wider source. For example, 48 bits gives 48 / 3 - 8 = 8, keeping the top byte of each word,
    // and 30 bits gives a shift of 2.
    args.shift = dst->bitsPerPixel == 24 && source.bitsPerPixel > 24 ? source.bitsPerPixel / 3 - 8 : 0;

    ImageDesc completed;
    Region region;
    // completed is stored into *dst only after this succeeds, so a refused region leaves the
    // caller's descriptor unchanged.
    if (!ResolveRegion(source, *dst, srcRect, dstRect, &completed, &region)) return 0;
    *dst = completed;
    combination->rows(region, args);
    return 1;
}

}  // namespace imaging
