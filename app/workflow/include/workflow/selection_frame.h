// The selection frame the operator drags over the preview to choose the
// scan area: hit tests of its corners, edges and inside with a 3-pixel
// tolerance, the cursor over each, the drag that keeps the frame inside the
// picture and ordered, the frame proposed after a preview, and the marching
// outline's animation.
//
// The preview picture is drawn at the view's origin, so preview pixels and
// view pixels are the same. The mouse position is where an edge goes: a
// frame dragged from x to x' covers the columns from x up to x' - 1, a click
// without a drag leaves an empty frame (which the scan refuses), and an edge
// may reach the picture's right or bottom edge.
#pragma once

#include <cstdint>

#include "workflow/cursor_kind.h"
#include "base/geometry.h"

namespace tqx::workflow {

enum class FrameHandle { None, TopLeft, TopRight, BottomLeft, BottomRight, Left, Right, Top, Bottom, Inside };

class SelectionFrame {
public:
    static constexpr int32_t kGrabTolerance = 3;
    static constexpr int kAnimationTimerId = 99;
    static constexpr int kAnimationMs = 300;

    // A new preview of width x height shown in the view: no frame yet.
    void ShowPreview(int32_t width, int32_t height, const base::ViewRect& view);
    // No preview (a failed one) and no frame.
    void ClearPreview();
    // No frame over the preview (before a preview, and back at step 1).
    void ClearFrame();

    // The frame proposed after a preview (ProposeFrame: the detected frame,
    // or the centred half when detection failed or found the whole preview),
    // kept inside the picture. The outline then marches.
    void ApplyProposal(const base::ViewRect& proposed);

    const base::ViewRect& Picture() const { return picture_; }
    bool HasFrame() const { return hasFrame_; }
    const base::ViewRect& Frame() const { return frame_; }

    FrameHandle HitTest(base::ViewPoint p) const;
    CursorKind Cursor(base::ViewPoint p) const;

    // The left button: a press inside the picture grabs a handle or starts
    // a new frame (false, and nothing happens, outside it); the frame then
    // follows the mouse until the button is up.
    bool Press(base::ViewPoint p);
    void Drag(base::ViewPoint p);
    void Release(base::ViewPoint p);
    bool Dragging() const { return grab_ != FrameHandle::None; }

    // The marching outline: runs after a drag or a proposal until the next
    // scan or preview. Tick toggles the pattern; false when nothing marches.
    bool Animating() const { return animating_; }
    void Freeze() { animating_ = false; }
    void Resume() { animating_ = hasFrame_; }
    bool Tick();
    bool OutlinePhase() const { return outlinePhase_; }

private:
    base::ViewPoint ClampToPicture(base::ViewPoint p) const;
    base::ViewRect ClampToPicture(const base::ViewRect& f) const;
    void Resize(base::ViewPoint p);
    void Move(base::ViewPoint p);

    base::ViewRect picture_;
    bool hasFrame_ = false;
    base::ViewRect frame_;
    bool animating_ = false;
    bool outlinePhase_ = false;

    // The drag under way: the handle, the frame and the point at the press.
    FrameHandle grab_ = FrameHandle::None;
    base::ViewRect atPress_;
    base::ViewPoint pressPoint_;
};

}  // namespace tqx::workflow
