// Synthetic scans for the mark finder tests: targets of the three layouts
// with plausible print or film colours (hue by row; lightness and chroma
// series across the columns; a gray scale lightest first), rendered by the
// synthetic scanner at 16 bits and handed to the finder at 16 or 8 bits.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "analysis/marks/finder.h"
#include "synthetic/synth_scan.h"

namespace tqx::testing {

enum class Layout { Full, Kodak, Standard };  // 288, 264 (Kodak), 228 grid positions + 24 gray steps

inline int ColumnsInRow(Layout layout, int row) {  // row 1-12
    if (layout == Layout::Full || (layout == Layout::Kodak && row > 8)) return 22;
    return 19;
}

inline void SetColumns(Layout layout, analysis::MarkSearch& search) {
    for (int r = 1; r <= 12; ++r) search.columnsInRow[r - 1] = ColumnsInRow(layout, r);
}

inline synth::PatchColour FromLab(double L, double a, double b) {
    const double fy = (L + 16.0) / 116.0, fx = fy + a / 500.0, fz = fy - b / 200.0;
    const auto f = [](double t) {
        return t > 6.0 / 29.0 ? t * t * t : 3.0 * (6.0 / 29.0) * (6.0 / 29.0) * (t - 4.0 / 29.0);
    };
    return {96.42 * f(fx), 100.0 * f(fy), 82.49 * f(fz), true};
}

// L*, chroma of grid patch (row 0-11, column 1-22); the hue follows the row.
inline synth::PatchColour GridColour(int row, int column, bool film) {
    double hue = (row * 30.0 + 15.0) * std::numbers::pi / 180.0;
    double L = 0.0, chroma = 0.0;
    if (column <= 12) {
        L = 30.0 + 20.0 * ((column - 1) / 4);
        chroma = ((column - 1) % 4 + 1) * 12.0;
    } else if (column <= 16) {
        L = 25.0 + (column - 13) * 18.0;
        chroma = 45.0 - std::abs(column - 14.5) * 6.0;
    } else if (column <= 19) {
        L = 35.0 + (column - 17) * 20.0 + row;
        hue += column * 0.12;
        chroma = 14.0 + (column - 17) * 4.0;
    } else {
        L = 20.0 + (column - 20) * 28.0 + row * 1.5;
        hue += column * 0.19;
        chroma = 20.0 + (column - 20) * 6.0;
    }
    if (film) L = 4.0 + L * 0.98;
    return FromLab(L, chroma * std::cos(hue), chroma * std::sin(hue));
}

inline synth::TargetColours TargetOf(Layout layout, bool film = false) {
    synth::TargetColours colours;
    for (int r = 0; r < 12; ++r) {
        for (int c = 1; c <= ColumnsInRow(layout, r + 1); ++c) colours.grid[r][c - 1] = GridColour(r, c, film);
    }
    const double light = film ? 93.0 : 92.0, dark = film ? 3.0 : 6.0;
    for (int s = 0; s < 24; ++s) colours.neutrals[s] = FromLab(light - (light - dark) * s / 23.0, 0.0, 0.0);
    return colours;
}

// The looks of the two media around the patches: a print's white paper on
// the gray lid of a flatbed, a film's dark base in a black holder.
inline void SetMedia(bool film, synth::ScanOptions& options) {
    if (film) {
        options.paper = {2.2, 2.3, 2.0, true};
        options.bed = {0.4, 0.4, 0.35, true};
    }
}

// A scan in the finder's terms, at 16 bits or reduced to 8.
struct FinderScan {
    int width = 0, height = 0;
    std::vector<uint16_t> wide;
    std::vector<uint8_t> narrow;
    bool eightBit = false;

    analysis::ScanView View() const {
        analysis::ScanView view;
        view.width = width;
        view.height = height;
        view.bitsPerSample = eightBit ? 8 : 16;
        view.stride = width * 3;
        view.pixels = eightBit ? static_cast<const void*>(narrow.data()) : static_cast<const void*>(wide.data());
        return view;
    }
};

inline FinderScan ForFinder(const synth::SynthScan& scan, bool eightBit) {
    FinderScan out;
    out.width = scan.width;
    out.height = scan.height;
    out.eightBit = eightBit;
    if (!eightBit) {
        out.wide = scan.pixels;
        return out;
    }
    // As the sampling plane holds it: through a gamma of 1/1.8, eight bits.
    std::vector<uint8_t> gamma(65536);
    for (size_t v = 0; v < gamma.size(); ++v)
        gamma[v] = static_cast<uint8_t>(std::lround(255.0 * std::pow(v / 65535.0, 1.0 / 1.8)));
    out.narrow.resize(scan.pixels.size());
    for (size_t i = 0; i < scan.pixels.size(); ++i) out.narrow[i] = gamma[scan.pixels[i]];
    return out;
}

// One synthetic scan of the test range: the layout and media of the
// target, the depth handed to the finder, and what the scanner did.
struct ScanCase {
    Layout layout = Layout::Full;
    bool film = false;
    bool eightBit = false;
    int width = 1500, height = 1000;
    double angle = 0.4;
    double noise = 48.0;
    double blur = 0.0;
    int dust = 0;
    double patchFill = 0.9;
};

inline FinderScan RenderCase(const ScanCase& c, synth::SynthScan& truth) {
    synth::ScanOptions options;
    options.width = c.width;
    options.height = c.height;
    options.angleDegrees = c.angle;
    options.noise = c.noise;
    options.blur = c.blur;
    options.dustSpecks = c.dust;
    options.patchFill = c.patchFill;
    SetMedia(c.film, options);
    truth = synth::SynthScan{};
    synth::RenderScan(TargetOf(c.layout, c.film), options, truth);
    return ForFinder(truth, c.eightBit);
}

}  // namespace tqx::testing
