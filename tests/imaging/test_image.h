// Images for the imaging tests: pixel buffers with guard bytes on both sides,
// and sample access that follows the documented layouts independently of the
// library's row loops.
#pragma once

#include "imaging.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace imaging::testing {

inline constexpr uint8_t kGuard = 0xA5;
inline constexpr size_t kGuardBytes = 64;

// One plane: stride * height bytes between two guard zones.
class GuardedPlane {
public:
    // The whole storage starts as guard bytes and only the middle is overwritten with fill: for 10
    // bytes the vector is 138 long and data() points at offset 64.
    GuardedPlane(size_t bytes, uint8_t fill) : storage_(bytes + 2 * kGuardBytes, kGuard) {
        std::memset(data(), fill, bytes);
        bytes_ = bytes;
    }
    uint8_t* data() { return storage_.data() + kGuardBytes; }
    // One pass checks the front zone at i and the back zone at kGuardBytes + bytes_ + i, returning
    // false at the first changed byte.
    bool GuardsIntact() const {
        for (size_t i = 0; i < kGuardBytes; ++i)
            if (storage_[i] != kGuard || storage_[kGuardBytes + bytes_ + i] != kGuard) return false;
        return true;
    }

private:
    std::vector<uint8_t> storage_;
    size_t bytes_ = 0;
};

struct Format {
    int16_t bits;
    int16_t layout;
};

// Geometry of a format as the layout table describes it.
inline int SampleBytes(Format f) {
    switch (f.bits) {
        case 8: case 24: case 32: return 1;
        default: return 2;
    }
}
// Formats of up to 16 bits are single-channel grey; only the 24-bit planar layout splits its
// channels into separate planes.
inline bool IsGrey(Format f) { return f.bits <= 16; }
inline bool IsPlanar(Format f) { return f.bits == 24 && f.layout == kLayoutPlanar; }
inline int ChannelCount(Format f) {
    if (IsGrey(f)) return 1;
    return f.layout == kLayoutFour ? 4 : 3;
}
// Grey and planar pixels take one slot in their plane; the four-channel layout and 24-bit padded
// take four, the padded one keeping slot 0 in front of its channels (see FirstSlot); the rest take
// three.
inline int SlotsPerPixel(Format f) {  // samples a pixel occupies, padding included
    if (IsGrey(f) || IsPlanar(f)) return 1;
    if (f.layout == kLayoutFour || (f.bits == 24 && f.layout == kLayoutPadded)) return 4;
    return 3;
}
inline int FirstSlot(Format f) { return f.bits == 24 && f.layout == kLayoutPadded ? 1 : 0; }
// Colour depth is split evenly over the channels: 48 bits over three gives 16, and 32 bits in the
// four-channel layout gives 8.
inline int BitsPerChannel(Format f) { return IsGrey(f) ? f.bits : f.bits / ChannelCount(f); }

class TestImage {
public:
    // Rows carry three spare bytes beyond the pixels: 48-bit colour, 10 pixels wide, gives 10 * 3
    // * 2 + 3 = 63 bytes per row.
    TestImage(Format f, int32_t width, int32_t height, uint8_t fill = 0)
        : format_(f), width_(width), height_(height),
          stride_(width * SlotsPerPixel(f) * SampleBytes(f) + 3) {  // odd padding catches stride mistakes
        // A planar image gets one plane per channel and any other format a single plane, each of
        // stride * height bytes with guards of its own.
        planes_.reserve(3);
        for (int p = 0; p < (IsPlanar(f) ? 3 : 1); ++p)
            planes_.emplace_back(static_cast<size_t>(stride_) * height, fill);
    }

    // The second and third plane pointers stay null unless the format is planar.
    ImageDesc Desc() {
        ImageDesc d{format_.bits, format_.layout, stride_, width_, height_, planes_[0].data(), nullptr, nullptr};
        if (IsPlanar(format_)) {
            d.plane1 = planes_[1].data();
            d.plane2 = planes_[2].data();
        }
        return d;
    }

    // In a planar image the channel picks the plane; otherwise it picks the slot counted from
    // FirstSlot. For 24-bit padded, pixel 2 channel 1 is slot 2, byte 2 * 4 + 2 = 10 of its row.
    uint8_t* SlotAddress(int32_t x, int32_t y, int c) {
        int plane = IsPlanar(format_) ? c : 0;
        int slot = IsPlanar(format_) ? 0 : FirstSlot(format_) + c;
        return planes_[plane].data() + static_cast<size_t>(y) * stride_ +
               static_cast<size_t>(x * SlotsPerPixel(format_) + slot) * SampleBytes(format_);
    }
    // Two-byte samples are read low byte first, as Set writes them.
    uint32_t Get(int32_t x, int32_t y, int c) {
        uint8_t* p = SlotAddress(x, y, c);
        return SampleBytes(format_) == 1 ? p[0] : static_cast<uint32_t>(p[0] | (p[1] << 8));
    }
    // Bits of v above the sample width are dropped.
    void Set(int32_t x, int32_t y, int c, uint32_t v) {
        uint8_t* p = SlotAddress(x, y, c);
        p[0] = static_cast<uint8_t>(v);
        if (SampleBytes(format_) == 2) p[1] = static_cast<uint8_t>(v >> 8);
    }
    // The padding sample in front of a padded pixel.
    uint8_t Pad(int32_t x, int32_t y) { return *(SlotAddress(x, y, 0) - 1); }

    // Values are masked to the channel depth, 255 for 8 bits and 65535 for 16; padding slots keep
    // the constructor's fill, and the same seed yields the same pixels.
    void FillRandom(uint32_t seed) {
        std::mt19937 rng(seed);
        uint32_t limit = (1u << BitsPerChannel(format_)) - 1;
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x)
                for (int c = 0; c < ChannelCount(format_); ++c) Set(x, y, c, rng() & limit);
    }

    // Planes follow each other in order, each with its row padding but none of its guards.
    std::vector<uint8_t> Bytes() {
        std::vector<uint8_t> all;
        for (auto& p : planes_) all.insert(all.end(), p.data(), p.data() + static_cast<size_t>(stride_) * height_);
        return all;
    }
    bool GuardsIntact() const {
        for (const auto& p : planes_)
            if (!p.GuardsIntact()) return false;
        return true;
    }
private:
    Format format_;
    int32_t width_, height_, stride_;
    std::vector<GuardedPlane> planes_;
};

}  // namespace imaging::testing
