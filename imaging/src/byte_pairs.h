// Byte tables taken two samples at a time. A row of 8-bit samples that all
// go through tables and keep their places is one run of bytes whose tables
// repeat with the pixel; looking up pairs of bytes in a 65536-entry table
// halves the memory operations of the inner loop. Worth building only for
// large images.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace imaging::detail {

// Below this many samples the plain loop is faster than building the pairs.
inline constexpr int64_t kPairedSamplesThreshold = int64_t{1} << 20;

class BytePairTables {
public:
    // step: samples per pixel (1, 3 or 4); tables: one per sample of a pixel.
    BytePairTables(int step, const void* const* tables) : count_(Cycle(step)) {
        pairs_.reset(new (std::nothrow) uint16_t[static_cast<size_t>(count_) * kEntries]);
        if (!pairs_) return;
        for (int k = 0; k < count_; ++k) {
            const auto* first = static_cast<const uint8_t*>(tables[(2 * k) % step]);
            const auto* second = static_cast<const uint8_t*>(tables[(2 * k + 1) % step]);
            uint16_t* pair = pairs_.get() + static_cast<size_t>(k) * kEntries;
            for (int b0 = 0; b0 < 256; ++b0)
                for (int b1 = 0; b1 < 256; ++b1) pair[Compose(b0, b1)] = Compose(first[b0], second[b1]);
        }
    }
    bool Ready() const { return pairs_ != nullptr; }

    // Maps the first samples - samples % 2 bytes of a row that starts on a
    // pixel; returns how many were mapped.
    template <int Step>
    int64_t MapRow(const uint8_t* in, uint8_t* out, int64_t samples) const {
        return MapCycles<Step>(in, out, samples / 2, std::make_integer_sequence<int, Cycle(Step)>{}) * 2;
    }

private:
    static constexpr size_t kEntries = 65536;

    // Pairs until the tables repeat.
    static constexpr int Cycle(int step) { return step % 2 ? step : step / 2; }

    template <int Step, int... K>
    int64_t MapCycles(const uint8_t* in, uint8_t* out, int64_t pairs, std::integer_sequence<int, K...>) const {
        constexpr int kCycle = Cycle(Step);
        const uint16_t* const pair[kCycle] = {(pairs_.get() + K * kEntries)...};
        int64_t p = 0;
        for (; p + kCycle <= pairs; p += kCycle) (MapPair(in + 2 * (p + K), out + 2 * (p + K), pair[K]), ...);
        for (int k = 0; p < pairs; ++p, ++k) MapPair(in + 2 * p, out + 2 * p, pair[k]);
        return pairs;
    }

    // The table index of two bytes as they lie in memory.
    static uint16_t Compose(int b0, int b1) {
        if constexpr (std::endian::native == std::endian::little) return static_cast<uint16_t>(b0 | (b1 << 8));
        return static_cast<uint16_t>((b0 << 8) | b1);
    }
    static void MapPair(const uint8_t* in, uint8_t* out, const uint16_t* pair) {
        uint16_t v;
        std::memcpy(&v, in, sizeof v);
        v = pair[v];
        std::memcpy(out, &v, sizeof v);
    }

    int count_;
    std::unique_ptr<uint16_t[]> pairs_;
};

}  // namespace imaging::detail
