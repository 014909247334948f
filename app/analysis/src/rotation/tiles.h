// Tiling of a rotation: the tile sizes from a wanted tile or a byte budget,
// the raster walk over the followed image and the partner rectangle of each
// tile in the other image.
#pragma once

#include <cstdint>

#include "analysis/rotation/engine.h"

namespace tqx::analysis {

enum class RotateTurn { kClockwise, kCounterClockwise, kHalf, kArbitrary };

struct TileRequest {
    RotateTurn turn;
    bool followSource;
    int32_t srcWidth, srcHeight;
    int32_t dstWidth, dstHeight;  // used by the arbitrary-angle path only
    int32_t bitsPerPlane;
    int64_t storedBitsPerPixel;
    int32_t cosine, sine;         // thousandths, arbitrary-angle path only
    RotateRect sourceTile;        // the caller's wanted sizes, or zeros
    RotateRect destTile;
    int32_t budget;
};

struct TileSizes {
    int32_t srcWidth, srcHeight;
    int32_t dstWidth, dstHeight;
};

// Returns kRotateOk or the status that makes the request unusable.
int SetUpTiles(const TileRequest& request, TileSizes& sizes);

// Bytes of a tile of the given size, saturated to what the request can hold.
int32_t TileByteCount(int32_t width, int32_t height, int64_t bitsPerPixel);

// The followed image, walked tile by tile in raster order.
struct TileWalk {
    int32_t width, height;          // of the followed image
    int32_t tileWidth, tileHeight;  // of its tiles
    int64_t Across() const { return (int64_t{width} + tileWidth - 1) / tileWidth; }
    int64_t Down() const { return (int64_t{height} + tileHeight - 1) / tileHeight; }
    int64_t Count() const { return Across() * Down(); }
    // The index-th tile clipped at the right and bottom edge; false past the end.
    bool TileAt(int64_t index, RotateRect& tile) const;
};

// The source tile's partner in the destination for a right angle.
RotateRect DestinationOf(RotateTurn turn, int32_t srcWidth, int32_t srcHeight, const RotateRect& sourceTile);

// The destination tile's partner in the source for a right angle.
RotateRect SourceOf(RotateTurn turn, int32_t srcWidth, int32_t srcHeight, const RotateRect& destTile);

}  // namespace tqx::analysis
