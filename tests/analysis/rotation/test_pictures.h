// Pictures of every accepted pixel format for the rotation tests, a driver
// that runs a request through all its tiles, and an independent per-pixel
// reference for the right-angle mappings.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "analysis/rotation/engine.h"

namespace tqx::test {

struct PixelFormatCase {
    int16_t bitsPerPixel;
    int16_t layout;
    int32_t planes;
    int32_t bitsPerPlane;
};

// One of each kernel width and plane arrangement.
inline const std::vector<PixelFormatCase>& AllPixelFormats() {
    static const std::vector<PixelFormatCase> cases = {
        {1, 0, 1, 1},   {8, 0, 1, 8},   {12, 0, 1, 16}, {16, 0, 1, 16}, {24, 0, 3, 8},
        {24, 1, 1, 24}, {24, 2, 1, 32}, {32, 1, 1, 32}, {30, 1, 1, 48}, {48, 1, 1, 48},
    };
    return cases;
}

struct Picture {
    PixelFormatCase format{};
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    std::vector<uint8_t> planes[3];

    imaging::ImageDesc Desc() {
        return {format.bitsPerPixel, format.layout, stride, width, height,
                planes[0].empty() ? nullptr : planes[0].data(), planes[1].empty() ? nullptr : planes[1].data(),
                planes[2].empty() ? nullptr : planes[2].data()};
    }

    bool Bit(int32_t plane, int64_t x, int64_t y) const {
        return (planes[plane][y * stride + (x >> 3)] >> (7 - (x & 7))) & 1;
    }

    // The bytes of pixel (x, y) in one plane; for 1-bit pictures the bit.
    std::vector<uint8_t> PixelAt(int32_t plane, int64_t x, int64_t y) const {
        if (format.bitsPerPlane == 1) return {static_cast<uint8_t>(Bit(plane, x, y))};
        const int64_t bytes = format.bitsPerPlane / 8;
        const uint8_t* p = planes[plane].data() + y * stride + x * bytes;
        return {p, p + bytes};
    }
};

// A picture with rows padded by a few bytes; fill 0 gives random content
// (padding bits of 1-bit rows stay clear), anything else fills every byte.
inline Picture MakePicture(const PixelFormatCase& format, int32_t width, int32_t height, int fill = 0,
                           uint32_t seed = 7) {
    Picture pic;
    pic.format = format;
    pic.width = width;
    pic.height = height;
    const int32_t rowBytes = (width * format.bitsPerPlane + 7) / 8;
    pic.stride = rowBytes + 3;
    std::mt19937 random(seed);
    for (int32_t p = 0; p < format.planes; ++p) {
        auto& plane = pic.planes[p];
        plane.assign(static_cast<size_t>(pic.stride) * (height > 0 ? height : 1), static_cast<uint8_t>(fill));
        if (fill != 0) continue;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t i = 0; i < rowBytes; ++i) plane[y * pic.stride + i] = static_cast<uint8_t>(random());
        if (format.bitsPerPlane == 1 && width % 8 != 0)
            for (int32_t y = 0; y < height; ++y)
                plane[y * pic.stride + rowBytes - 1] &= static_cast<uint8_t>(0xFF << (8 - width % 8));
    }
    return pic;
}

struct Tiling {
    analysis::RotateRect sourceTile{};
    analysis::RotateRect destTile{};
    int32_t budget = 0;
    int16_t followSource = 1;
};

inline Tiling WholeImage(int32_t width, int32_t height) { return {{0, 0, width, height}, {}, 0, 1}; }

struct RotateRun {
    int created = 0;
    int status = 0;
    int32_t tileCount = 0;
    int32_t processed = 0;
    int lastResult = 0;
    std::vector<analysis::RotateRect> sourceTiles;
    std::vector<analysis::RotateRect> destTiles;
};

// Runs the request through every tile; a failing create stops early.
inline RotateRun RunRequest(analysis::RotateRequest& request) {
    RotateRun run;
    run.created = analysis::RotateCreate(&request);
    if (run.created != 1 || analysis::RotateBegin(&request) == 0) {
        run.status = analysis::RotateStatus(&request);
        analysis::RotateDestroy(&request);
        return run;
    }
    run.tileCount = request.tileCount;
    do {
        run.sourceTiles.push_back(request.sourceTile);
        run.destTiles.push_back(request.destTile);
        run.lastResult = analysis::RotateProcess(&request);
        ++run.processed;
    } while (run.lastResult == 1 && run.processed <= run.tileCount);
    run.status = analysis::RotateStatus(&request);
    analysis::RotateDestroy(&request);
    return run;
}

inline analysis::RotateRequest MakeRequest(Picture& src, Picture& dst, int16_t angle, const Tiling& tiling) {
    analysis::RotateRequest request{};
    request.angle = angle;
    request.source = src.Desc();
    request.destination = dst.Desc();
    request.sourceTile = tiling.sourceTile;
    request.destTile = tiling.destTile;
    request.tileBudget = tiling.budget;
    request.followSource = tiling.followSource;
    return request;
}

// Whether the angle swaps width and height.
inline bool IsQuarter(int angle) {
    const int a = ((angle % 360) + 360) % 360;
    return a == 90 || a == 270;
}

// Rotates src into a fresh picture of the rotated size.
inline Picture Rotated(Picture& src, int16_t angle, const Tiling& tiling, RotateRun* run = nullptr) {
    const bool quarter = IsQuarter(angle);
    Picture dst = MakePicture(src.format, quarter ? src.height : src.width, quarter ? src.width : src.height, 0x5A);
    analysis::RotateRequest request = MakeRequest(src, dst, angle, tiling);
    RotateRun result = RunRequest(request);
    if (run) *run = result;
    return dst;
}

// Where source pixel (x, y) lands, written out independently of the engine.
inline void ExpectedPosition(int angle, int64_t w, int64_t h, int64_t x, int64_t y, int64_t& dx, int64_t& dy) {
    switch (((angle % 360) + 360) % 360) {
    case 90: dx = h - 1 - y; dy = x; break;
    case 270: dx = y; dy = w - 1 - x; break;
    default: dx = w - 1 - x; dy = h - 1 - y; break;
    }
}

// Pixel data equal over the image (row padding is ignored).
inline bool SamePixels(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height || a.format.planes != b.format.planes) return false;
    for (int32_t p = 0; p < a.format.planes; ++p)
        for (int32_t y = 0; y < a.height; ++y)
            for (int32_t x = 0; x < a.width; ++x)
                if (a.PixelAt(p, x, y) != b.PixelAt(p, x, y)) return false;
    return true;
}

}  // namespace tqx::test
