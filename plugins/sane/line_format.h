// How the lines of a SANE frame become the lines the read command delivers:
// interleaved RGB, 8 bits a sample or 16-bit little-endian words, through
// the gamma table the program downloaded.
#pragma once

#include <sane/sane.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace scanhost::sane {

struct LineFormat {
    int32_t pixels = 0;            // pixels per line delivered
    size_t frameBytesPerLine = 0;  // a line as the device sends it, padding included
    bool grey = false;             // one sample a pixel, spread to R, G and B
    int frameDepth = 8;            // 8 or 16
    int outputBits = 8;            // the scan's bits per channel
    std::vector<uint16_t> gamma;   // indexed by the device value at gammaDepth; empty: none
    int gammaDepth = 0;

    size_t OutputBytesPerLine() const { return static_cast<size_t>(pixels) * 3 * (outputBits > 8 ? 2 : 1); }
    // The frame's bytes are already the delivered ones: read them in place.
    bool PassThrough() const;
};

// The format of a started frame; false when it is not one the read command
// can deliver (separate colour passes, line art, an unknown height).
bool FrameFormat(const SANE_Parameters& frame, int outputBits, LineFormat& format);

// Drops a table that maps every value to itself.
void DropIdentityGamma(LineFormat& format);

void ConvertLine(const LineFormat& format, const uint8_t* frameLine, uint8_t* out);

}  // namespace scanhost::sane
