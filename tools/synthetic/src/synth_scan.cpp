/*
 * Renders a synthetic RGB scan of a colour target. RenderScan checks the options, then PlaceMarks
 * sizes and tilts the card to fit the scan and fixes three whole-pixel registration marks.
 * FrameFromMarks inverts the geometry of those marks into a mapping from pixels back to target
 * coordinates. RenderRows walks every pixel, asks SlotAt which palette entry that point shows and
 * writes the entry's device codes, which BuildPalette computes once. Dust, blur and noise follow,
 * in that order, when asked for.
 */
#include "synthetic/synth_scan.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "synth_defects.h"
#include "synthetic/synth_noise.h"

namespace tqx::synth {
namespace {

// Target geometry in pitches, with the upper-left mark at (0, 0): the marks
// and the gray row where the chart has them, the card's edges a pitch
// outside the marks and a little below the gray row.
constexpr double kMarkColumns = it8chart::kMarkColumns;
constexpr double kMarkRows = it8chart::kMarkRows;
constexpr double kNeutralRow = it8chart::kGrayRow;
constexpr double kTargetLeft = -1.0, kTargetRight = kMarkColumns + 1.0;
// The card reaches 15.6 pitches below the upper marks, so it is 16.6 pitches tall, which is the
// extent PlaceMarks fits down the scan.
constexpr double kTargetTop = -1.0, kTargetBottom = 15.6;
constexpr double kTargetCentreColumn = (kTargetLeft + kTargetRight) / 2.0;
constexpr double kTargetCentreRow = (kTargetTop + kTargetBottom) / 2.0;
constexpr double kBedMargin = 0.86;      // of the scan the target may cover
constexpr double kMarkArm = 0.25;        // cross arms, in pitches
constexpr double kMarkHalfWidthPx = 1.2;  // cross line half-width, in pixels
constexpr double kMaxAngleDegrees = 10.0;

// Colour slots of the palette beyond the patches.
constexpr int kNeutralSlot = kGridRows * kGridColumns;
// There is one slot per grid patch in row-major order, then the gray steps, then paper, bed and
// mark.
constexpr int kPaperSlot = kNeutralSlot + kNeutralSteps;
constexpr int kBedSlot = kPaperSlot + 1;
constexpr int kMarkSlot = kBedSlot + 1;
constexpr int kSlotCount = kMarkSlot + 1;

struct Palette {
    std::array<std::array<float, 3>, kSlotCount> codes{};
};

// Each colour is converted to device codes once, through the response, so the per-pixel loop only
// indexes an array. A colour that is not present is shown as paper.
Palette BuildPalette(const TargetColours& colours, const ScanOptions& options) {
    Palette palette;
    const auto put = [&](int slot, const PatchColour& colour) {
        const PatchColour& shown = colour.present ? colour : options.paper;
        const auto codes = DeviceCodes(options.response, shown.X, shown.Y, shown.Z);
        for (int c = 0; c < 3; ++c) {
            palette.codes[slot][c] = static_cast<float>(codes[c]);
        }
    };
    for (int r = 0; r < kGridRows; ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            put(r * kGridColumns + c, colours.grid[r][c]);
        }
    }
    for (int i = 0; i < kNeutralSteps; ++i) {
        put(kNeutralSlot + i, colours.neutrals[i]);
    }
    put(kPaperSlot, options.paper);
    put(kBedSlot, options.bed);
    put(kMarkSlot, PatchColour{1.5, 1.5, 1.2, true});
    return palette;
}

// The pixel-to-target mapping fixed by the integer marks, so that the grid
// derived from the marks lands exactly in the rendered patches.
struct Frame {
    double originX, originY;       // UL
    double columnDx, columnDy;     // target coordinates gained per pixel step in x
    double rowDx, rowDy;           // ... and per pixel step in y
    double markHalfWidth;          // in pitches
    double patchHalf;              // half a patch's side, in pitches
};

// u and v are the pixel offsets of one pitch along a row and down a column, taken from the rounded
// marks. The fields hold the inverse of the matrix they form (adjugate over det), so column =
// columnDx·dx + columnDy·dy and row = rowDx·dx + rowDy·dy for an offset (dx, dy) from UL.
Frame FrameFromMarks(const SynthScan& scan, double patchFill) {
    const double ux = (scan.UR.x - scan.UL.x) / kMarkColumns, uy = (scan.UR.y - scan.UL.y) / kMarkColumns;
    const double vx = (scan.BR.x - scan.UR.x) / kMarkRows, vy = (scan.BR.y - scan.UR.y) / kMarkRows;
    const double det = ux * vy - vx * uy;
    Frame frame{};
    frame.originX = scan.UL.x;
    frame.originY = scan.UL.y;
    frame.columnDx = vy / det;
    frame.columnDy = -vx / det;
    frame.rowDx = -uy / det;
    frame.rowDy = ux / det;
    frame.markHalfWidth = kMarkHalfWidthPx / scan.pitch;
    frame.patchHalf = patchFill / 2.0;
    return frame;
}

// The pitch is the largest that keeps the rotated card's bounding box within 86% of each scan
// side; at angle 0 and height 2000 the vertical bound is 1720 / 16.6 ≈ 103.6 pixels. Below
// kMinimumPitch it returns false without touching scan.
bool PlaceMarks(const ScanOptions& options, SynthScan& scan) {
    const double angle = options.angleDegrees * std::numbers::pi / 180.0;
    const double cosA = std::cos(angle), sinA = std::sin(angle);
    const double across = kTargetRight - kTargetLeft, down = kTargetBottom - kTargetTop;
    const double pitch = std::min(options.width * kBedMargin / (across * std::abs(cosA) + down * std::abs(sinA)),
                                  options.height * kBedMargin / (across * std::abs(sinA) + down * std::abs(cosA)));
    if (pitch < kMinimumPitch) {
        return false;
    }
    // Row direction (cos, sin); column direction at right angles, y downwards.
    const double centreX = options.width / 2.0, centreY = options.height / 2.0;
    // The card centre is rotated, scaled and put on the scan centre to fix UL. UR and BR are
    // stepped from the already rounded UL and UR, so every mark is a whole pixel and
    // FrameFromMarks uses exactly these.
    const double ulX = centreX - pitch * (kTargetCentreColumn * cosA - kTargetCentreRow * sinA);
    const double ulY = centreY - pitch * (kTargetCentreColumn * sinA + kTargetCentreRow * cosA);
    scan.UL = {static_cast<int32_t>(std::lround(ulX)), static_cast<int32_t>(std::lround(ulY))};
    scan.UR = {static_cast<int32_t>(std::lround(scan.UL.x + kMarkColumns * pitch * cosA)),
               static_cast<int32_t>(std::lround(scan.UL.y + kMarkColumns * pitch * sinA))};
    scan.BR = {static_cast<int32_t>(std::lround(scan.UR.x - kMarkRows * pitch * sinA)),
               static_cast<int32_t>(std::lround(scan.UR.y + kMarkRows * pitch * cosA))};
    scan.pitch = pitch;
    return true;
}

// Each bar reaches kMarkArm pitches either way along its axis and halfWidth across it, so a cross
// is half a pitch long and about 2.4 pixels thick.
bool OnCross(double column, double row, double markColumn, double markRow, double halfWidth) {
    const double dc = std::abs(column - markColumn), dr = std::abs(row - markRow);
    return (dc < kMarkArm && dr < halfWidth) || (dr < kMarkArm && dc < halfWidth);
}

// Crosses sit at UL, UR and BR only; no lower-left mark is drawn.
bool OnMark(double column, double row, double halfWidth) {
    return OnCross(column, row, 0.0, 0.0, halfWidth) || OnCross(column, row, kMarkColumns, 0.0, halfWidth) ||
           OnCross(column, row, kMarkColumns, kMarkRows, halfWidth);
}

// Which palette slot a point of the target shows.
int SlotAt(double column, double row, const Frame& frame) {
    if (column < kTargetLeft || column >= kTargetRight || row < kTargetTop || row >= kTargetBottom) {
        return kBedSlot;
    }
    // Patches are squares of side patchFill centred on whole-pitch points. With patchFill 0.8,
    // patchHalf is 0.4, so column 2.35 falls in column 2 and column 2.45 falls in the gap, which
    // shows paper. Grid patches take columns and rows 1 through the grid size.
    const double nearestColumn = std::floor(column + 0.5);
    const bool inColumn = std::abs(column - nearestColumn) < frame.patchHalf;
    const double nearestRow = std::floor(row + 0.5);
    if (inColumn && nearestRow >= 1 && nearestRow <= kGridRows && nearestColumn >= 1 &&
        nearestColumn <= kGridColumns && std::abs(row - nearestRow) < frame.patchHalf) {
        return (static_cast<int>(nearestRow) - 1) * kGridColumns + static_cast<int>(nearestColumn) - 1;
    }
    if (inColumn && std::abs(row - kNeutralRow) < frame.patchHalf && nearestColumn >= 0 &&
        nearestColumn < kNeutralSteps) {
        return kNeutralSlot + static_cast<int>(nearestColumn);
    }
    // Crosses are tested only above the first patch row and between the last patch row and the
    // gray row, and only after the patch tests, so a cross never covers a patch.
    if (row < 0.5 || (row > kGridRows + 0.5 && row < kNeutralRow - 0.5)) {
        if (OnMark(column, row, frame.markHalfWidth)) {
            return kMarkSlot;
        }
    }
    return kPaperSlot;
}

// With blur or dust the noise comes last (AddNoise), as the sensor adds it
// after the optics; otherwise it is added here in the same pass.
void RenderRows(const Palette& palette, const Frame& frame, const ScanOptions& options, bool noisy,
                SynthScan& scan) {
    NoiseSource noise(options.seed, options.noise);
    uint16_t* out = scan.pixels.data();
    for (int y = 0; y < scan.height; ++y) {
        // These are the target coordinates of pixel (0, y); each x step then adds columnDx and
        // rowDx instead of recomputing them.
        const double dx0 = -frame.originX, dy = y - frame.originY;
        double column = dx0 * frame.columnDx + dy * frame.columnDy;
        double row = dx0 * frame.rowDx + dy * frame.rowDy;
        for (int x = 0; x < scan.width; ++x, out += 3) {
            const auto& codes = palette.codes[SlotAt(column, row, frame)];
            for (int c = 0; c < 3; ++c) {
                out[c] = ToCode(noisy ? codes[c] + noise.Sample() : codes[c]);
            }
            column += frame.columnDx;
            row += frame.rowDx;
        }
    }
}

void AddNoise(const ScanOptions& options, SynthScan& scan) {
    // This uses the same seed and the same interleaved sample order as RenderRows, so both paths
    // draw the noise in one sequence.
    NoiseSource noise(options.seed, options.noise);
    for (uint16_t& sample : scan.pixels) {
        sample = ToCode(sample + noise.Sample());
    }
}

bool OptionsUsable(const ScanOptions& options) {
    constexpr int kMaxSide = 65535;
    constexpr double kMaxBlur = 20.0;
    // NaN fails these comparisons, so a NaN angle, noise, blur or patch fill is rejected.
    return options.width > 0 && options.height > 0 && options.width <= kMaxSide && options.height <= kMaxSide &&
           std::abs(options.angleDegrees) <= kMaxAngleDegrees && options.noise >= 0.0 &&
           std::isfinite(options.noise) && options.blur >= 0.0 && options.blur <= kMaxBlur &&
           options.dustSpecks >= 0 && options.patchFill >= 0.5 && options.patchFill <= 1.0;
}

}  // namespace

int RenderScan(const TargetColours& colours, const ScanOptions& options, SynthScan& scan) {
    if (!OptionsUsable(options)) {
        return 0;
    }
    // The scan is built in a local so that on failure the caller's scan stays as it was.
    SynthScan result;
    result.width = options.width;
    result.height = options.height;
    if (!PlaceMarks(options, result)) {
        return 0;
    }
    result.pixels.resize(static_cast<size_t>(result.width) * static_cast<size_t>(result.height) * 3);
    const bool defects = options.blur > 0.0 || options.dustSpecks > 0;
    const bool noisy = options.noise > 0.0;
    // Noise joins the render only when there are no defects; otherwise it waits until dust and
    // blur are done, so blurring cannot smooth it.
    RenderRows(BuildPalette(colours, options), FrameFromMarks(result, options.patchFill), options,
               noisy && !defects, result);
    if (defects) {
        SprinkleDust(result, options.dustSpecks, options.seed);
        BlurScan(result, options.blur);
        if (noisy) AddNoise(options, result);
    }
    scan = std::move(result);
    return 1;
}

}  // namespace tqx::synth
