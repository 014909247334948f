/*
 * Works out a rotation's tile sizes and its tiles. SetUpTiles sends arbitrary angles and right
 * angles down separate paths. Each path takes a usable wanted tile, or else whole strips of the
 * followed image that fit the byte budget; the arbitrary path then widens the source tile to cover
 * what a rotated destination tile reads. TileWalk cuts the followed image in raster order, and
 * DestinationOf and SourceOf map a tile between the images.
 */
#include "rotation/tiles.h"

#include <algorithm>
#include <cstdlib>

#include "rotation/format.h"

namespace tqx::analysis {
namespace {

int64_t WidthOf(const RotateRect& r) { return int64_t{r.right} - r.left; }
int64_t HeightOf(const RotateRect& r) { return int64_t{r.bottom} - r.top; }
bool Usable(const RotateRect& r) { return WidthOf(r) >= 1 && HeightOf(r) >= 1; }
// An all-zero rectangle counts as not given. A given but empty one makes the request fail with
// kRotateNoTileSize.
bool Given(const RotateRect& r) { return r.left != 0 || r.top != 0 || r.right != 0 || r.bottom != 0; }

int64_t RoundUpTo8(int64_t n) { return (n + 7) / 8 * 8; }

// Saturates instead of wrapping when a 64-bit size leaves the 32-bit range.
int32_t Narrow(int64_t n) { return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX)); }

// The wanted size of the source tile (destination tile for the arbitrary
// path, which follows the destination); false when none was usable.
bool WantedSize(const TileRequest& r, int64_t& width, int64_t& height) {
    const bool quarter = r.turn == RotateTurn::kClockwise || r.turn == RotateTurn::kCounterClockwise;
    const RotateRect& first = r.turn == RotateTurn::kArbitrary ? r.destTile : r.sourceTile;
    const RotateRect& second = r.turn == RotateTurn::kArbitrary ? r.sourceTile : r.destTile;
    if (Usable(first)) {
        width = WidthOf(first);
        height = HeightOf(first);
        return true;
    }
    if (Usable(second)) {
        // A quarter turn turns the other image's tile back. For example, a 100 x 40 destination
        // tile wants a 40 x 100 source tile.
        width = quarter ? HeightOf(second) : WidthOf(second);
        height = quarter ? WidthOf(second) : HeightOf(second);
        return true;
    }
    return false;
}

// Strips of whole rows (or whole columns) of the followed image.
int SizeFromBudget(int64_t along, int64_t across, int64_t bitsPerPixel, int32_t budget, int64_t& stripLength) {
    if (along < 1 || across < 1) return kRotateEmptyImage;
    if (budget <= 0) return kRotateNoTileSize;
    // Takes as many rows as fit the budget, at most all of them. For example, a 1000-pixel row of
    // 24 bits is 3000 bytes, so a budget of 1,000,000 gives 333 rows. A row longer than the budget
    // gives 0, which SetUpTiles reports as kRotateTileTooSmall.
    stripLength = std::min<int64_t>(budget / RowBytesOf(along, bitsPerPixel), across);
    return kRotateOk;
}

int SetUpRightAngle(const TileRequest& r, TileSizes& sizes) {
    int64_t w = 0;
    int64_t h = 0;
    if (WantedSize(r, w, h)) {
        w = std::min<int64_t>(w, r.srcWidth);
        h = std::min<int64_t>(h, r.srcHeight);
    } else if (Given(r.sourceTile) || Given(r.destTile)) {
        return kRotateNoTileSize;
    } else if (r.followSource) {
        w = r.srcWidth;
        if (int s = SizeFromBudget(r.srcWidth, r.srcHeight, r.storedBitsPerPixel, r.budget, h)) return s;
    } else {
        h = r.srcHeight;
        if (int s = SizeFromBudget(r.srcHeight, r.srcWidth, r.storedBitsPerPixel, r.budget, w)) return s;
    }
    // 1-bit strips start and end on whole bytes of the rows they cut.
    if (r.bitsPerPlane == 1 && r.followSource) {
        // For example, 13 rows become 16. The width is reset to the whole row even when a wanted
        // tile was narrower.
        h = RoundUpTo8(h);
        w = r.srcWidth;
    } else if (r.bitsPerPlane == 1) {
        w = RoundUpTo8(w);
        h = r.srcHeight;
    }
    const bool quarter = r.turn != RotateTurn::kHalf;
    // Destination sizes swap for a quarter turn and stay the same for a half turn.
    sizes = {Narrow(w), Narrow(h), Narrow(quarter ? h : w), Narrow(quarter ? w : h)};
    return kRotateOk;
}

int SetUpArbitrary(const TileRequest& r, TileSizes& sizes) {
    if (r.dstWidth < 1 || r.dstHeight < 1 || r.srcWidth < 1 || r.srcHeight < 1) return kRotateEmptyImage;
    int64_t w = 0;
    int64_t h = 0;
    if (!WantedSize(r, w, h)) {
        if (Given(r.sourceTile) || Given(r.destTile)) return kRotateNoTileSize;
        w = r.dstWidth;
        if (int s = SizeFromBudget(r.dstWidth, r.dstHeight, r.storedBitsPerPixel, r.budget, h)) return s;
    }
    w = std::min<int64_t>(w, r.dstWidth);
    h = std::min<int64_t>(h, r.dstHeight);
    // The largest source box a destination tile of this size can read.
    const int64_t c = std::abs(int64_t{r.cosine});
    const int64_t s = std::abs(int64_t{r.sine});
    // This is the bounding box of the w x h tile turned by the angle (cosine and sine in
    // thousandths), plus 2 pixels. For example, w=h=100 with c=866 and s=500 gives 136600/1000+2 =
    // 138.
    const int64_t sw = std::min<int64_t>((w * c + h * s) / 1000 + 2, r.srcWidth);
    const int64_t sh = std::min<int64_t>((w * s + h * c) / 1000 + 2, r.srcHeight);
    sizes = {Narrow(sw), Narrow(sh), Narrow(w), Narrow(h)};
    return kRotateOk;
}

}  // namespace

int SetUpTiles(const TileRequest& request, TileSizes& sizes) {
    sizes = {};
    const int status =
        request.turn == RotateTurn::kArbitrary ? SetUpArbitrary(request, sizes) : SetUpRightAngle(request, sizes);
    if (status != kRotateOk) return status;
    // A side below 1, for example from a zero-row strip, makes the request unusable.
    if (sizes.srcWidth < 1 || sizes.srcHeight < 1 || sizes.dstWidth < 1 || sizes.dstHeight < 1)
        return kRotateTileTooSmall;
    return kRotateOk;
}

int32_t TileByteCount(int32_t width, int32_t height, int64_t bitsPerPixel) {
    // Height times bytes per row, capped at INT32_MAX so the count fits the 32-bit field.
    return Narrow(std::min<int64_t>(int64_t{height} * RowBytesOf(width, bitsPerPixel), INT32_MAX));
}

bool TileWalk::TileAt(int64_t index, RotateRect& tile) const {
    if (index < 0 || index >= Count()) return false;
    // For example, width 1000 with 300 x 300 tiles gives 4 across. Index 5 is the tile at (300,
    // 300), and the fourth column is clipped to end at 1000.
    const int64_t left = index % Across() * tileWidth;
    const int64_t top = index / Across() * tileHeight;
    tile = {Narrow(left), Narrow(top), Narrow(std::min<int64_t>(left + tileWidth, width)),
            Narrow(std::min<int64_t>(top + tileHeight, height))};
    return true;
}

RotateRect DestinationOf(RotateTurn turn, int32_t w, int32_t h, const RotateRect& s) {
    switch (turn) {
    // Clockwise, source (x, y) goes to (h - 1 - y, x), so source rows [top, bottom) become
    // destination columns [h - bottom, h - top). For example, with h=100, rows [0, 10) go to
    // columns [90, 100).
    case RotateTurn::kClockwise: return {h - s.bottom, s.left, h - s.top, s.right};
    case RotateTurn::kCounterClockwise: return {s.top, w - s.right, s.bottom, w - s.left};
    default: return {w - s.right, h - s.bottom, w - s.left, h - s.top};
    }
}

RotateRect SourceOf(RotateTurn turn, int32_t w, int32_t h, const RotateRect& d) {
    switch (turn) {
    // Each case inverts the matching DestinationOf case with the same source sizes: mapping a
    // rectangle there and back returns it unchanged.
    case RotateTurn::kClockwise: return {d.top, h - d.right, d.bottom, h - d.left};
    case RotateTurn::kCounterClockwise: return {w - d.bottom, d.left, w - d.top, d.right};
    default: return {w - d.right, h - d.bottom, w - d.left, h - d.top};
    }
}

}  // namespace tqx::analysis
