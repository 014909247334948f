// Right-angle rotation of a whole interleaved image in one tile, as the scan
// step turns a portrait scan into landscape.
#include "analysis/rotation/engine.h"

namespace tqx::analysis {

int RotateInterleaved(const uint8_t* source, int32_t width, int32_t height, int32_t channels,
                      int32_t bitsPerSample, int16_t angle, uint8_t* destination) {
    if (!source || !destination || width < 1 || height < 1) return 0;
    if ((channels != 1 && channels != 3) || (bitsPerSample != 8 && bitsPerSample != 16)) return 0;
    // The remainder keeps the sign of angle, so -90 and 270 both count as quarter turns. The
    // request still carries the angle as given.
    const int32_t turned = angle % 360;
    const bool quarter = turned == 90 || turned == -90 || turned == 270 || turned == -270;
    const bool half = turned == 180 || turned == -180;
    if (!quarter && !half) return 0;

    // For example, 3 channels of 16 bits give 6 bytes a pixel, so a source 1000 pixels wide has
    // 6000-byte rows.
    const int64_t pixelBytes = int64_t{channels} * bitsPerSample / 8;
    const int64_t srcStride = width * pixelBytes;
    // A quarter turn swaps the sides, so each destination row is height pixels long.
    const int64_t dstStride = (quarter ? height : width) * pixelBytes;
    // Both strides must fit the request's 32-bit stride field.
    if (srcStride > INT32_MAX || dstStride > INT32_MAX) return 0;

    RotateRequest request{};
    request.angle = angle;
    const auto bitsPerPixel = static_cast<int16_t>(channels * bitsPerSample);
    request.source = {bitsPerPixel, 1, static_cast<int32_t>(srcStride), width, height,
                      const_cast<uint8_t*>(source), nullptr, nullptr};
    request.destination = {bitsPerPixel, 1, static_cast<int32_t>(dstStride), quarter ? height : width,
                           quarter ? width : height, destination, nullptr, nullptr};
    request.followSource = 1;
    // The one source tile spans the whole image.
    request.sourceTile = {0, 0, width, height};

    // The chain stops at the first step that fails, but RotateDestroy runs either way once
    // creation was attempted.
    const bool rotated = RotateCreate(&request) == 1 && RotateBegin(&request) != 0 && RotateProcess(&request) != -1;
    RotateDestroy(&request);
    return rotated ? 1 : 0;
}

}  // namespace tqx::analysis
