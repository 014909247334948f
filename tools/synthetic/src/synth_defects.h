// What a real scanner adds to the ideal picture of a target: dust on the
// glass and the blur of its optics. Applied before the sensor noise, so that
// the noise stays as strong as asked.
#pragma once

#include <algorithm>
#include <cstdint>

#include "synthetic/synth_scan.h"

namespace tqx::synth {

// A sensor value as its 16-bit sample code: rounded, held to the code range.
inline uint16_t ToCode(float value) { return static_cast<uint16_t>(std::clamp(value + 0.5f, 0.0f, 65535.0f)); }

// Round specks (radius 0.7 to 4 pixels), dark or light, at reproducible
// places from seed.
void SprinkleDust(SynthScan& scan, int specks, uint32_t seed);

// A Gaussian blur of standard deviation sigma pixels, separable, clamped at
// the borders.
void BlurScan(SynthScan& scan, double sigma);

}  // namespace tqx::synth
