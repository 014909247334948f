/*
 * Reads the colours of lattice cells from a scan. Each cell's colour is the per-channel median of
 * 8 × 8 samples placed about its lattice point, and its spread is the median of the samples'
 * largest channel difference from that colour. CellTable::Sample maps the area's four corners to
 * lattice coordinates, widens that range by one cell on each side and samples every integer point
 * into a row-major table. At gives nothing until Sample has succeeded.
 */
#include "marks/cells.h"

#include <algorithm>
#include <cmath>

#include "marks/registration.h"

namespace tqx::analysis {
namespace {

// 8 x 8 pixels from -0.28 to +0.28 of a pitch about the cell's centre.
constexpr int kSamplesPerSide = 8;
constexpr double kSampleReach = 0.28;
// 0.56 / 7 = 0.08 of a pitch, so the samples sit at −0.28, −0.20, … , +0.28.
constexpr double kSampleStep = 2.0 * kSampleReach / (kSamplesPerSide - 1);
constexpr int kSamples = kSamplesPerSide * kSamplesPerSide;

// Cells closer than this (in tones) show the same colour even without noise.
constexpr float kSameColour = 0.04f;
// Spreads of 0.03 and 0.04 combine to 0.05 and widen to 0.033, which is below kSameColour, so the
// tolerance stays 0.04.
constexpr float kNoiseWidening = 0.66f;

// Tables beyond this many cells a side would mean a lattice far finer than
// a target filling a good part of the area.
constexpr int32_t kMaxCellsPerSide = 160;

}  // namespace

CellColour SampleCell(const ScanReader& scan, const Lattice& lattice, double i, double j) {
    CellColour cell;
    float channel[3][kSamples];
    float distance[kSamples];
    for (int a = 0; a < kSamplesPerSide; ++a) {
        for (int b = 0; b < kSamplesPerSide; ++b) {
            const double di = -kSampleReach + a * kSampleStep, dj = -kSampleReach + b * kSampleStep;
            const long x = std::lround(lattice.X(i + di, j + dj)), y = std::lround(lattice.Y(i + di, j + dj));
            // A single sample off the scan returns a zero colour with inside false.
            if (x < 0 || y < 0 || x >= scan.Width() || y >= scan.Height()) return cell;
            float rgb[3];
            scan.Pixel(static_cast<int32_t>(x), static_cast<int32_t>(y), rgb);
            for (int c = 0; c < 3; ++c) channel[c][a * kSamplesPerSide + b] = rgb[c];
        }
    }
    // MedianOf reorders its input, so a copy keeps the channel arrays in sample order for the
    // distances below.
    float copy[kSamples];
    for (int c = 0; c < 3; ++c) {
        std::copy(channel[c], channel[c] + kSamples, copy);
        // With 64 samples this is element 32, the upper of the two middle values.
        cell.rgb[c] = MedianOf(copy, kSamples);
    }
    for (int k = 0; k < kSamples; ++k) {
        const float sample[3] = {channel[0][k], channel[1][k], channel[2][k]};
        distance[k] = ColourDistance(sample, cell.rgb);
    }
    cell.spread = MedianOf(distance, kSamples);
    cell.inside = true;
    return cell;
}

float ColourDistance(const float a[3], const float b[3]) {
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

float ColourTolerance(float spreadA, float spreadB) {
    return std::max(kSameColour, kNoiseWidening * std::sqrt(spreadA * spreadA + spreadB * spreadB));
}

bool CellTable::Sample(const ScanReader& scan, const Lattice& lattice, const PixelRect& area) {
    double iLow = 1e300, iHigh = -1e300, jLow = 1e300, jHigh = -1e300;
    for (const auto& [x, y] : {std::pair{area.x0, area.y0}, std::pair{area.x1, area.y0}, std::pair{area.x0, area.y1},
                               std::pair{area.x1, area.y1}}) {
        double i = 0.0, j = 0.0;
        // Any corner without lattice coordinates fails the whole table.
        if (!lattice.Coordinates(x, y, i, j)) return false;
        iLow = std::min(iLow, i);
        iHigh = std::max(iHigh, i);
        jLow = std::min(jLow, j);
        jHigh = std::max(jHigh, j);
    }
    if (iHigh - iLow > kMaxCellsPerSide || jHigh - jLow > kMaxCellsPerSide) return false;
    // One cell more on every side, for a target that reaches past the area.
    i0_ = static_cast<int32_t>(std::floor(iLow)) - 1;
    j0_ = static_cast<int32_t>(std::floor(jLow)) - 1;
    // For i from 2.3 to 10.6: i0_ = 2 − 1 = 1 and columns_ = 11 + 1 − 1 + 1 = 12, covering lattice
    // columns 1 to 12.
    columns_ = static_cast<int32_t>(std::ceil(iHigh)) + 1 - i0_ + 1;
    rows_ = static_cast<int32_t>(std::ceil(jHigh)) + 1 - j0_ + 1;
    // The table must span more columns and rows than the marks' own counts.
    if (columns_ <= it8chart::kMarkColumns || rows_ <= it8chart::kMarkRows) return false;

    const size_t count = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    cells_.assign(count, CellColour{});
    for (int32_t r = 0; r < rows_; ++r) {
        for (int32_t c = 0; c < columns_; ++c) {
            cells_[static_cast<size_t>(r) * static_cast<size_t>(columns_) + static_cast<size_t>(c)] =
                SampleCell(scan, lattice, i0_ + c, j0_ + r);
        }
    }
    return true;
}

const CellColour* CellTable::At(int32_t i, int32_t j) const {
    if (i < i0_ || j < j0_ || i >= i0_ + columns_ || j >= j0_ + rows_) return nullptr;
    const CellColour& cell =
        cells_[static_cast<size_t>(j - j0_) * static_cast<size_t>(columns_) + static_cast<size_t>(i - i0_)];
    // Cells that reach off the scan stay in the table but read as nullptr.
    return cell.inside ? &cell : nullptr;
}

}  // namespace tqx::analysis
