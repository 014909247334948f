// The scanned target in memory: the scanner's raw data and the 8-bit planes
// derived from it (sampling, present, display), the gamma table that links
// them, and the three registration marks the operator placed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "base/result.h"
#include "engine/planes/image_file.h"

namespace tqx::engine {

// The marks are positions in the sampling plane (image pixels).
struct RegistrationMarks {
    base::PixelPoint UL;  // upper left
    base::PixelPoint UR;  // upper right
    base::PixelPoint BR;  // bottom right
};

// All planes are interleaved R, G, B without row padding. The raw, sampling
// and present planes run top to bottom, the display plane bottom to top.
struct TargetImage {
    uint16_t width = 0;
    uint16_t height = 0;
    int bitsPerChannel = 8;  // 8 to 16

    std::vector<uint8_t> raw8;    // the raw plane when bitsPerChannel is 8
    std::vector<uint16_t> raw16;  // the raw plane otherwise, 0 .. 2^bits - 1
    std::vector<uint8_t> sampling;
    std::vector<uint8_t> present;
    std::vector<uint8_t> display;

    // 2^bitsPerChannel entries for R, then as many for G, then for B; the
    // output has the raw plane's depth.
    std::vector<uint16_t> gamma;

    RegistrationMarks marks;

    bool RawIsWide() const { return bitsPerChannel > 8; }
    size_t SampleCount() const { return static_cast<size_t>(width) * height * 3; }
    size_t GammaEntries() const { return size_t{1} << bitsPerChannel; }
    uint16_t MaxRawValue() const { return static_cast<uint16_t>((1u << bitsPerChannel) - 1); }
};

// Exponents of the gamma table: reflective prints and film differ.
inline constexpr double kReflectiveGamma = 1.0 / 1.8;
inline constexpr double kFilmGamma = 1.0 / 2.0;

// A target image whose raw plane is a scanned image (8-bit or 16-bit
// samples, grey or RGB); grey is spread to R, G and B. bitsPerChannel may be
// lower than the raster's 16 bits (10, 12, 14) when the scanner delivered
// fewer; samples above its range are clamped; 0 takes the raster's depth.
// turn, a multiple of 90 degrees clockwise, turns the scan on its way into
// the plane (90 and 270 swap width and height) without a turned copy.
// Fails with 2126 and the reason for sizes beyond 65535 pixels, an empty
// image, or a raster whose layout or depth the plane cannot take.
base::Result<TargetImage> LoadRawPlane(const RasterImage& scan, int bitsPerChannel, int16_t turn = 0);

// The turn that brings a scan of width x height to landscape: none when it
// is not taller than wide, else 90 degrees clockwise, or 270 for a scanner
// that delivers its tall scans the other way round.
int16_t LandscapeTurn(int32_t width, int32_t height, bool reversed = false);

// The table of 2^bitsPerChannel entries per channel with the given exponent.
void BuildGammaTable(TargetImage& image, double exponent);

// Raw through the gamma table at the raw plane's depth (the first step of
// the present rendering). out receives SampleCount() samples.
void MapRawThroughGamma(const TargetImage& image, uint16_t* out);

// The same for rows firstRow .. firstRow + rows - 1 only, which out receives
// (rows x width x 3 samples); nothing for rows outside the image.
void MapRawThroughGamma(const TargetImage& image, int32_t firstRow, int32_t rows, uint16_t* out);

// Raw through the gamma table, reduced to 8 bits by dropping the low
// bitsPerChannel - 8 bits: the sampling plane, and the present plane when
// no present rendering can be made.
void MapRawToEightBits(const TargetImage& image, std::vector<uint8_t>& plane);

// The display plane: the sampling plane in reverse row order, for a view
// that draws rows bottom to top. It is made only on request: no step of the
// engine reads it, and beside the three planes a run needs it would cost
// another half of the raw plane.
void RefreshDisplayPlane(TargetImage& image);

// Fills image.present from the raw plane and the gamma table; false when it
// cannot (the plane is then made from the gamma table alone).
using PresentRenderer = std::function<bool(TargetImage&)>;

// What a scan does once the raw plane holds the landscape image: the gamma
// table for the media, the sampling plane and the present plane (through
// renderPresent, or the gamma table alone when it is empty or fails). The
// marks and any display plane are dropped, since they belong to the old image.
void BuildPlanes(TargetImage& image, bool film, const PresentRenderer& renderPresent);

// The one way a scanned raster becomes the target image, whichever way it
// came (the scanner's lines, a scan file): the raw plane at bitsPerChannel,
// turned on its way in, then BuildPlanes. The raster is taken whole and let
// go as soon as the raw plane holds its samples. Fails with 2006 when memory
// runs out and as LoadRawPlane does.
base::Result<TargetImage> MakeTargetImage(RasterImage scan, int bitsPerChannel, int16_t turn, bool film,
                                          const PresentRenderer& renderPresent);

}  // namespace tqx::engine
