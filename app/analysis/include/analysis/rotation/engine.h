// The tiled image rotation engine: right angles exactly by pixel
// transposition, any other angle by inverse mapping with nearest-neighbour
// sampling, optionally carrying a mask along with the picture.
//
// The caller fills a RotateRequest, RotateCreate attaches and validates an
// engine, RotateBegin sets the first tile pair and every RotateProcess
// rotates one tile and reports the next pair. Plain structures and free
// functions; callers own every buffer.
#pragma once

#include <cstdint>

#include "imaging.h"

namespace tqx::analysis {

struct RotateRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

struct RotateMask {
    int16_t bitsPerPixel;  // 1 or 8
    int16_t layout;
    int32_t stride;
    int32_t width;  // width and height zero: no mask
    int32_t height;
    uint8_t* data;
};

struct RotateMaskBuffer {
    int32_t stride;
    int32_t width;
    int32_t height;
    uint8_t* data;
};

struct RotationEngine;

struct RotateRequest {
    int16_t angle;           // degrees, taken modulo 360
    RotateRect sourceTile;   // in: wanted tile size or zeros; out: current source tile
    RotateRect destTile;     // in: wanted tile size or zeros; out: current destination tile
    int32_t option1;         // reserved for the arbitrary-angle path
    int16_t option2;         // reserved for the arbitrary-angle path
    int32_t tileCount;       // out
    int32_t tileBudget;      // in: bytes per tile without a tile size; out: bytes of one source tile
    int32_t tileBytes[3];    // out: destination tile, source mask tile, destination mask tile
    imaging::ImageDesc source;
    imaging::ImageDesc destination;  // width and height are filled in for right angles
    RotateMask mask;
    RotateMaskBuffer destMask;
    int16_t followSource;    // nonzero: tiles walk the source; zero: the destination
    RotationEngine* engine;  // null before RotateCreate
};

// The engine's last status; 0 when all is well.
enum RotateStatusCode : int {
    kRotateOk = 0,
    kRotateMaskSizeMismatch = 2,
    kRotateUnsupportedFormat = 4,
    kRotateNoRightAngleKernel = 5,
    kRotateUnsupportedMask = 6,
    kRotateUnsupportedPlanes = 7,
    kRotateNothingToRotate = 8,
    kRotateNoTileSize = 9,
    kRotateEmptyImage = 10,
    kRotateNoFurtherTile = 11,
    kRotateTileTooSmall = 12,
    // A picture or mask buffer is missing, or its stride is shorter than
    // one of its rows: rotating would read or write outside it.
    kRotateBadBuffer = 13,
};

// 1 when the request is usable, 0 otherwise (the engine stays attached and
// its status tells why). The request's engine must be null or one attached
// by an earlier RotateCreate, which is released first. The engine binds the
// buffers and strides the request holds at this call.
int RotateCreate(RotateRequest* request);

// Sets the first tile pair; nonzero on success.
int RotateBegin(RotateRequest* request);

// Rotates the current tile, then advances: 1 when another tile pair was set,
// 0 after the last tile (both rectangles are then zero), -1 when the tile
// could not be rotated.
int RotateProcess(RotateRequest* request);

// Clears the status and releases the engine; always 1.
int RotateDestroy(RotateRequest* request);

// The engine's last status code, 1 when no engine is attached.
int RotateStatus(const RotateRequest* request);

// Rotates an interleaved image of 1 or 3 channels at 8 or 16 bits per sample
// (16-bit samples as native words) by a right angle into destination, which
// must hold width * height pixels; for 90 and 270 degrees the result is
// height pixels wide and width rows high. The whole image is one tile.
// 1 on success, 0 otherwise (destination untouched).
int RotateInterleaved(const uint8_t* source, int32_t width, int32_t height, int32_t channels,
                      int32_t bitsPerSample, int16_t angle, uint8_t* destination);

}  // namespace tqx::analysis
