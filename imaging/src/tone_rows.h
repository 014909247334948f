// The row loop of table application, one instantiation per combination of
// sample sizes and channel arrangements, so that the inner loop is a bare
// table look-up.
#pragma once

#include "byte_pairs.h"
#include "image_region.h"
#include "pixel_access.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace imaging::detail {

struct ToneArgs {
    const void* table[4];
    uint32_t indexMask;  // entries - 1: a sample never reads past its table
    int shift;           // for copied channels of an 8-bit destination
};

using ToneRowsFn = void (*)(const Region&, const ToneArgs&);

// Channels below Mapped go through their tables; the others are copied,
// shifted down to the destination's sample size.
template <typename In, typename Out, typename From, typename To, int Channels, int Mapped>
struct ToneRows {
    // The loop's constants, held in locals: byte stores may alias anything,
    // which would otherwise reload them for every sample.
    struct Constants {
        const Out* table[Channels];
        uint32_t indexMask;
        int shift;
    };

    template <int C>
    static void Sample(const uint8_t* const in[Channels], uint8_t* const out[Channels], int64_t x,
                       const Constants& a) {
        In v = LoadSample<In>(in[C] + x * From::template PixelBytes<In>());
        Out result;
        if constexpr (C < Mapped) {
            if constexpr (sizeof(In) > 1) v = static_cast<In>(v & a.indexMask);
            result = a.table[C][v];
        } else {
            result = static_cast<Out>(v >> a.shift);
        }
        StoreSample<Out>(out[C] + x * To::template PixelBytes<Out>(), result);
    }

    template <int... C>
    static void Row(const uint8_t* srcRows[3], uint8_t* dstRows[3], int32_t width, const ToneArgs& args,
                    std::integer_sequence<int, C...>) {
        const uint8_t* const in[Channels] = {From::template Channel<In>(srcRows, C)...};
        uint8_t* const out[Channels] = {To::template Channel<Out>(dstRows, C)...};
        const Constants a{{static_cast<const Out*>(args.table[C])...}, args.indexMask, args.shift};
        for (int64_t x = 0; x < width; ++x) {
            (Sample<C>(in, out, x, a), ...);
            if constexpr (To::kPadded) dstRows[0][x * To::template PixelBytes<Out>()] = 0;
        }
    }

    // Rows of bytes that all go through tables in place of themselves.
    static constexpr bool kPairable = sizeof(In) == 1 && sizeof(Out) == 1 && std::is_same_v<From, To> &&
                                      !From::kPlanar && !From::kPadded && Mapped == Channels;

    static void Run(const Region& r, const ToneArgs& a) {
        if constexpr (kPairable) {
            const int64_t rowSamples = static_cast<int64_t>(r.width) * From::kStep;
            if (rowSamples * r.height >= kPairedSamplesThreshold && rowSamples >= 2) {
                BytePairTables pairs(From::kStep, a.table);
                if (pairs.Ready()) return RunPaired(r, a, pairs);
            }
        }
        RunRows(r, a);
    }

    static void RunRows(const Region& r, const ToneArgs& a) {
        const uint8_t* src[3] = {r.src[0], r.src[1], r.src[2]};
        uint8_t* dst[3] = {r.dst[0], r.dst[1], r.dst[2]};
        for (int32_t y = 0; y < r.height; ++y) {
            Row(src, dst, r.width, a, std::make_integer_sequence<int, Channels>{});
            for (int p = 0; p < 3; ++p) {
                if (src[p]) src[p] += r.srcStride;
                if (dst[p]) dst[p] += r.dstStride;
            }
        }
    }

    static void RunPaired(const Region& r, const ToneArgs& a, const BytePairTables& pairs) {
        const int64_t rowSamples = static_cast<int64_t>(r.width) * From::kStep;
        const uint8_t* src = r.src[0];
        uint8_t* dst = r.dst[0];
        for (int32_t y = 0; y < r.height; ++y, src += r.srcStride, dst += r.dstStride) {
            const int64_t done = pairs.MapRow<From::kStep>(src, dst, rowSamples);
            if (done < rowSamples) {  // an odd last sample: the last channel of the last pixel
                constexpr int last = Channels - 1;
                dst[done] = static_cast<const uint8_t*>(a.table[last])[src[done]];
            }
        }
    }
};

}  // namespace imaging::detail
