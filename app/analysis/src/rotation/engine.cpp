/*
 * Drives a tiled rotation through C-style calls. RotateCreate validates the request into a heap
 * RotationEngine and writes the resolved destination size, tile count and tile byte counts back
 * into it. RotateBegin places the cursor on tile 0. Each RotateProcess rotates the current tile of
 * every plane and of the mask, then advances and reports the next source and destination
 * rectangles in the request. Quarter and half turns use the right-angle kernels, other angles the
 * sampler.
 */
#include "analysis/rotation/engine.h"

#include <algorithm>
#include <new>

#include "rotation/arbitrary.h"
#include "rotation/format.h"
#include "rotation/kernels.h"
#include "rotation/tiles.h"

namespace tqx::analysis {

// Everything Validate resolves from the request, plus the walk position; usable is set only when
// every check passed, and every later call refuses to rotate otherwise.
struct RotationEngine {
    int32_t angle = 0;
    RotateTurn turn = RotateTurn::kArbitrary;
    RotatePixelFormat format;
    int32_t srcWidth = 0, srcHeight = 0, dstWidth = 0, dstHeight = 0;
    ArbitraryMapping mapping{};
    TileSizes tiles{};
    TileWalk walk{};
    // Whether the walk divides the source or the destination into tiles; forced false for
    // arbitrary angles, which sample per destination pixel.
    bool followSource = true;
    int64_t cursor = -1;  // the current tile; -1 before RotateBegin
    RotateRect currentSource{}, currentDest{};
    const RightAngleKernels* pixelKernels = nullptr;
    ArbitraryKernel pixelSampler = nullptr;
    bool hasMask = false;
    int32_t maskBits = 0;
    const RightAngleKernels* maskKernels = nullptr;
    ArbitraryKernel maskSampler = nullptr;
    RotatePlane source[3]{}, destination[3]{};
    RotatePlane mask{}, destMask{};
    bool usable = false;
    int status = kRotateOk;
};

namespace {

bool HasSize(int32_t width, int32_t height) { return width >= 1 && height >= 1; }

// Expects the angle already reduced by Validate: 450 arrives as 90 and turns clockwise, -450 as
// -90 and turns counterclockwise, and 360 as 0, which stops creation with kRotateNothingToRotate.
int ChooseTurn(int32_t angle, RotateTurn& turn) {
    switch (angle) {
    case 0: return kRotateNothingToRotate;
    case 90:
    case -270: turn = RotateTurn::kClockwise; break;
    case 270:
    case -90: turn = RotateTurn::kCounterClockwise; break;
    case 180:
    case -180: turn = RotateTurn::kHalf; break;
    default: turn = RotateTurn::kArbitrary; break;
    }
    return kRotateOk;
}

int ChooseKernels(RotationEngine& e) {
    const int32_t bits = e.format.bitsPerPlane;
    e.pixelKernels = RightAngleKernelsFor(bits);
    e.pixelSampler = ArbitraryKernelFor(bits);
    // Both kinds of kernel are required for every format, whichever turn is asked for.
    if (!e.pixelKernels || !e.pixelSampler) return kRotateNoRightAngleKernel;
    // Only three plane pointers exist, so no more than three planes can be moved.
    if ((bits == 8 || bits == 16) && e.format.planes != 1 && e.format.planes != 3) return kRotateUnsupportedPlanes;
    if (!e.hasMask) return kRotateOk;
    if (e.maskBits != 1 && e.maskBits != 8) return kRotateUnsupportedMask;
    e.maskKernels = RightAngleKernelsFor(e.maskBits);
    e.maskSampler = ArbitraryKernelFor(e.maskBits);
    return kRotateOk;
}

// Quarter turns swap the sides, so 640 x 480 becomes 480 x 640; half turns keep them. An arbitrary
// angle takes the caller's size unless both sides are 0, which also keeps the source size.
void SetDestinationSize(const RotateRequest& r, RotationEngine& e) {
    if (e.turn == RotateTurn::kClockwise || e.turn == RotateTurn::kCounterClockwise) {
        e.dstWidth = e.srcHeight;
        e.dstHeight = e.srcWidth;
    } else if (e.turn == RotateTurn::kHalf || (r.destination.width == 0 && r.destination.height == 0)) {
        e.dstWidth = e.srcWidth;
        e.dstHeight = e.srcHeight;
    } else {
        e.dstWidth = r.destination.width;
        e.dstHeight = r.destination.height;
    }
}

int SetUpTiling(const RotateRequest& r, RotationEngine& e) {
    const TileRequest wanted{e.turn,        e.followSource,       e.srcWidth,
                             e.srcHeight,   e.dstWidth,           e.dstHeight,
                             e.format.bitsPerPlane, StoredBitsPerPixel(e.format), e.mapping.cosine,
                             e.mapping.sine, r.sourceTile,         r.destTile,
                             r.tileBudget};
    // SetUpTiles sizes the tiles from the requested tiles and budget; the walk then steps over
    // whichever image is followed.
    if (int status = SetUpTiles(wanted, e.tiles)) return status;
    e.walk = e.followSource ? TileWalk{e.srcWidth, e.srcHeight, e.tiles.srcWidth, e.tiles.srcHeight}
                            : TileWalk{e.dstWidth, e.dstHeight, e.tiles.dstWidth, e.tiles.dstHeight};
    return kRotateOk;
}

// A plane is usable when it exists and its rows hold a full row of pixels;
// anything less would make the kernels read or write outside it.
bool PlaneFits(const uint8_t* base, int32_t stride, int32_t width, int32_t bitsPerPixel) {
    return base != nullptr && stride > 0 && stride >= RowBytesOf(width, bitsPerPixel);
}

// The bytes a plane's pixels span.
struct Span {
    uintptr_t first;
    uintptr_t end;
};

// Runs from the base to the end of the last row's pixels, not a full stride: three rows with
// stride 100 and 30 row bytes span 2 * 100 + 30 = 230 bytes.
Span SpanOf(const RotatePlane& plane, int32_t width, int32_t height, int32_t bitsPerPixel) {
    const auto first = reinterpret_cast<uintptr_t>(plane.base);
    return {first, first + static_cast<uintptr_t>(plane.stride * (height - 1) + RowBytesOf(width, bitsPerPixel))};
}

bool Overlap(const Span& a, const Span& b) { return a.first < b.end && b.first < a.end; }

// Turning a picture into memory it is still read from would overwrite
// pixels before they are moved.
bool SharesMemory(const RotationEngine& e) {
    const int32_t bits = e.format.bitsPerPlane;
    // Each source plane is checked against each destination plane, so a destination lying inside
    // any source plane is refused, not only inside the one it receives.
    for (int32_t p = 0; p < e.format.planes; ++p)
        for (int32_t q = 0; q < e.format.planes; ++q)
            if (Overlap(SpanOf(e.source[p], e.srcWidth, e.srcHeight, bits),
                        SpanOf(e.destination[q], e.dstWidth, e.dstHeight, bits)))
                return true;
    return e.hasMask && Overlap(SpanOf(e.mask, e.srcWidth, e.srcHeight, e.maskBits),
                                SpanOf(e.destMask, e.dstWidth, e.dstHeight, e.maskBits));
}

int BindBuffers(const RotateRequest& r, RotationEngine& e) {
    uint8_t* const srcPlanes[3] = {r.source.plane0, r.source.plane1, r.source.plane2};
    uint8_t* const dstPlanes[3] = {r.destination.plane0, r.destination.plane1, r.destination.plane2};
    const int32_t bits = e.format.bitsPerPlane;
    // All planes of an image share one stride; planes past format.planes are neither checked nor
    // bound.
    for (int32_t p = 0; p < e.format.planes; ++p) {
        if (!PlaneFits(srcPlanes[p], r.source.stride, e.srcWidth, bits) ||
            !PlaneFits(dstPlanes[p], r.destination.stride, e.dstWidth, bits))
            return kRotateBadBuffer;
        e.source[p] = {srcPlanes[p], r.source.stride};
        e.destination[p] = {dstPlanes[p], r.destination.stride};
    }
    if (!e.hasMask) return SharesMemory(e) ? kRotateBadBuffer : kRotateOk;
    if (!PlaneFits(r.mask.data, r.mask.stride, e.srcWidth, e.maskBits) ||
        !PlaneFits(r.destMask.data, r.destMask.stride, e.dstWidth, e.maskBits))
        return kRotateBadBuffer;
    e.mask = {r.mask.data, r.mask.stride};
    e.destMask = {r.destMask.data, r.destMask.stride};
    return SharesMemory(e) ? kRotateBadBuffer : kRotateOk;
}

int Validate(const RotateRequest& r, RotationEngine& e) {
    // C++ % keeps the sign, so angles stay within -359..359; -180 is folded into 180 so one value
    // names the half turn.
    e.angle = r.angle % 360;
    if (e.angle == -180) e.angle = 180;
    e.srcWidth = r.source.width;
    e.srcHeight = r.source.height;
    e.followSource = r.followSource != 0;
    e.hasMask = HasSize(r.mask.width, r.mask.height);
    e.maskBits = r.mask.bitsPerPixel;
    // The source mask is checked against the source size here; the destination mask waits until
    // the destination size is known.
    if (e.hasMask && (r.mask.width != e.srcWidth || r.mask.height != e.srcHeight)) return kRotateMaskSizeMismatch;
    if (!ResolvePixelFormat(r.source.bitsPerPixel, r.source.layout, e.format)) return kRotateUnsupportedFormat;
    if (int status = ChooseTurn(e.angle, e.turn)) return status;
    // Set before tiling, so SetUpTiling builds a walk over destination tiles for arbitrary angles.
    if (e.turn == RotateTurn::kArbitrary) e.followSource = false;
    if (int status = ChooseKernels(e)) return status;
    SetDestinationSize(r, e);
    e.mapping = MakeArbitraryMapping(e.angle, e.srcWidth, e.srcHeight, e.dstWidth, e.dstHeight);
    if (int status = SetUpTiling(r, e)) return status;
    if (e.hasMask && (r.destMask.width != e.dstWidth || r.destMask.height != e.dstHeight))
        return kRotateMaskSizeMismatch;
    // Buffers are bound last, once every size their checks depend on is fixed.
    return BindBuffers(r, e);
}

void Publish(RotateRequest& r, const RotationEngine& e) {
    const int64_t pixelBits = StoredBitsPerPixel(e.format);
    const TileSizes& t = e.tiles;
    r.destination.width = e.dstWidth;
    r.destination.height = e.dstHeight;
    r.tileCount = static_cast<int32_t>(std::min<int64_t>(e.walk.Count(), INT32_MAX));
    // tileBudget is overwritten with the bytes one source tile actually needs.
    r.tileBudget = TileByteCount(t.srcWidth, t.srcHeight, pixelBits);
    r.tileBytes[0] = TileByteCount(t.dstWidth, t.dstHeight, pixelBits);
    r.tileBytes[1] = e.hasMask ? TileByteCount(t.srcWidth, t.srcHeight, e.maskBits) : 0;
    r.tileBytes[2] = e.hasMask ? TileByteCount(t.dstWidth, t.dstHeight, e.maskBits) : 0;
    r.sourceTile = {0, 0, t.srcWidth, t.srcHeight};
    r.destTile = {0, 0, t.dstWidth, t.dstHeight};
}

// Positions the cursor on a tile and reports the pair; false past the end.
bool MoveTo(RotateRequest& r, RotationEngine& e, int64_t index) {
    RotateRect followed{};
    e.cursor = index;
    if (!e.walk.TileAt(index, followed)) {
        e.currentSource = e.currentDest = r.sourceTile = r.destTile = RotateRect{};
        e.status = kRotateNoFurtherTile;
        return false;
    }
    if (e.turn == RotateTurn::kArbitrary) {
        e.currentDest = followed;
        // Arbitrary tiles follow the destination; the source box they read can be empty when the
        // tile turns back entirely outside the source.
        e.currentSource = SourceBoundsOf(e.mapping, followed, e.srcWidth, e.srcHeight);
    } else if (e.followSource) {
        e.currentSource = followed;
        e.currentDest = DestinationOf(e.turn, e.srcWidth, e.srcHeight, followed);
    } else {
        e.currentDest = followed;
        e.currentSource = SourceOf(e.turn, e.srcWidth, e.srcHeight, followed);
    }
    r.sourceTile = e.currentSource;
    r.destTile = e.currentDest;
    return true;
}

// Right-angle kernels work from the current source tile, the sampler from the current destination
// tile; each call moves one plane.
void RotatePlaneTile(const RotationEngine& e, const RightAngleKernels& kernels, ArbitraryKernel sampler,
                     const RotatePlane& src, const RotatePlane& dst) {
    switch (e.turn) {
    case RotateTurn::kClockwise: kernels.clockwise(src, dst, e.srcWidth, e.srcHeight, e.currentSource); break;
    case RotateTurn::kCounterClockwise:
        kernels.counterClockwise(src, dst, e.srcWidth, e.srcHeight, e.currentSource);
        break;
    case RotateTurn::kHalf: kernels.half(src, dst, e.srcWidth, e.srcHeight, e.currentSource); break;
    case RotateTurn::kArbitrary: sampler(src, dst, e.srcWidth, e.srcHeight, e.currentDest, e.mapping); break;
    }
}

void RotateCurrentTile(const RotationEngine& e) {
    for (int32_t p = 0; p < e.format.planes; ++p)
        RotatePlaneTile(e, *e.pixelKernels, e.pixelSampler, e.source[p], e.destination[p]);
    if (e.hasMask) RotatePlaneTile(e, *e.maskKernels, e.maskSampler, e.mask, e.destMask);
}

}  // namespace

int RotateCreate(RotateRequest* request) {
    // Any engine already attached is destroyed first. After failed validation the engine stays
    // attached with its status, so RotateStatus can report the reason, and 0 is returned.
    if (!request) return 0;
    RotateDestroy(request);
    auto* engine = new (std::nothrow) RotationEngine;
    if (!engine) return 0;
    request->engine = engine;
    engine->status = Validate(*request, *engine);
    engine->usable = engine->status == kRotateOk;
    if (engine->usable) Publish(*request, *engine);
    return engine->usable ? 1 : 0;
}

int RotateBegin(RotateRequest* request) {
    // Clears the rectangles, then reports tile 0; returns 0 when the engine is not usable or there
    // is no tile.
    if (!request || !request->engine || !request->engine->usable) return 0;
    request->sourceTile = request->destTile = RotateRect{};
    return MoveTo(*request, *request->engine, 0) ? 1 : 0;
}

int RotateProcess(RotateRequest* request) {
    if (!request || !request->engine) return -1;
    RotationEngine& e = *request->engine;
    // Returns -1 before RotateBegin (cursor -1) and after the last tile; otherwise rotates the
    // current tile, then returns 1 if another follows and 0 after the last.
    if (!e.usable || e.cursor < 0 || e.cursor >= e.walk.Count()) {
        if (e.usable) e.status = kRotateNoFurtherTile;
        return -1;
    }
    RotateCurrentTile(e);
    return MoveTo(*request, e, e.cursor + 1) ? 1 : 0;
}

int RotateDestroy(RotateRequest* request) {
    // Accepts a null request or engine and always returns 1; the engine pointer is nulled, so
    // later calls see no engine.
    if (request && request->engine) {
        request->engine->status = kRotateOk;
        delete request->engine;
        request->engine = nullptr;
    }
    return 1;
}

int RotateStatus(const RotateRequest* request) {
    return request && request->engine ? request->engine->status : 1;
}

}  // namespace tqx::analysis
