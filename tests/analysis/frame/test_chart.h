// Generated previews for the frame detection tests: a flat bed with a chart
// of contrasting patches, upright or turned by a few degrees.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "analysis/frame/detection.h"

namespace tqx::testing {

struct Preview {
    int32_t width = 0;
    int32_t height = 0;
    int channels = 3;
    std::vector<uint8_t> pixels;

    analysis::ImageBlock Block() const {
        analysis::ImageBlock b;
        b.bitsPerPixel = channels == 3 ? 24 : 8;
        b.isColour = channels == 3 ? 1 : 0;
        b.stride = width * channels;
        b.width = width;
        b.height = height;
        b.pixels = pixels.data();
        return b;
    }
};

struct ChartPlacement {
    int32_t left = 0, top = 0, width = 0, height = 0;  // before turning
    double degrees = 0.0;  // clockwise on screen, about the chart's centre
};

inline constexpr uint8_t kBedLevel = 235;

inline Preview FlatPreview(int32_t width, int32_t height, uint8_t level, int channels = 3) {
    Preview p{width, height, channels, {}};
    p.pixels.assign(static_cast<size_t>(width) * height * channels, level);
    return p;
}

// Patch values well below the bed and far apart from their neighbours, so
// that the chart's outline and its patches both show as edges.
inline uint8_t PatchLevel(int column, int row, int channel) {
    const unsigned h = static_cast<unsigned>(column * 73 + row * 151 + channel * 37) * 2654435761u;
    return static_cast<uint8_t>(20 + (h >> 24) % 160);
}

// Draws a chart of 8-pixel patches; pixels are sampled at their centre.
inline void DrawChart(Preview& p, const ChartPlacement& c) {
    const double turn = c.degrees * 3.14159265358979323846 / 180.0;
    const double cs = std::cos(turn), sn = std::sin(turn);
    const double cx = c.left + c.width / 2.0, cy = c.top + c.height / 2.0;
    for (int32_t y = 0; y < p.height; ++y) {
        for (int32_t x = 0; x < p.width; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double u = cs * dx + sn * dy + c.width / 2.0;  // chart coordinates
            const double v = -sn * dx + cs * dy + c.height / 2.0;
            if (u < 0 || v < 0 || u >= c.width || v >= c.height) continue;
            for (int ch = 0; ch < p.channels; ++ch) {
                p.pixels[(static_cast<size_t>(y) * p.width + x) * p.channels + ch] =
                    PatchLevel(static_cast<int>(u) / 8, static_cast<int>(v) / 8, ch);
            }
        }
    }
}

inline Preview ChartPreview(int32_t width, int32_t height, const ChartPlacement& c,
                            int channels = 3) {
    Preview p = FlatPreview(width, height, kBedLevel, channels);
    DrawChart(p, c);
    return p;
}

// The chart's corner i (0 top-left, then clockwise) after turning.
inline void ChartCorner(const ChartPlacement& c, int i, double& x, double& y) {
    const double turn = c.degrees * 3.14159265358979323846 / 180.0;
    const double cs = std::cos(turn), sn = std::sin(turn);
    const double u = (i == 1 || i == 2) ? c.width / 2.0 : -c.width / 2.0;
    const double v = (i >= 2) ? c.height / 2.0 : -c.height / 2.0;
    x = c.left + c.width / 2.0 + cs * u - sn * v;
    y = c.top + c.height / 2.0 + sn * u + cs * v;
}

struct Detection {
    int16_t result = 0;
    analysis::TargetFrame frame;
    analysis::FramePoint p[4];
};

inline Detection Detect(const Preview& preview) {
    Detection d;
    d.result = analysis::FindTargetFrame(preview.Block(), d.frame, d.p[0], d.p[1], d.p[2], d.p[3]);
    return d;
}

}  // namespace tqx::testing
