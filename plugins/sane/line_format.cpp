/*
 * Turns the lines of a SANE frame into delivered lines. FrameFormat checks the frame's
 * SANE_Parameters and fills a LineFormat. The caller fills in the gamma table and gammaDepth, and
 * DropIdentityGamma removes a table that would change nothing. PassThrough then tells whether the
 * frame's bytes can be delivered as they stand. Otherwise ConvertLine rewrites each line: it reads
 * every sample, maps it through the table or shifts it to the output depth, and writes either
 * bytes or little-endian 16-bit words.
 */
#include "line_format.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace scanhost::sane {
namespace {

// SANE sends 16-bit samples in the host's byte order; the blocks carry
// little-endian words.
constexpr bool kHostIsLittleEndian = std::endian::native == std::endian::little;

// The index counts samples, not bytes; 16-bit samples are read through memcpy in host order, which
// works whatever the alignment.
uint32_t FrameSample(const uint8_t* line, size_t index, int depth) {
    if (depth == 8) return line[index];
    uint16_t word;
    std::memcpy(&word, line + 2 * index, 2);
    return word;
}

}  // namespace

bool LineFormat::PassThrough() const {
    // Pass-through needs no table and RGB input, a frame word size equal to the output's, a
    // little-endian host for 16-bit words, and no line padding.
    return gamma.empty() && !grey && frameDepth == (outputBits > 8 ? 16 : 8) && (frameDepth == 8 || kHostIsLittleEndian) &&
           frameBytesPerLine == OutputBytesPerLine();
}

bool FrameFormat(const SANE_Parameters& frame, int outputBits, LineFormat& format) {
    bool rgb = frame.format == SANE_FRAME_RGB, grey = frame.format == SANE_FRAME_GRAY;
    // Only single-pass RGB or grey frames of 8 or 16 bits are accepted, and the lines must be
    // known.
    if ((!rgb && !grey) || !frame.last_frame || (frame.depth != 8 && frame.depth != 16)) return false;
    if (frame.pixels_per_line <= 0 || frame.pixels_per_line > 65535 || frame.lines <= 0 || frame.lines > 65535)
        return false;
    // Example: 1000 RGB pixels at 16 bits need 1000 * 3 * 2 = 6000 bytes; padding beyond that is
    // allowed, but fewer bytes are refused.
    size_t needed = static_cast<size_t>(frame.pixels_per_line) * (rgb ? 3 : 1) * static_cast<size_t>(frame.depth / 8);
    if (frame.bytes_per_line <= 0 || static_cast<size_t>(frame.bytes_per_line) < needed) return false;
    format.pixels = frame.pixels_per_line;
    format.frameBytesPerLine = static_cast<size_t>(frame.bytes_per_line);
    format.grey = grey;
    format.frameDepth = frame.depth;
    format.outputBits = outputBits;
    return true;
}

void DropIdentityGamma(LineFormat& format) {
    const auto& g = format.gamma;
    // A table counts as identity only with 2^frameDepth entries, a gammaDepth and output depth
    // both equal to the frame depth, and each entry equal to its index; for 8 bits that means 256
    // entries with g[i] == i.
    if (g.size() != (size_t{1} << format.frameDepth) || format.gammaDepth != format.frameDepth ||
        format.outputBits != format.frameDepth)
        return;
    for (size_t i = 0; i < g.size(); ++i)
        if (g[i] != i) return;
    format.gamma.clear();
}

void ConvertLine(const LineFormat& f, const uint8_t* in, uint8_t* out) {
    // Example: 12 output bits give outMax 4095.
    const uint32_t outMax = (1u << f.outputBits) - 1u;
    // Without a table the device value is cut or widened to the output depth.
    const int shift = f.frameDepth - f.outputBits;
    // A frame deeper or shallower than the table is moved to its depth.
    const int gammaShift = f.gammaDepth - f.frameDepth;
    // Output always has three samples a pixel, whether the frame is grey or RGB.
    const size_t samples = static_cast<size_t>(f.pixels) * 3;
    for (size_t i = 0; i < samples; ++i) {
        // For grey frames i / 3 reads the same sample for R, G and B.
        uint32_t v = FrameSample(in, f.grey ? i / 3 : i, f.frameDepth);
        if (!f.gamma.empty()) {
            // Example: an 8-bit frame with a 16-bit table shifts 255 up by 8 to index 65280; a
            // 16-bit frame with a 10-bit table shifts down by 6.
            size_t index = gammaShift >= 0 ? v << gammaShift : v >> -gammaShift;
            // The index is held to the table's last entry and the result to outMax, so a short
            // table or oversized entries cannot overrun the output depth.
            v = std::min<uint32_t>(f.gamma[std::min(index, f.gamma.size() - 1)], outMax);
        } else {
            // Example: a 16-bit frame to 8 bits shifts right by 8; an 8-bit frame to 12 bits
            // shifts left by 4.
            v = shift >= 0 ? v >> shift : v << -shift;
        }
        if (f.outputBits > 8) {
            // The low byte is written first, giving little-endian words whatever the host order.
            out[2 * i] = static_cast<uint8_t>(v);
            out[2 * i + 1] = static_cast<uint8_t>(v >> 8);
        } else {
            out[i] = static_cast<uint8_t>(v);
        }
    }
}

}  // namespace scanhost::sane
