/*
 * Renders the "present" plane of a target image from its raw plane: RenderPresent checks that the
 * raw samples and gamma table fit the image, maps the raw samples through the gamma table, applies
 * one spline tone curve to all three channels and then a saturation change, and stores the result
 * as 8-bit interleaved RGB. Wide and byte raw planes take separate paths that share
 * ToneAndSaturate, and image.present is replaced only when every step succeeds.
 */
#include "engine/present_render.h"

#include <bit>
#include <cstdint>
#include <new>
#include <vector>

namespace tqx {

namespace {

// The imaging library reads 16-bit samples as little-endian words, and the
// working image is a plain array of uint16_t.
static_assert(std::endian::native == std::endian::little, "16-bit samples are handed over in memory order");

// The raw plane must hold exactly one sample per channel of every pixel, and the gamma table must
// hold three runs of GammaEntries values; any mismatch stops rendering before a buffer is read.
bool RawPlaneReady(const TargetImage& image) {
    const size_t have = image.RawIsWide() ? image.raw16.size() : image.raw8.size();
    return image.bitsPerChannel >= 8 && image.bitsPerChannel <= 16 && image.SampleCount() > 0 &&
           have == image.SampleCount() && image.gamma.size() == image.GammaEntries() * 3;
}

// Tone curve, then desaturation, in place on an interleaved image.
bool ToneAndSaturate(imaging::ImageDesc& desc, int bitsPerChannel) {
    // One table entry per possible sample value; for 12 bits that is 4096 entries of 2 bytes, so
    // the three tables share one buffer of 24576 bytes.
    const int32_t entries = int32_t{1} << bitsPerChannel;
    const int16_t bytesPerEntry = static_cast<int16_t>((bitsPerChannel + 7) / 8);
    std::vector<uint8_t> tables(static_cast<size_t>(entries) * bytesPerEntry * 3);
    imaging::ToneTableSet set{entries, bytesPerEntry, {}};
    for (int t = 0; t < 3; ++t) set.table[t] = tables.data() + static_cast<size_t>(t) * entries * bytesPerEntry;
    const imaging::CurvePoint* curve = kPresentCurve.data();
    // The same curve is passed for all three channels, so the tone change is neutral; either
    // library failure aborts before the saturation step.
    if (!imaging::BuildToneTables(imaging::kModeSpline, 0x7, curve, curve, curve, nullptr, &set)) return false;
    if (!imaging::ApplyToneTables(&desc, &desc, nullptr, nullptr, &set)) return false;
    return imaging::AdjustSaturation(&desc, &desc, nullptr, nullptr, kPresentSaturation) == 1;
}

bool RenderWide(TargetImage& image) {
    std::vector<uint16_t> work(image.SampleCount());
    MapRawThroughGamma(image, work.data());
    // Three samples of 2 bytes per pixel give width * 6 bytes per row; the working buffer is
    // handed over as bytes, which the little-endian assertion above allows.
    imaging::ImageDesc desc{static_cast<int16_t>(3 * image.bitsPerChannel), imaging::kLayoutInterleaved,
                            image.width * 6, image.width, image.height, reinterpret_cast<uint8_t*>(work.data()),
                            nullptr, nullptr};
    if (!ToneAndSaturate(desc, image.bitsPerChannel)) return false;
    // Keeps the top 8 bits of each sample: a 12-bit 4095 shifted by 4 becomes 255.
    const int drop = image.bitsPerChannel - 8;
    std::vector<uint8_t> present(work.size());
    for (size_t i = 0; i < work.size(); ++i) present[i] = static_cast<uint8_t>(work[i] >> drop);
    image.present = std::move(present);
    return true;
}

bool RenderBytes(TargetImage& image) {
    std::vector<uint16_t> mapped(image.SampleCount());
    MapRawThroughGamma(image, mapped.data());
    // The mapped values are narrowed element by element into the byte buffer the library works on
    // in place.
    std::vector<uint8_t> work(mapped.begin(), mapped.end());
    imaging::ImageDesc desc{24, imaging::kLayoutInterleaved, image.width * 3, image.width, image.height,
                            work.data(), nullptr, nullptr};
    if (!ToneAndSaturate(desc, 8)) return false;
    image.present = std::move(work);
    return true;
}

}  // namespace

bool RenderPresent(TargetImage& image) {
    if (!RawPlaneReady(image)) return false;
    try {
        // Neither path writes image.present before its last step, so a failed render or an
        // allocation failure leaves the previous plane as it was.
        return image.RawIsWide() ? RenderWide(image) : RenderBytes(image);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace tqx
