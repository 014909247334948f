/*
 * Checks a scan view and fills a tone table for every raw sample value, so later reads are
 * lookups.
 */
#include "marks/scan_reader.h"

#include <algorithm>

namespace tqx::analysis {
namespace {

constexpr int32_t kMinimumSide = 64;

bool Describable(const ScanView& view) {
    if (!view.pixels || view.width < kMinimumSide || view.height < kMinimumSide) return false;
    if (view.bitsPerSample < 8 || view.bitsPerSample > 16) return false;
    return int64_t{view.stride} >= int64_t{view.width} * 3;
}

}  // namespace

ScanReader::ScanReader(const ScanView& view) : view_(view) {
    valid_ = Describable(view);
    if (!valid_) return;
    const uint32_t values = Wide() ? 65536u : 256u;
    // Set before the table is filled, since Tone divides by it: 12-bit samples give 4095, and raw
    // values above it clamp to 1 at the fmin.
    maxRaw_ = (1u << view.bitsPerSample) - 1.0;
    table_.resize(values);
    for (uint32_t v = 0; v < values; ++v) table_[v] = std::fmin(Tone(v), 1.0f);
}

}  // namespace tqx::analysis
