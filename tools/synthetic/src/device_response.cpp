/*
 * Simulates the scanner's colour response: a fixed linear matrix mixed with crosstalk between
 * channels, then a power per channel, then a black offset and a gain, giving unrounded 16-bit
 * codes for an XYZ colour.
 */
#include <algorithm>
#include <cmath>

#include "synthetic/synth_scan.h"

namespace tqx::synth {

DeviceResponse DefaultResponse() {
    // A wide-gamut linear response (every printed or filmed colour stays
    // positive), mixed with 4 % crosstalk into each neighbouring channel.
    constexpr double kWide[3][3] = {{1.3460, -0.2556, -0.0511}, {-0.5446, 1.5082, 0.0205}, {0.0, 0.0, 1.2123}};
    constexpr double kCrosstalk = 0.04;
    DeviceResponse response{};
    for (int out = 0; out < 3; ++out) {
        for (int in = 0; in < 3; ++in) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k) {
                // Each output channel takes 0.92 of its own row and 0.04 of each of the other two,
                // so the weights sum to 1.
                const double mix = out == k ? 1.0 - 2.0 * kCrosstalk : kCrosstalk;
                sum += mix * kWide[k][in];
            }
            response.matrix[out][in] = sum;
        }
    }
    response.exponent[0] = 1.06;
    response.exponent[1] = 0.97;
    response.exponent[2] = 1.03;
    response.black = 0.012;
    response.gain = 0.93;
    return response;
}

std::array<double, 3> DeviceCodes(const DeviceResponse& response, double X, double Y, double Z) {
    const double xyz[3] = {X / 100.0, Y / 100.0, Z / 100.0};
    std::array<double, 3> codes{};
    for (int c = 0; c < 3; ++c) {
        double linear = 0.0;
        for (int k = 0; k < 3; ++k) {
            linear += response.matrix[c][k] * xyz[k];
        }
        // Linear values are clamped to 0..1 before the power, so a negative mix gives the black
        // level. Example: linear 0 gives 0.012 × 65535 ≈ 786, and linear 1 gives 0.942 × 65535 ≈
        // 61734.
        linear = std::clamp(linear, 0.0, 1.0);
        const double level = response.black + response.gain * std::pow(linear, response.exponent[c]);
        codes[c] = std::clamp(level, 0.0, 1.0) * 65535.0;
    }
    return codes;
}

}  // namespace tqx::synth
