// A reduced copy of the scanned area for the coarse lattice search: box
// means of factor x factor pixels, in tones (0 to 1), three per pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "marks/scan_reader.h"

namespace tqx::analysis {

struct ReducedImage {
    int32_t width = 0;
    int32_t height = 0;
    int32_t factor = 1;
    int32_t x0 = 0, y0 = 0;  // scan pixel of the first box's top-left corner
    std::vector<float> tones;

    float At(int32_t x, int32_t y, int c) const {
        return tones[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3 +
                     static_cast<size_t>(c)];
    }
    // Scan coordinates of the centre of reduced pixel (x, y), given as doubles.
    double ScanX(double x) const { return x0 + (x + 0.5) * factor - 0.5; }
    double ScanY(double y) const { return y0 + (y + 0.5) * factor - 0.5; }
};

// The whole boxes of area (a partial box at its right or bottom is dropped).
ReducedImage Reduce(const ScanReader& scan, const PixelRect& area, int32_t factor);

}  // namespace tqx::analysis
