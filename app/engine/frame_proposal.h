// The scan frame proposed after a preview: the detected target frame, or,
// when detection fails or finds the whole preview, the centred half.
#pragma once

#include <cstdint>

#include "engine/image_file.h"

namespace tqx {

// In preview pixels; right and bottom are the last covered pixels.
struct PreviewFrame {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
};

// The centred half of a preview: left = width / 4, right = left + width / 2,
// likewise vertically.
PreviewFrame CentredHalf(int32_t width, int32_t height);

// The frame to propose from a detection's outcome: the detected frame,
// unless detection failed, found nothing, or found the whole preview.
PreviewFrame FrameFromDetection(bool detected, const PreviewFrame& found, int32_t width, int32_t height);

// Runs the target-frame detection on an 8-bit RGB preview.
PreviewFrame ProposeFrame(const RasterImage& preview);

}  // namespace tqx
