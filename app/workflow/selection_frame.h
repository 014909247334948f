// The selection frame the operator drags over the preview to choose the
// scan area: hit tests of its corners, edges and inside with a 3-pixel
// tolerance, the cursor over each, the drag that keeps the frame inside the
// picture and ordered, the frame proposed after a preview, and the marching
// outline's animation.
//
// The preview picture is drawn at the view's origin, so preview pixels and
// view pixels are the same; the frame's right and bottom are its last
// pixels, as the scan expects.
#pragma once

#include <cstdint>

#include "engine/frame_proposal.h"
#include "workflow/cursor_kind.h"
#include "workflow/view_geometry.h"

namespace tqx::workflow {

enum class FrameHandle { None, TopLeft, TopRight, BottomLeft, BottomRight, Left, Right, Top, Bottom, Inside };

class SelectionFrame {
public:
    static constexpr int32_t kGrabTolerance = 3;
    static constexpr int kAnimationTimerId = 99;
    static constexpr int kAnimationMs = 300;

    // A new preview of width x height shown in the view: no frame yet.
    void ShowPreview(int32_t width, int32_t height, const Rect& view);
    // No preview (a failed one) and no frame.
    void ClearPreview();
    // No frame over the preview (before a preview, and back at step 1).
    void ClearFrame();

    // The frame after a preview from the detection's outcome: the detected
    // frame, or the centred half of the preview when detection failed or
    // found the whole preview. The outline then marches.
    void ApplyDetection(bool detected, const PreviewFrame& found);

    const Rect& Picture() const { return picture_; }
    bool HasFrame() const { return hasFrame_; }
    const PreviewFrame& Frame() const { return frame_; }

    FrameHandle HitTest(Point p) const;
    CursorKind Cursor(Point p) const;

    // The left button: a press inside the picture grabs a handle or starts
    // a new frame (false, and nothing happens, outside it); the frame then
    // follows the mouse until the button is up.
    bool Press(Point p);
    void Drag(Point p);
    void Release(Point p);
    bool Dragging() const { return grab_ != FrameHandle::None; }

    // The marching outline: runs after a drag or a proposal until the next
    // scan or preview. Tick toggles the pattern; false when nothing marches.
    bool Animating() const { return animating_; }
    void Freeze() { animating_ = false; }
    void Resume() { animating_ = hasFrame_; }
    bool Tick();
    bool OutlinePhase() const { return outlinePhase_; }

private:
    Point ClampToPicture(Point p) const;
    PreviewFrame ClampToPicture(const PreviewFrame& f) const;
    void Resize(Point p);
    void Move(Point p);

    int32_t previewWidth_ = 0;
    int32_t previewHeight_ = 0;
    Rect picture_;
    bool hasFrame_ = false;
    PreviewFrame frame_;
    bool animating_ = false;
    bool outlinePhase_ = false;

    // The drag under way: the handle, the frame and the point at the press.
    FrameHandle grab_ = FrameHandle::None;
    PreviewFrame atPress_;
    Point pressPoint_;
};

}  // namespace tqx::workflow
