#include "analysis/frame/detection.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "frame/edge_search.h"
#include "frame/geometry.h"
#include "frame/grid.h"
#include "frame/refinement.h"
#include "frame/texture.h"

namespace tqx::analysis {
namespace {

// The image with its stride in pixels, or false when its fields cannot
// describe a readable buffer.
bool InPixelStride(const ImageBlock& image, ImageBlock& inPixels) {
    const int channels = ChannelCount(image);
    if (!image.pixels || image.width <= 0 || image.height <= 0 || image.stride <= 0) return false;
    if (image.stride % channels != 0 || image.stride / channels < image.width) return false;
    inPixels = image;
    inPixels.stride = image.stride / channels;
    return true;
}

void RefineSides(BorderLists& lists) {
    RefineEdgeList(lists.left, 5);
    RefineEdgeList(lists.right, 6);
    RefineEdgeList(lists.top, 7);
    RefineEdgeList(lists.bottom, 8);
}

int32_t ClampCoordinate(int32_t v, int32_t size) { return std::clamp(v, 0, size - 1); }

// Sides and points that come from a block's far edge when no edge pixel was
// found can sit one past the image; the caller gets them inside it.
void KeepInside(TargetFrame& frame, FramePoints& points, int32_t width, int32_t height) {
    frame.left = ClampCoordinate(frame.left, width);
    frame.right = ClampCoordinate(frame.right, width);
    frame.top = ClampCoordinate(frame.top, height);
    frame.bottom = ClampCoordinate(frame.bottom, height);
    for (FramePoint& p : points) {
        p.x = ClampCoordinate(p.x, width);
        p.y = ClampCoordinate(p.y, height);
    }
}

// The corner cells only show that the chart's corners fell into matching
// quadrants at the first halving; a chart turned by a degree or more can do
// that too, and its corner blocks then miss the chart's extreme points. The
// corner search is trusted only when the corners it found line up as an
// upright rectangle, within 1% of the chart's size.
bool CornersLineUp(const FramePoints& p) {
    auto close = [](int32_t a, int32_t b, int32_t span) {
        return std::abs(a - b) <= std::max<int32_t>(2, std::abs(span) / 100);
    };
    const int32_t width = p[1].x - p[0].x, height = p[3].y - p[0].y;
    return close(p[0].y, p[1].y, width) && close(p[3].y, p[2].y, width) &&
           close(p[0].x, p[3].x, height) && close(p[1].x, p[2].x, height);
}

int16_t Detect(const ImageBlock& image, TargetFrame& frame, FramePoints& points) {
    CellGrid grid(image);
    BorderLists lists;
    if (!CollectBorderCells(grid, lists)) return 1;
    CornerBlocks corners;
    if (lists.cornerMode) lists.cornerMode = RefineCorners(grid, lists, corners);
    if (!lists.cornerMode) RefineSides(lists);
    EdgeWorkspace work;
    if (lists.cornerMode) {
        SearchCorners(image, corners, work, frame, points);
        if (!CornersLineUp(points)) {
            lists.cornerMode = false;
            RefineSides(lists);
        }
    }
    if (!lists.cornerMode) {
        if (lists.left.empty() || lists.right.empty() || lists.top.empty() || lists.bottom.empty()) {
            frame = {};
            points = {};
            return 1;
        }
        SearchSides(image, lists, work, frame, points);
    }
    KeepInside(frame, points, image.width, image.height);
    SquareFramePoints(points, image.width, image.height);
    return 1;
}

}  // namespace

int16_t FindTargetFrame(const ImageBlock& image, TargetFrame& frame, FramePoint& p0,
                        FramePoint& p1, FramePoint& p2, FramePoint& p3) {
    if (image.bitsPerPixel != 8 && image.bitsPerPixel != 24) return 0;
    frame = {};
    p0 = p1 = p2 = p3 = {};
    ImageBlock inPixels;
    if (!InPixelStride(image, inPixels)) return 0;
    FramePoints points{};
    int16_t result = 0;
    try {
        result = Detect(inPixels, frame, points);
    } catch (const std::bad_alloc&) {
        frame = {};
        return 0;
    }
    p0 = points[0];
    p1 = points[1];
    p2 = points[2];
    p3 = points[3];
    return result;
}

}  // namespace tqx::analysis
