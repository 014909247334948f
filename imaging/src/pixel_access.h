// How the row loops reach samples: 8-bit samples as bytes, wider ones as
// little-endian 16-bit words at any byte address, and the channel
// arrangements of the layouts as compile-time descriptions.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace imaging::detail {

template <typename Sample>
inline Sample LoadSample(const uint8_t* p) {
    if constexpr (sizeof(Sample) == 1) {
        return *p;
    } else {
        uint16_t v;
        std::memcpy(&v, p, sizeof v);
        if constexpr (std::endian::native == std::endian::big) v = static_cast<uint16_t>((v << 8) | (v >> 8));
        return v;
    }
}

template <typename Sample>
inline void StoreSample(uint8_t* p, Sample value) {
    if constexpr (sizeof(Sample) == 1) {
        *p = value;
    } else {
        uint16_t v = value;
        if constexpr (std::endian::native == std::endian::big) v = static_cast<uint16_t>((v << 8) | (v >> 8));
        std::memcpy(p, &v, sizeof v);
    }
}

// Channel c of pixel x of a row lies at rows[plane] + (x * kStep + kFirst + c)
// samples, where the plane is c for planar rows and 0 otherwise. A padded
// arrangement has a zero sample in front of its channels.
template <int Step, int First, bool Planar>
struct Arrangement {
    static constexpr int kStep = Step;
    static constexpr int kFirst = First;
    static constexpr bool kPlanar = Planar;
    static constexpr bool kPadded = First > 0;

    template <typename Sample>
    static const uint8_t* Channel(const uint8_t* const rows[3], int c) {
        return kPlanar ? rows[c] : rows[0] + (kFirst + c) * sizeof(Sample);
    }
    template <typename Sample>
    static uint8_t* Channel(uint8_t* const rows[3], int c) {
        return kPlanar ? rows[c] : rows[0] + (kFirst + c) * sizeof(Sample);
    }
    template <typename Sample>
    static constexpr int64_t PixelBytes() {
        return static_cast<int64_t>(kStep) * sizeof(Sample);
    }
};

using Grey = Arrangement<1, 0, false>;
using Planes = Arrangement<1, 0, true>;
using Triple = Arrangement<3, 0, false>;
using Padded = Arrangement<4, 1, false>;
using Quad = Arrangement<4, 0, false>;

}  // namespace imaging::detail
