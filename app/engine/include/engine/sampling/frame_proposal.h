// The scan frame proposed after a preview: the detected target frame, or,
// when detection fails or finds the whole preview, the centred half.
#pragma once

#include <cstdint>

#include "base/geometry.h"
#include "engine/planes/image_view.h"

namespace tqx::analysis {
struct ImageBlock;
struct TargetFrame;
}

namespace tqx::engine {

// The centred half of a preview: left = width / 4, right = left + width / 2,
// likewise vertically.
base::ViewRect CentredHalf(int32_t width, int32_t height);

// The frame to propose from a detection's outcome: the detected frame (its
// last covered pixels as the detection reports them), unless detection
// failed, found nothing, or found the whole preview.
base::ViewRect FrameFromDetection(bool detected, const analysis::TargetFrame& found, int32_t width, int32_t height);

// An 8-bit grey or RGB image as the frame detection reads it.
analysis::ImageBlock DetectionBlock(const ImageView& image);

// Runs the target-frame detection on an 8-bit RGB preview.
base::ViewRect ProposeFrame(const ImageView& preview);

}  // namespace tqx::engine
