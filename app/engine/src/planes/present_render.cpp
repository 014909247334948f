#include "engine/planes/present_render.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <new>
#include <vector>

#include "planes/plane_storage.h"

namespace tqx::engine {

namespace {

// The imaging library reads 16-bit samples as little-endian words, and the
// working image is a plain array of uint16_t.
static_assert(std::endian::native == std::endian::little, "16-bit samples are handed over in memory order");

bool RawPlaneReady(const TargetImage& image) {
    const size_t have = image.RawIsWide() ? image.raw16.size() : image.raw8.size();
    return image.bitsPerChannel >= 8 && image.bitsPerChannel <= 16 && image.SampleCount() > 0 &&
           have == image.SampleCount() && image.gamma.size() == image.GammaEntries() * 3;
}

// The tone curve's tables at the raw depth, built once for all strips.
class PresentCurve {
public:
    explicit PresentCurve(int bitsPerChannel)
        : entries_(int32_t{1} << bitsPerChannel), bytesPerEntry_(static_cast<int16_t>((bitsPerChannel + 7) / 8)),
          tables_(static_cast<size_t>(entries_) * bytesPerEntry_ * 3) {
        set_ = {entries_, bytesPerEntry_, {}};
        for (int t = 0; t < 3; ++t) set_.table[t] = tables_.data() + static_cast<size_t>(t) * entries_ * bytesPerEntry_;
        const imaging::CurvePoint* curve = kPresentCurve.data();
        ready_ = imaging::BuildToneTables(imaging::kModeSpline, 0x7, curve, curve, curve, nullptr, &set_) != 0;
    }
    bool Ready() const { return ready_; }

    // Tone curve, then desaturation, in place on interleaved rows.
    bool Apply(imaging::ImageDesc& desc) const {
        return imaging::ApplyToneTables(&desc, &desc, nullptr, nullptr, &set_) &&
               imaging::AdjustSaturation(&desc, &desc, nullptr, nullptr, kPresentSaturation) == 1;
    }

private:
    int32_t entries_;
    int16_t bytesPerEntry_;
    std::vector<uint8_t> tables_;
    imaging::ToneTableSet set_{};
    bool ready_ = false;
};

// The rendering goes a strip of rows at a time, through a working strip of
// about this size: the image never needs a second full-depth copy, and the
// saturation's table, built once a call, is built some 35 times for a 3000 x 2000 scan.
constexpr size_t kStripBytes = size_t{1} << 20;

int32_t RowsPerStrip(const TargetImage& image) {
    const size_t rowBytes = static_cast<size_t>(image.width) * 3 * sizeof(uint16_t);
    return static_cast<int32_t>(std::clamp<size_t>(kStripBytes / rowBytes, 1, image.height));
}

// Rows firstRow .. firstRow + rows - 1 into their place in present.
bool RenderStrip(const TargetImage& image, const PresentCurve& curve, int32_t firstRow, int32_t rows,
                 std::vector<uint16_t>& work, std::vector<uint8_t>& present) {
    const size_t first = static_cast<size_t>(firstRow) * image.width * 3;
    const size_t count = static_cast<size_t>(rows) * image.width * 3;
    MapRawThroughGamma(image, firstRow, rows, work.data());
    if (image.RawIsWide()) {
        imaging::ImageDesc desc{static_cast<int16_t>(3 * image.bitsPerChannel), imaging::kLayoutInterleaved,
                                image.width * 6, image.width, rows, reinterpret_cast<uint8_t*>(work.data()),
                                nullptr, nullptr};
        if (!curve.Apply(desc)) return false;
        const int drop = image.bitsPerChannel - 8;
        for (size_t i = 0; i < count; ++i) present[first + i] = static_cast<uint8_t>(work[i] >> drop);
        return true;
    }
    // 8-bit samples are rendered in their final place.
    uint8_t* out = present.data() + first;
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(work[i]);
    imaging::ImageDesc desc{24, imaging::kLayoutInterleaved, image.width * 3, image.width, rows, out, nullptr, nullptr};
    return curve.Apply(desc);
}

bool Render(TargetImage& image) {
    const PresentCurve curve(image.bitsPerChannel);
    if (!curve.Ready()) return false;
    std::vector<uint8_t> present;
    SizePlane(present, image.SampleCount());
    const int32_t rowsPerStrip = RowsPerStrip(image);
    std::vector<uint16_t> work(static_cast<size_t>(rowsPerStrip) * image.width * 3);
    for (int32_t row = 0; row < image.height; row += rowsPerStrip) {
        if (!RenderStrip(image, curve, row, std::min<int32_t>(rowsPerStrip, image.height - row), work, present))
            return false;
    }
    image.present = std::move(present);
    return true;
}

}  // namespace

bool RenderPresent(TargetImage& image) {
    if (!RawPlaneReady(image)) return false;
    try {
        return Render(image);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace tqx::engine
