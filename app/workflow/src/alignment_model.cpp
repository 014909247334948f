/*
 * Lets the operator place a scanned target's three registration marks in a view that may be
 * smaller than the scan. The view shows one corner of the image at a time, chosen by the current
 * mark (upper left, upper right, bottom right), and every conversion between view points and image
 * pixels goes through that corner's origin. Marks come from clicks or from a proposal. Each change
 * of the marks or of the patch display recomputes the patch centres in image pixels, which
 * OverlayCentres maps into the view for the corner shown. ShowScan must come first; it and Discard
 * reset all marks.
 */
#include "workflow/alignment_model.h"

#include <algorithm>

#include "engine/sampling/patch_grid.h"

namespace tqx::workflow {
namespace {

// The columns a Kodak target lacks in its first eight rows.
constexpr int kKodakShortRows = 8;

bool DrawnOnKodak(int row, int column) { return row > kKodakShortRows || column <= engine::kShortRowColumns; }

// Any mark number other than the two upper ones selects the bottom-right mark.
base::PixelPoint& MarkOf(engine::RegistrationMarks& marks, int mark) {
    return mark == kUpperLeftMark ? marks.UL : mark == kUpperRightMark ? marks.UR : marks.BR;
}

}  // namespace

void AlignmentModel::ShowScan(int32_t width, int32_t height, const base::ViewRect& view, bool kodakTarget) {
    // A negative size is taken as an empty image.
    imageWidth_ = std::max(width, 0);
    imageHeight_ = std::max(height, 0);
    view_ = view;
    kodakTarget_ = kodakTarget;
    ResetMarks();
}

void AlignmentModel::Discard() {
    imageWidth_ = imageHeight_ = 0;
    ResetMarks();
}

void AlignmentModel::ResetMarks() {
    currentMark_ = kUpperLeftMark;
    marksPlaced_ = 0;
    marks_ = engine::RegistrationMarks{};
    clicks_ = {};
    showPatches_ = false;
    centres_.clear();
    markerSize_ = 0;
}

base::ViewRect AlignmentModel::Picture() const {
    // The shown part is the image cut to the view's size. It is pinned to the view's left for the
    // upper-left mark and to its right otherwise, and to its top except for the bottom-right mark:
    // a 200 x 100 image in a 400 x 300 view at the bottom-right mark shows at {200, 200, 400,
    // 300}.
    const int32_t vw = std::clamp(imageWidth_, 0, std::max(view_.Width(), 0));
    const int32_t vh = std::clamp(imageHeight_, 0, std::max(view_.Height(), 0));
    const int32_t left = currentMark_ == kUpperLeftMark ? view_.left : view_.right - vw;
    const int32_t top = currentMark_ == kBottomRightMark ? view_.bottom - vh : view_.top;
    return base::ViewRect{left, top, left + vw, top + vh};
}

base::PixelPoint AlignmentModel::ShownOrigin() const {
    const base::ViewRect picture = Picture();
    // The image pixel drawn at the picture's top-left: a 1000-pixel-wide image in a 400-pixel view
    // at the upper-right mark starts at column 600.
    return base::PixelPoint{currentMark_ == kUpperLeftMark ? 0 : imageWidth_ - picture.Width(),
                            currentMark_ == kBottomRightMark ? imageHeight_ - picture.Height() : 0};
}

base::ViewPoint AlignmentModel::ImageToView(base::PixelPoint image) const {
    const base::PixelPoint origin = ShownOrigin();
    const base::ViewRect picture = Picture();
    return base::ViewPoint{image.x - origin.x + picture.left, image.y - origin.y + picture.top};
}

base::PixelPoint AlignmentModel::ViewToImage(base::ViewPoint view) const {
    const base::PixelPoint origin = ShownOrigin();
    const base::ViewRect picture = Picture();
    return base::PixelPoint{view.x - picture.left + origin.x, view.y - picture.top + origin.y};
}

CornerDraw AlignmentModel::Draw() const {
    const base::PixelPoint origin = ShownOrigin();
    const base::ViewRect picture = Picture();
    CornerDraw draw;
    // Three bytes a pixel; the copy starts at the shown origin's byte and takes the picture's
    // size.
    draw.rowBytes = size_t(imageWidth_) * 3;
    draw.firstByte = size_t(origin.y) * draw.rowBytes + size_t(origin.x) * 3;
    draw.width = picture.Width();
    draw.height = picture.Height();
    draw.destination = picture.TopLeft();
    return draw;
}

std::optional<int> AlignmentModel::PlaceMark(base::ViewPoint click) {
    if (!HasScan() || !Picture().Contains(click)) return std::nullopt;
    const int placed = currentMark_;
    // Re-placing an earlier mark leaves marksPlaced_ at its highest, and the bottom-right mark
    // stays current after it is placed.
    MarkOf(marks_, placed) = ViewToImage(click);
    clicks_[static_cast<size_t>(placed - 1)] = click;
    marksPlaced_ = std::max(marksPlaced_, placed);
    if (placed < kBottomRightMark) ++currentMark_;
    RecomputeOverlay();
    return placed;
}

bool AlignmentModel::ProposeMarks(const engine::RegistrationMarks& marks) {
    // A proposal only fills an untouched set: any clicked mark refuses it.
    if (!HasScan() || marksPlaced_ > 0) return false;
    marks_ = marks;
    // Each bracket where a click on its own corner would have put it.
    for (int mark = kUpperLeftMark; mark <= kBottomRightMark; ++mark) {
        // ImageToView depends on the corner the current mark shows, so each bracket's view point
        // is taken with its own mark current.
        currentMark_ = mark;
        clicks_[static_cast<size_t>(mark - 1)] = ImageToView(MarkOf(marks_, mark));
    }
    currentMark_ = kUpperLeftMark;
    marksPlaced_ = kBottomRightMark;
    RecomputeOverlay();
    return true;
}

bool AlignmentModel::NextMark() {
    // The operator cannot step past the first mark not yet placed, nor beyond the bottom-right
    // one.
    if (currentMark_ >= kBottomRightMark || currentMark_ > marksPlaced_) return false;
    ++currentMark_;
    return true;
}

bool AlignmentModel::PreviousMark() {
    if (currentMark_ <= kUpperLeftMark) return false;
    --currentMark_;
    return true;
}

std::optional<MarkBracket> AlignmentModel::Bracket() const {
    const auto& click = clicks_[static_cast<size_t>(currentMark_ - 1)];
    if (!HasScan() || !click) return std::nullopt;
    // The bracket's corner sits at the click for the upper-left mark and one pixel right of it for
    // the others; its arms, kArm long, point left and up, up and right, or right and down.
    const int32_t x = click->x, y = click->y, a = MarkBracket::kArm;
    MarkBracket b;
    switch (currentMark_) {
    case kUpperLeftMark:
        b.points = {base::ViewPoint{x - a, y}, base::ViewPoint{x, y}, base::ViewPoint{x, y - a}};
        break;
    case kUpperRightMark:
        b.points = {base::ViewPoint{x + 1, y - a}, base::ViewPoint{x + 1, y}, base::ViewPoint{x + a, y}};
        break;
    default:
        b.points = {base::ViewPoint{x + a + 1, y}, base::ViewPoint{x + 1, y}, base::ViewPoint{x + 1, y + a}};
        break;
    }
    return b;
}

CursorKind AlignmentModel::Cursor(base::ViewPoint p) const {
    if (!HasScan() || !Picture().Contains(p)) return CursorKind::Arrow;
    return currentMark_ == kUpperLeftMark    ? CursorKind::MarkUpperLeft
           : currentMark_ == kUpperRightMark ? CursorKind::MarkUpperRight
                                             : CursorKind::MarkBottomRight;
}

void AlignmentModel::SetShowPatches(bool on) {
    showPatches_ = on && HasScan();
    RecomputeOverlay();
}

void AlignmentModel::RecomputeOverlay() {
    centres_.clear();
    markerSize_ = 0;
    // No overlay while patches are hidden or while the marks are not in order.
    if (!showPatches_ || !engine::MarksOrdered(marks_)) return;
    engine::TargetImage geometry;
    // TargetImage holds 16-bit sizes, so larger images are capped at UINT16_MAX.
    geometry.width = static_cast<uint16_t>(std::min<int32_t>(imageWidth_, UINT16_MAX));
    geometry.height = static_cast<uint16_t>(std::min<int32_t>(imageHeight_, UINT16_MAX));
    geometry.marks = marks_;
    engine::PatchOverlay overlay;
    // A grid that leaves the image is still drawn where it lies in it, so
    // the operator sees which mark is off.
    engine::ComputePatchCentres(geometry, overlay);
    markerSize_ = overlay.markerSize;
    for (int row = 1; row <= engine::kGridRows; ++row) {
        for (int column = 1; column <= engine::kGridColumns; ++column) {
            // On a Kodak target the first kKodakShortRows rows leave out the columns past
            // engine::kShortRowColumns; the neutral patches follow the grid's centres.
            if (!kodakTarget_ || DrawnOnKodak(row, column))
                centres_.push_back(overlay.grid[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)]);
        }
    }
    centres_.insert(centres_.end(), overlay.neutrals.begin(), overlay.neutrals.end());
}

std::vector<base::ViewPoint> AlignmentModel::OverlayCentres() const {
    std::vector<base::ViewPoint> inView;
    const base::ViewRect picture = Picture();
    for (base::PixelPoint centre : centres_) {
        // Centres are kept in image pixels and mapped on each call, since the corner shown changes
        // with the current mark; those outside the shown part are dropped.
        const base::ViewPoint v = ImageToView(centre);
        if (picture.Contains(v)) inView.push_back(v);
    }
    return inView;
}

}  // namespace tqx::workflow
