// Reproducible Gaussian noise for the synthetic scanner: a seeded xorshift
// generator indexing a table of normal deviates, which is fast enough for
// tens of millions of samples.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace tqx::synth {

class NoiseSource {
public:
    NoiseSource(uint32_t seed, double sigma) : state_(seed * 2654435761u + 0x9E3779B9u) {
        if (state_ == 0) {
            state_ = 1;
        }
        table_.resize(kTableSize);
        for (size_t i = 0; i < kTableSize; i += 2) {
            const double u1 = (Next() + 1.0) / 4294967297.0;
            const double u2 = Next() / 4294967296.0;
            const double radius = sigma * std::sqrt(-2.0 * std::log(u1));
            table_[i] = static_cast<float>(radius * std::cos(2.0 * std::numbers::pi * u2));
            table_[i + 1] = static_cast<float>(radius * std::sin(2.0 * std::numbers::pi * u2));
        }
    }

    float Sample() { return table_[Next() >> (32 - kTableBits)]; }

private:
    static constexpr int kTableBits = 16;
    static constexpr size_t kTableSize = size_t{1} << kTableBits;

    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

    uint32_t state_;
    std::vector<float> table_;
};

}  // namespace tqx::synth
