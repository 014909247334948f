// The "present" rendering of a scan: the raw plane through the gamma table,
// a gentle tone curve and a slight desaturation, reduced to 8 bits. The
// second profile of every run is built from it.
#pragma once

#include <array>

#include "imaging.h"
#include "engine/planes/target_image.h"

namespace tqx::engine {

// The curve for R, G and B alike, output then input on a 0..65535 scale.
inline constexpr std::array<imaging::CurvePoint, 9> kPresentCurve = {{{0, 0},
                                                                       {7710, 5911},
                                                                       {14392, 12850},
                                                                       {22359, 21331},
                                                                       {32768, 32768},
                                                                       {40606, 41634},
                                                                       {49087, 51914},
                                                                       {57054, 60138},
                                                                       {65535, 65535}}};

inline constexpr int16_t kPresentSaturation = -10;

// Fills image.present (8 bits a sample, SampleCount() samples) from the raw
// plane and the gamma table. False, with image.present untouched, when the
// raw plane or the gamma table is not ready, the working image cannot be
// allocated, or the imaging library refuses; the caller then uses the
// gamma table alone. Fits TargetImage's PresentRenderer.
bool RenderPresent(TargetImage& image);

}  // namespace tqx::engine
