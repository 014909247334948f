#include "engine/sampling/frame_proposal.h"

#include "analysis/frame/detection.h"

namespace tqx::engine {

base::ViewRect CentredHalf(int32_t width, int32_t height) {
    base::ViewRect f;
    f.left = width / 4;
    f.right = width / 4 + width / 2;
    f.top = height / 4;
    f.bottom = height / 4 + height / 2;
    return f;
}

analysis::ImageBlock DetectionBlock(const ImageView& image) {
    analysis::ImageBlock block;
    block.bitsPerPixel = image.channels == 3 ? 24 : 8;
    block.isColour = image.channels == 3 ? 1 : 0;
    block.stride = static_cast<int32_t>(image.stride);
    block.width = image.width;
    block.height = image.height;
    block.pixels = image.pixels;
    return block;
}

base::ViewRect ProposeFrame(const ImageView& preview) {
    if (preview.channels != 3 || preview.bitsPerSample != 8 || preview.pixels == nullptr)
        return CentredHalf(preview.width, preview.height);
    analysis::TargetFrame found;
    analysis::FramePoint p0, p1, p2, p3;
    bool detected = analysis::FindTargetFrame(DetectionBlock(preview), found, p0, p1, p2, p3) != 0;
    return FrameFromDetection(detected, found, preview.width, preview.height);
}

base::ViewRect FrameFromDetection(bool detected, const analysis::TargetFrame& found, int32_t width, int32_t height) {
    const base::ViewRect frame{found.left, found.top, found.right + 1, found.bottom + 1};
    // A frame over the whole preview says nothing about where the target is;
    // one of a single row or column (a blank bed) would only make the scan refuse.
    bool whole = frame.Width() == width && frame.Height() == height;
    if (!detected || whole || frame.Width() <= 1 || frame.Height() <= 1) return CentredHalf(width, height);
    return frame;
}

}  // namespace tqx::engine
