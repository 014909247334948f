/*
 * Proposes a scan frame from a preview: the detected target frame when detection gives a usable
 * one, the centred half otherwise.
 */
#include "engine/frame_proposal.h"

#include "analysis/frame_detection.h"

namespace tqx {

// E.g. 800 by 600 gives left 200, right 600, top 150, bottom 450.
PreviewFrame CentredHalf(int32_t width, int32_t height) {
    PreviewFrame f;
    f.left = width / 4;
    f.right = width / 4 + width / 2;
    f.top = height / 4;
    f.bottom = height / 4 + height / 2;
    return f;
}

PreviewFrame ProposeFrame(const RasterImage& preview) {
    // Previews other than non-empty 8-bit three-channel images skip detection.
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
    return FrameFromDetection(detected, PreviewFrame{found.left, found.top, found.right, found.bottom},
                              preview.width, preview.height);
}

PreviewFrame FrameFromDetection(bool detected, const PreviewFrame& found, int32_t width, int32_t height) {
    // A frame over the whole preview says nothing about where the target is;
    // an empty one (a blank bed) would only make the scan refuse.
    bool whole = found.Width() + 1 == width && found.Height() + 1 == height;
    // Right and bottom are inclusive, so Width() + 1 is the covered span: an 800-pixel-wide
    // preview counts as whole with left 0 and right 799.
    if (!detected || whole || found.Width() <= 0 || found.Height() <= 0) return CentredHalf(width, height);
    return found;
}

}  // namespace tqx
