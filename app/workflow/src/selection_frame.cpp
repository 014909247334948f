/*
 * Keeps a selection frame over a preview picture placed at the view's top-left: the picture
 * rectangle, the frame inside it, the handle a drag holds and a toggling outline phase. Press
 * picks a handle by hit-testing or starts a new frame. Drag then resizes the frame, or moves it
 * whole, always from the frame as it was at the press. Release ends the drag and restarts the
 * outline animation that Tick steps. ShowPreview and ClearPreview drop the frame, and
 * ApplyProposal places one clamped to the picture.
 */
#include "workflow/selection_frame.h"

#include <algorithm>
#include <cstdlib>

namespace tqx::workflow {
namespace {

// The difference is taken in 64 bits so that two extreme coordinates cannot overflow; a point
// within kGrabTolerance on either side of a line counts as on it.
bool Near(int32_t a, int32_t b) { return std::abs(int64_t{a} - b) <= SelectionFrame::kGrabTolerance; }

// Strict at both ends, so the side and inside tests leave out the exact corner coordinates.
bool Between(int32_t v, int32_t low, int32_t high) { return v > low && v < high; }

// These four say which sides a handle drags: a corner drags two, an edge one, Inside and None
// none.
bool MovesLeft(FrameHandle h) {
    return h == FrameHandle::TopLeft || h == FrameHandle::BottomLeft || h == FrameHandle::Left;
}
bool MovesRight(FrameHandle h) {
    return h == FrameHandle::TopRight || h == FrameHandle::BottomRight || h == FrameHandle::Right;
}
bool MovesTop(FrameHandle h) {
    return h == FrameHandle::TopLeft || h == FrameHandle::TopRight || h == FrameHandle::Top;
}
bool MovesBottom(FrameHandle h) {
    return h == FrameHandle::BottomLeft || h == FrameHandle::BottomRight || h == FrameHandle::Bottom;
}

// The edge that follows the mouse against the one that stays, in order.
void Span(bool movesLow, bool movesHigh, int32_t mouse, int32_t low, int32_t high, int32_t& outLow,
          int32_t& outHigh) {
    if (movesLow) low = mouse;
    if (movesHigh) high = mouse;
    // Sorting lets an edge dragged past the opposite one swap roles: with low 10 and high 30,
    // dragging the low edge to 40 gives 30..40.
    outLow = std::min(low, high);
    outHigh = std::max(low, high);
}

}  // namespace

// Example: view {10, 20, 410, 320} with a 600 by 100 preview gives picture {10, 20, 410, 120}. The
// old frame belonged to the previous picture, so it is dropped.
void SelectionFrame::ShowPreview(int32_t width, int32_t height, const base::ViewRect& view) {
    picture_ = base::ViewRect{view.left, view.top, view.left + std::clamp(width, 0, view.Width()),
                              view.top + std::clamp(height, 0, view.Height())};
    ClearFrame();
}

void SelectionFrame::ClearPreview() {
    picture_ = base::ViewRect{};
    ClearFrame();
}

void SelectionFrame::ClearFrame() {
    hasFrame_ = false;
    frame_ = base::ViewRect{};
    animating_ = false;
    grab_ = FrameHandle::None;
}

void SelectionFrame::ApplyProposal(const base::ViewRect& proposed) {
    // With no picture the proposal is ignored and the current state stays as it is.
    if (picture_.IsEmpty()) return;
    frame_ = ClampToPicture(proposed);
    hasFrame_ = true;
    animating_ = true;
}

FrameHandle SelectionFrame::HitTest(base::ViewPoint p) const {
    if (!hasFrame_) return FrameHandle::None;
    const base::ViewRect& f = frame_;
    // Corners are tested before sides, so when tolerance zones overlap on a small frame the
    // earliest corner wins; at the point of a zero-size frame this is TopLeft.
    if (Near(p.x, f.left) && Near(p.y, f.top)) return FrameHandle::TopLeft;
    if (Near(p.x, f.right) && Near(p.y, f.top)) return FrameHandle::TopRight;
    if (Near(p.x, f.left) && Near(p.y, f.bottom)) return FrameHandle::BottomLeft;
    if (Near(p.x, f.right) && Near(p.y, f.bottom)) return FrameHandle::BottomRight;
    if (Near(p.x, f.left) && Between(p.y, f.top, f.bottom)) return FrameHandle::Left;
    if (Near(p.x, f.right) && Between(p.y, f.top, f.bottom)) return FrameHandle::Right;
    if (Near(p.y, f.top) && Between(p.x, f.left, f.right)) return FrameHandle::Top;
    if (Near(p.y, f.bottom) && Between(p.x, f.left, f.right)) return FrameHandle::Bottom;
    if (Between(p.x, f.left, f.right) && Between(p.y, f.top, f.bottom)) return FrameHandle::Inside;
    return FrameHandle::None;
}

CursorKind SelectionFrame::Cursor(base::ViewPoint p) const {
    // Off the frame but inside the picture, Draw shows because a press there starts a new frame.
    if (!picture_.Contains(p)) return CursorKind::Arrow;
    switch (HitTest(p)) {
    case FrameHandle::TopLeft:
    case FrameHandle::BottomRight:
        return CursorKind::SizeNwse;
    case FrameHandle::TopRight:
    case FrameHandle::BottomLeft:
        return CursorKind::SizeNesw;
    case FrameHandle::Left:
    case FrameHandle::Right:
        return CursorKind::SizeWe;
    case FrameHandle::Top:
    case FrameHandle::Bottom:
        return CursorKind::SizeNs;
    case FrameHandle::Inside:
        return CursorKind::Move;
    case FrameHandle::None:
        break;
    }
    return CursorKind::Draw;
}

bool SelectionFrame::Press(base::ViewPoint p) {
    // A press outside the picture is refused and leaves grab_ and the frame unchanged.
    if (!picture_.Contains(p)) return false;
    grab_ = HitTest(p);
    if (grab_ == FrameHandle::None) {
        // A new frame grows from the press point by its bottom-right corner.
        frame_ = base::ViewRect{p.x, p.y, p.x, p.y};
        hasFrame_ = true;
        grab_ = FrameHandle::BottomRight;
    }
    // Every later Drag works from this frame and point, so the result depends only on the current
    // mouse position, not on the path taken.
    atPress_ = frame_;
    pressPoint_ = p;
    animating_ = false;
    return true;
}

void SelectionFrame::Drag(base::ViewPoint p) {
    if (!Dragging()) return;
    if (grab_ == FrameHandle::Inside) {
        // Move gets the raw point because it limits the offset itself; a resized edge is clamped
        // so that it stays within the picture.
        Move(p);
    } else {
        Resize(ClampToPicture(p));
    }
}

void SelectionFrame::Release(base::ViewPoint p) {
    if (!Dragging()) return;
    // The release point counts as a last drag, so the frame ends where the mouse was let go.
    Drag(p);
    grab_ = FrameHandle::None;
    animating_ = true;
}

bool SelectionFrame::Tick() {
    if (!animating_) return false;
    // Returns true only while animating, after flipping the phase.
    outlinePhase_ = !outlinePhase_;
    return true;
}

void SelectionFrame::Resize(base::ViewPoint p) {
    // Each axis is computed separately from atPress_, so an edge handle keeps the other axis at
    // its press-time span.
    Span(MovesLeft(grab_), MovesRight(grab_), p.x, atPress_.left, atPress_.right, frame_.left, frame_.right);
    Span(MovesTop(grab_), MovesBottom(grab_), p.y, atPress_.top, atPress_.bottom, frame_.top, frame_.bottom);
}

// The whole frame follows the mouse but stops at the picture's edges with
// its size unchanged.
void SelectionFrame::Move(base::ViewPoint p) {
    // Example: picture 0..100, frame 10..30, pressed at x 20, mouse at 95. The raw dx of 75 is
    // limited to 100 - 30 = 70, giving 80..100.
    const int64_t minDx = int64_t{picture_.left} - atPress_.left;
    const int64_t maxDx = int64_t{picture_.right} - atPress_.right;
    const int64_t minDy = int64_t{picture_.top} - atPress_.top;
    const int64_t maxDy = int64_t{picture_.bottom} - atPress_.bottom;
    // std::clamp needs low <= high. For a frame wider than the picture, max makes both bounds
    // minDx, so the frame sits at the picture's left edge.
    const auto dx = static_cast<int32_t>(std::clamp(int64_t{p.x} - pressPoint_.x, minDx, std::max(minDx, maxDx)));
    const auto dy = static_cast<int32_t>(std::clamp(int64_t{p.y} - pressPoint_.y, minDy, std::max(minDy, maxDy)));
    frame_ = base::ViewRect{atPress_.left + dx, atPress_.top + dy, atPress_.right + dx, atPress_.bottom + dy};
}

// An edge may lie on the picture's right or bottom edge.
base::ViewPoint SelectionFrame::ClampToPicture(base::ViewPoint p) const {
    // The max keeps the clamp bounds ordered even if right lies left of left.
    return base::ViewPoint{std::clamp(p.x, picture_.left, std::max(picture_.left, picture_.right)),
                           std::clamp(p.y, picture_.top, std::max(picture_.top, picture_.bottom))};
}

base::ViewRect SelectionFrame::ClampToPicture(const base::ViewRect& f) const {
    // The corners are sorted first, so a proposal with swapped edges still gives an ordered
    // rectangle inside the picture.
    base::ViewPoint a = ClampToPicture(base::ViewPoint{std::min(f.left, f.right), std::min(f.top, f.bottom)});
    base::ViewPoint b = ClampToPicture(base::ViewPoint{std::max(f.left, f.right), std::max(f.top, f.bottom)});
    return base::ViewRect{a.x, a.y, b.x, b.y};
}

}  // namespace tqx::workflow
