// How a scan's pixels lie in the rows that pass between its reader, the
// transform and its writer, and what of the file travels with them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tqx::conversion {

// The colour models the writers know, each with its TIFF and PNG form.
enum class ColourModel { Rgb, Gray, Cmyk, Lab };

struct ScanLayout {
    uint32_t width = 0;
    uint32_t height = 0;
    int bits = 8;                      // 8 or 16 per sample, 16-bit in host order
    ColourModel model = ColourModel::Rgb;
    bool alpha = false;                // one extra sample after the colour ones
    uint16_t alphaKind = 2;            // TIFF's EXTRASAMPLE_ value (2: unassociated)
    // Carried from the input so a converted scan keeps its size on paper
    // and its turn; orientation 1 is upright.
    float xResolution = 0, yResolution = 0;
    uint16_t resolutionUnit = 0;       // TIFF's RESUNIT_ value; 0 when not known
    uint16_t orientation = 1;

    int ColourChannels() const;
    int Samples() const { return ColourChannels() + (alpha ? 1 : 0); }
    size_t RowBytes() const { return size_t{width} * static_cast<size_t>(Samples()) * static_cast<size_t>(bits / 8); }
};

}  // namespace tqx::conversion
