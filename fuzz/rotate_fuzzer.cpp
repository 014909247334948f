// The rotation engine on small arbitrary pictures: any pixel format the
// descriptor can say, any stride, angle, tile request and mask. A request
// is refused with a status or runs through its tiles and ends; nearest-
// neighbour sampling never makes a value that no source pixel holds; and
// the right-angle shortcut for interleaved scans turns back exactly.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <set>
#include <vector>

#include "analysis/rotation/engine.h"
#include "fuzz_support.h"

namespace tqx::fuzz {
namespace {

// Sides stay small, 0 to 40 pixels (or -1 to 40 on the interleaved path), so each run is cheap and
// the pixel-by-pixel checks stay fast.
constexpr int32_t kMaxSide = 40;
// Destination buffers start filled with this byte, so untouched pixels can be told apart: the
// value check admits it, and a refused interleaved turn must leave every byte at it.
constexpr uint8_t kDestinationFill = 0xEE;

// A descriptor depth and layout, plus how many planes Describe allocates and the bits per sample
// used for row size; {24, 0, 3, 8} is three 8-bit planes.
struct Format {
    int16_t bitsPerPixel;
    int16_t layout;
    int32_t planes;
    int32_t bitsPerPlane;
};

// The accepted formats, and two that must be refused.
constexpr Format kFormats[] = {{1, 0, 1, 1},   {8, 0, 1, 8},   {12, 0, 1, 16}, {16, 0, 1, 16}, {24, 0, 3, 8},
                               {24, 1, 1, 24}, {24, 2, 1, 32}, {32, 1, 1, 32}, {30, 1, 1, 48}, {48, 1, 1, 48},
                               {24, 5, 1, 24}, {7, 0, 1, 8}};

// Owns the plane bytes whose pointers Describe puts into a descriptor, so it must outlive every
// use of the request.
struct Buffer {
    std::vector<uint8_t> planes[3];
};

// Tight row size, rounded up to whole bytes, with a negative width counted as 0: a 1-bit row of
// width 10 takes (10 + 7) / 8 = 2 bytes.
int32_t RowBytes(const Format& f, int32_t width) { return (std::max(width, 0) * f.bitsPerPlane + 7) / 8; }

// Each plane gets stride * height bytes, holding fuzzer bytes when content is given and fill
// otherwise; an empty plane is passed as a null pointer.
imaging::ImageDesc Describe(const Format& f, int32_t width, int32_t height, int32_t stride, Buffer& buffer,
                            FuzzedDataProvider* content, uint8_t fill) {
    // Negatives are clamped to 0 so a stride of -1 gives an empty plane, not a wrapped size_t.
    const size_t bytes = static_cast<size_t>(std::max(stride, 0)) * static_cast<size_t>(std::max(height, 0));
    imaging::ImageDesc desc{f.bitsPerPixel, f.layout, stride, width, height, nullptr, nullptr, nullptr};
    uint8_t** slots[3] = {&desc.plane0, &desc.plane1, &desc.plane2};
    for (int32_t p = 0; p < f.planes; ++p) {
        buffer.planes[p].assign(bytes, fill);
        if (content)
            for (uint8_t& b : buffer.planes[p]) b = content->ConsumeIntegral<uint8_t>();
        *slots[p] = buffer.planes[p].empty() ? nullptr : buffer.planes[p].data();
    }
    return desc;
}

void RunRequest(FuzzedDataProvider& input) {
    const Format format = input.PickValueInArray(kFormats);
    const int16_t angle = input.ConsumeIntegral<int16_t>();
    const int32_t width = input.ConsumeIntegralInRange<int32_t>(0, kMaxSide);
    const int32_t height = input.ConsumeIntegralInRange<int32_t>(0, kMaxSide);
    // The offset ranges from one byte short of a tight row up to four bytes of padding.
    const int32_t stride = RowBytes(format, width) + input.ConsumeIntegralInRange<int32_t>(-1, 4);
    // Folds any angle into 0..359, negatives included: -90 gives ((-90 % 360) + 360) % 360 = 270.
    const int normal = ((angle % 360) + 360) % 360;
    const bool quarter = normal == 90 || normal == 270;
    // A quarter turn swaps the destination's width and height.
    const int32_t dw = quarter ? height : width;
    const int32_t dh = quarter ? width : height;
    const int32_t destStride = RowBytes(format, dw) + input.ConsumeIntegralInRange<int32_t>(-1, 4);

    analysis::RotateRequest request{};
    request.angle = angle;
    request.sourceTile = {0, 0, input.ConsumeIntegralInRange<int32_t>(-1, kMaxSide),
                          input.ConsumeIntegralInRange<int32_t>(-1, kMaxSide)};
    // Half the time the source tile is left as an all-zero rectangle instead of a chosen size.
    if (input.ConsumeBool()) request.sourceTile = {};
    request.destTile = {0, 0, input.ConsumeIntegralInRange<int32_t>(0, kMaxSide),
                        input.ConsumeIntegralInRange<int32_t>(0, kMaxSide)};
    if (input.ConsumeBool()) request.destTile = {};
    request.tileBudget = input.ConsumeIntegralInRange<int32_t>(-1, 1 << 14);
    request.followSource = input.ConsumeBool() ? 1 : 0;
    Buffer mask, destMask;
    // Without this branch the mask stays zero-initialised, and its width of 0 is what the value
    // check below tests.
    if (input.ConsumeBool()) {
        const int16_t maskBits = input.ConsumeBool() ? 1 : 8;
        const int32_t mw = input.ConsumeBool() ? width : input.ConsumeIntegralInRange<int32_t>(0, kMaxSide);
        const int32_t mh = input.ConsumeBool() ? height : input.ConsumeIntegralInRange<int32_t>(0, kMaxSide);
        const int32_t ms = (mw * maskBits + 7) / 8 + input.ConsumeIntegralInRange<int32_t>(-1, 3);
        const Format maskFormat{maskBits, 0, 1, maskBits};
        const imaging::ImageDesc m = Describe(maskFormat, mw, mh, ms, mask, &input, 0);
        request.mask = {maskBits, 0, ms, mw, mh, m.plane0};
        // The destination mask swaps its sides on a quarter turn like the image, and starts at the
        // fill byte.
        const int32_t dms = ((quarter ? mh : mw) * maskBits + 7) / 8 + input.ConsumeIntegralInRange<int32_t>(-1, 3);
        const imaging::ImageDesc dm = Describe(maskFormat, quarter ? mh : mw, quarter ? mw : mh, dms, destMask,
                                               nullptr, kDestinationFill);
        request.destMask = {dms, dm.width, dm.height, dm.plane0};
    }
    Buffer source, destination;
    // The source bytes are drawn after the mask bytes, so adding or reordering draws changes how
    // saved inputs map to requests.
    request.source = Describe(format, width, height, stride, source, &input, 0);
    request.destination = Describe(format, dw, dh, destStride, destination, nullptr, kDestinationFill);

    int steps = 0;
    if (analysis::RotateCreate(&request) == 1 && analysis::RotateBegin(&request) != 0) {
        FUZZ_CHECK(request.tileCount > 0);
        int result = 1;
        // RotateProcess returns 1 while tiles remain, 0 at the end and -1 on failure; the step
        // count must not pass tileCount, so the loop is bounded.
        while (result == 1) {
            result = analysis::RotateProcess(&request);
            FUZZ_CHECK(result == 1 || result == 0 || result == -1);
            FUZZ_CHECK(++steps <= request.tileCount);
        }
        // Only a finished, unmasked, one-plane 8-bit picture is checked, because the index y *
        // destStride + x assumes one byte per pixel.
        if (result == 0 && format.bitsPerPlane == 8 && format.planes == 1 && request.mask.width == 0) {
            // Every pixel is a copy of a source pixel, or left as it was where none covers it.
            std::set<uint8_t> values(source.planes[0].begin(), source.planes[0].end());
            values.insert(kDestinationFill);
            for (int32_t y = 0; y < dh; ++y)
                for (int32_t x = 0; x < dw; ++x)
                    FUZZ_CHECK(values.count(destination.planes[0][static_cast<size_t>(y) * destStride + x]));
        }
    }
    // Destroy runs whether or not creation succeeded and must return 1, and the status read
    // afterwards must be 1.
    FUZZ_CHECK(analysis::RotateDestroy(&request) == 1);
    FUZZ_CHECK(analysis::RotateStatus(&request) == 1);
}

// The scan path's shortcut: a quarter turn and its inverse restore the image.
void RunInterleaved(FuzzedDataProvider& input) {
    const int32_t channels = input.ConsumeBool() ? 3 : 1;
    const int32_t bits = input.ConsumeBool() ? 16 : 8;
    const int32_t width = input.ConsumeIntegralInRange<int32_t>(-1, kMaxSide);
    const int32_t height = input.ConsumeIntegralInRange<int32_t>(-1, kMaxSide);
    const int16_t angle = input.PickValueInArray<int16_t>({90, 180, 270, -90, 0, 45, 450});
    // Sides are clamped to at least 1 so refused sizes still get buffers: width 2, height 3, three
    // 16-bit channels take 2 * 3 * 3 * 2 = 36 bytes.
    const size_t bytes = static_cast<size_t>(std::max(width, 1)) * std::max(height, 1) * channels * (bits / 8);
    std::vector<uint8_t> image(bytes), turned(bytes, kDestinationFill), back(bytes, kDestinationFill);
    for (uint8_t& b : image) b = input.ConsumeIntegral<uint8_t>();
    // A refusal must leave the output buffer exactly as it was filled.
    if (analysis::RotateInterleaved(image.data(), width, height, channels, bits, angle, turned.data()) != 1) {
        FUZZ_CHECK(std::all_of(turned.begin(), turned.end(), [](uint8_t b) { return b == kDestinationFill; }));
        return;
    }
    FUZZ_CHECK(width > 0 && height > 0 && angle % 90 == 0);
    const int normal = ((angle % 360) + 360) % 360;
    const bool quarter = normal == 90 || normal == 270;
    // The turn that undoes normal: 90 gives 270, 0 gives 0, and 450 (normal 90) gives 270.
    const int16_t inverse = static_cast<int16_t>((360 - normal) % 360);
    // The turned image has its sides swapped after a quarter turn, so it is described with height
    // and width exchanged.
    FUZZ_CHECK(analysis::RotateInterleaved(turned.data(), quarter ? height : width, quarter ? width : height, channels,
                                           bits, inverse, back.data()) == 1);
    FUZZ_CHECK(back == image);
}

}  // namespace
}  // namespace tqx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    // The first byte's boolean picks the path, and the rest of the input feeds it.
    if (input.ConsumeBool()) tqx::fuzz::RunInterleaved(input);
    else tqx::fuzz::RunRequest(input);
    return 0;
}
