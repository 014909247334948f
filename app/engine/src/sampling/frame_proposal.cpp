#include "engine/sampling/frame_proposal.h"

#include "analysis/frame/detection.h"

namespace tqx {

ViewRect CentredHalf(int32_t width, int32_t height) {
    ViewRect f;
    f.left = width / 4;
    f.right = width / 4 + width / 2;
    f.top = height / 4;
    f.bottom = height / 4 + height / 2;
    return f;
}

ViewRect ProposeFrame(const RasterImage& preview) {
    if (preview.channels != 3 || preview.bitsPerSample != 8 || preview.pixels.empty())
        return CentredHalf(preview.width, preview.height);
    analysis::ImageBlock block;
    block.bitsPerPixel = 24;
    block.isColour = 1;
    block.stride = static_cast<int32_t>(preview.RowBytes());
    block.width = preview.width;
    block.height = preview.height;
    block.pixels = preview.pixels.data();
    analysis::TargetFrame found;
    analysis::FramePoint p0, p1, p2, p3;
    bool detected = analysis::FindTargetFrame(block, found, p0, p1, p2, p3) != 0;
    return FrameFromDetection(detected, found, preview.width, preview.height);
}

ViewRect FrameFromDetection(bool detected, const analysis::TargetFrame& found, int32_t width, int32_t height) {
    const ViewRect frame{found.left, found.top, found.right + 1, found.bottom + 1};
    // A frame over the whole preview says nothing about where the target is;
    // one of a single row or column (a blank bed) would only make the scan refuse.
    bool whole = frame.Width() == width && frame.Height() == height;
    if (!detected || whole || frame.Width() <= 1 || frame.Height() <= 1) return CentredHalf(width, height);
    return frame;
}

}  // namespace tqx
