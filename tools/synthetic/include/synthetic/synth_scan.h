// A synthetic scanner for tests and demonstrations: renders a 16-bit RGB
// scan of an IT8.7 target lying on a flat scanner bed, with a known device
// response, and reports where its three registration marks are.
//
// Plain structures and free functions; no global state, so several scans
// (and several simulated scanners) can be rendered side by side.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "chart/it8_chart.h"

namespace tqx::synth {

inline constexpr int kGridRows = it8chart::kRows;
inline constexpr int kGridColumns = it8chart::kColumns;
inline constexpr int kNeutralSteps = it8chart::kGraySteps;

// CIE XYZ, white Y = 100. Positions that are not present show the paper.
struct PatchColour {
    double X = 0.0, Y = 0.0, Z = 0.0;
    bool present = false;
};

struct TargetColours {
    std::array<std::array<PatchColour, kGridColumns>, kGridRows> grid{};  // [row - 1][column - 1]
    std::array<PatchColour, kNeutralSteps> neutrals{};                    // lightest first
};

// How the simulated scanner turns XYZ into its 16-bit codes: a matrix from
// XYZ (white Y = 1) to linear channels with crosstalk between them, then a
// power per channel, then black offset and gain.
struct DeviceResponse {
    double matrix[3][3];
    double exponent[3];
    double black;  // fraction of full scale
    double gain;   // fraction of full scale reached by the D50 white
};

DeviceResponse DefaultResponse();

// The noise-free 16-bit codes (not rounded) of a colour.
std::array<double, 3> DeviceCodes(const DeviceResponse& response, double X, double Y, double Z);

struct ScanOptions {
    int width = 3000;
    int height = 2000;
    double angleDegrees = 0.4;  // clockwise tilt of the target on the bed
    double noise = 48.0;        // standard deviation per sample, in 16-bit codes
    uint32_t seed = 1;
    double blur = 0.0;       // standard deviation of the optics' blur, in pixels
    int dustSpecks = 0;      // specks of dust and lint on the glass
    double patchFill = 0.9;  // share of a pitch a patch covers; 1 leaves no paper between patches
    DeviceResponse response = DefaultResponse();
    PatchColour paper{86.0, 89.0, 74.0, true};  // the target's base between patches
    PatchColour bed{52.0, 54.0, 50.0, true};    // the scanner bed around it
};

struct MarkPoint {
    int32_t x = 0, y = 0;
};

struct SynthScan {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;  // interleaved R, G, B, rows top to bottom
    MarkPoint UL, UR, BR;          // the registration marks
    double pitch = 0.0;            // patch pitch in pixels
};

// The smallest patch pitch rendered: the 10-pixel sampling window must fit
// well inside a patch.
inline constexpr double kMinimumPitch = 16.0;

// Returns 1 with the scan rendered, 0 when the options cannot give a usable
// scan (sizes, angle beyond 10 degrees, negative noise or blur, a patch fill
// outside 0.5 to 1, a pitch below kMinimumPitch).
int RenderScan(const TargetColours& colours, const ScanOptions& options, SynthScan& scan);

}  // namespace tqx::synth
