#include "frame/edge_search.h"

#include <algorithm>
#include <limits>

namespace tqx::analysis {
namespace {

// The extreme edge pixels of one block, in block coordinates.
struct EdgeExtent {
    bool any = false;
    int32_t left = 0, right = 0, top = 0, bottom = 0;
};

EdgeExtent ExtentOf(const BlockNode& node, const EdgeWorkspace& work) {
    EdgeExtent e;
    for (int32_t r = 0; r < node.block.height; ++r) {
        for (int32_t c = 0; c < node.block.width; ++c) {
            if (!IsEdgePixel(work, r, c)) continue;
            if (!e.any) e = {true, c, c, r, r};
            e.left = std::min(e.left, c);
            e.right = std::max(e.right, c);
            e.top = std::min(e.top, r);
            e.bottom = std::max(e.bottom, r);
        }
    }
    return e;
}

// The ends of the outermost edge pixels that one side search finds. Along a
// column (left, right) `u`/`m` is the upper and `g`/`jy` the lower end; along
// a row (top, bottom) `u` is the smallest and `g` the largest x, `jy` their y.
// "Nothing yet" is a flag and the largest coordinate rather than a fixed
// 999, which is a real coordinate on wide or tall previews.
struct SideEnds {
    bool found = false;
    int32_t side = 0;  // the frame's coordinate on this side
    int32_t u = std::numeric_limits<int32_t>::max();
    int32_t m = std::numeric_limits<int32_t>::max();
    int32_t g = -1, jy = -1;
};

// Visits the edge pixels of a block line by line from one side, ending after
// the first line that holds one. Lines are columns (vertical) or rows.
template <typename Visit>
void ScanFromSide(const BlockNode& node, const EdgeWorkspace& work, bool vertical,
                  bool fromFar, Visit visit) {
    const int32_t lines = vertical ? node.block.width : node.block.height;
    const int32_t length = vertical ? node.block.height : node.block.width;
    for (int32_t i = 0; i < lines; ++i) {
        const int32_t line = fromFar ? lines - 1 - i : i;
        bool any = false;
        for (int32_t j = 0; j < length; ++j) {
            const int32_t r = vertical ? j : line;
            const int32_t c = vertical ? line : j;
            if (!IsEdgePixel(work, r, c)) continue;
            any = true;
            visit(node.x + c, node.y + r);
        }
        if (any) return;
    }
}

// `outward` is -1 when the side lies towards smaller coordinates (left,
// top) and +1 otherwise; `vertical` when the side is a column (left, right).
SideEnds SearchSide(const ImageBlock& image, const BlockList& list, EdgeWorkspace& work,
                    bool vertical, int outward) {
    const BlockNode& first = list.front();
    SideEnds ends;
    if (vertical) {
        ends.side = outward < 0 ? first.x + first.block.width : first.x;
    } else {
        ends.side = outward < 0 ? first.y + first.block.height : first.y;
    }
    for (const BlockNode& node : list) {
        for (int ch = 0; ch < ChannelCount(image); ++ch) {
            if (!BlockGradient(image, node, ch, work)) continue;
            bool upperTaken = false;
            ScanFromSide(node, work, vertical, outward > 0, [&](int32_t X, int32_t Y) {
                const int32_t across = vertical ? X : Y;  // distance measure of this side
                const int32_t along = vertical ? Y : X;
                if ((across - ends.side) * outward < 0) return;
                const bool beyond = across != ends.side;
                if (vertical) {
                    if (!upperTaken && (beyond || along < ends.m)) {
                        ends.u = X, ends.m = Y, upperTaken = true;
                    }
                } else if (beyond || along < ends.u) {
                    ends.u = X;
                }
                if (beyond || along > (vertical ? ends.jy : ends.g)) {
                    ends.g = X, ends.jy = Y;
                }
                ends.found = true;
                ends.side = across;
            });
        }
    }
    return ends;
}

// Where a column side places its point: at the upper end, unless that lies
// well below the top of the chart, when the lower end (or the middle) is
// taken. A row side places its point the same way along x.
int32_t PlaceAlong(int32_t near, int32_t far, int32_t nearStart, int32_t nearSize,
                   int32_t farStart, int32_t farSize) {
    if (near < nearStart + 3 * nearSize) return near;
    if (far > farStart - 2 * farSize) return far;
    return (near + far) / 2;
}

FramePoint PlaceColumnPoint(const SideEnds& e, const BlockList& top, const BlockList& bottom,
                            const BlockNode& first) {
    if (!e.found) return {first.x, first.y};
    const BlockNode& t = top.front();
    const BlockNode& b = bottom.front();
    return {e.g, PlaceAlong(e.m, e.jy, t.y, t.block.height, b.y, b.block.height)};
}

FramePoint PlaceRowPoint(const SideEnds& e, const BlockList& left, const BlockList& right,
                         const BlockNode& first) {
    if (!e.found) return {first.x, first.y};
    const BlockNode& l = left.front();
    const BlockNode& r = right.front();
    return {PlaceAlong(e.u, e.g, l.x, l.block.width, r.x, r.block.width), e.jy};
}

}  // namespace

void SortBlockList(BlockList& list, SortKey key) {
    std::stable_sort(list.begin(), list.end(), [key](const BlockNode& a, const BlockNode& b) {
        if (key == SortKey::kYThenX) return a.y != b.y ? a.y < b.y : a.x < b.x;
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    });
}

void SearchCorners(const ImageBlock& image, const CornerBlocks& corners, EdgeWorkspace& work,
                   TargetFrame& frame, FramePoints& points) {
    const BlockNode& tl = corners[0];
    const BlockNode& tr = corners[1];
    const BlockNode& bl = corners[2];
    const BlockNode& br = corners[3];
    FramePoint& p0 = points[0];
    FramePoint& p1 = points[1];
    FramePoint& p2 = points[2];
    FramePoint& p3 = points[3];
    p0 = {tl.x + tl.block.width, tl.y + tl.block.height};
    p1 = {tr.x, tr.y + tr.block.height};
    p2 = {br.x, br.y};
    p3 = {bl.x + bl.block.width, bl.y};
    for (int ch = 0; ch < ChannelCount(image); ++ch) {
        EdgeExtent e;
        if (BlockGradient(image, tl, ch, work) && (e = ExtentOf(tl, work)).any) {
            p0 = {std::min(p0.x, tl.x + e.left), std::min(p0.y, tl.y + e.top)};
        }
        if (BlockGradient(image, tr, ch, work) && (e = ExtentOf(tr, work)).any) {
            p1 = {std::max(p1.x, tr.x + e.right), std::min(p1.y, tr.y + e.top)};
        }
        if (BlockGradient(image, br, ch, work) && (e = ExtentOf(br, work)).any) {
            p2 = {std::max(p2.x, br.x + e.right), std::max(p2.y, br.y + e.bottom)};
        }
        if (BlockGradient(image, bl, ch, work) && (e = ExtentOf(bl, work)).any) {
            p3 = {std::min(p3.x, bl.x + e.left), std::max(p3.y, bl.y + e.bottom)};
        }
    }
    frame.left = std::min(p0.x, p3.x);
    frame.right = std::max(p1.x, p2.x);
    frame.top = std::min(p0.y, p1.y);
    frame.bottom = std::max(p2.y, p3.y);
}

void SearchSides(const ImageBlock& image, BorderLists& lists, EdgeWorkspace& work,
                 TargetFrame& frame, FramePoints& points) {
    SortBlockList(lists.left, SortKey::kYThenX);
    SortBlockList(lists.right, SortKey::kYThenX);
    // The left and right points are judged against the first top and bottom
    // blocks as refinement left them, so those lists are sorted only after.
    const SideEnds left = SearchSide(image, lists.left, work, true, -1);
    const SideEnds right = SearchSide(image, lists.right, work, true, +1);
    points[0] = PlaceColumnPoint(left, lists.top, lists.bottom, lists.left.front());
    points[2] = PlaceColumnPoint(right, lists.top, lists.bottom, lists.right.front());
    SortBlockList(lists.top, SortKey::kXThenY);
    const SideEnds top = SearchSide(image, lists.top, work, false, -1);
    points[1] = PlaceRowPoint(top, lists.left, lists.right, lists.top.front());
    SortBlockList(lists.bottom, SortKey::kXThenY);
    const SideEnds bottom = SearchSide(image, lists.bottom, work, false, +1);
    points[3] = PlaceRowPoint(bottom, lists.left, lists.right, lists.bottom.front());
    frame = {top.side, left.side, bottom.side, right.side};
}

}  // namespace tqx::analysis
