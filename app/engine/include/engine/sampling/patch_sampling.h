// Averaging the pixels of every patch: the device values of the measurement
// table for the profile builder, and the raw gray-scale values for the
// tonal files.
#pragma once

#include <cstdint>

#include "base/result.h"
#include "engine/sampling/patch_grid.h"
#include "engine/reference/patch_tables.h"
#include "engine/planes/target_image.h"

namespace tqx::engine {

enum class SamplePlane {
    Sampling = 0,  // the profile
    Present = 1,   // the "present" profile
};

// Writes R, G, B (means of the 10 x 10 window, 0..255, not rounded) of the
// layout's records to measurements: the grid positions in row order, then
// the 24 gray-scale steps. Returns the number of records written; fails with
// 2009, nothing written, when a window lies outside the image or the plane
// is missing.
base::Result<int> SamplePatches(const TargetImage& image, SamplePlane plane, int entryCount, bool kodakTarget,
                                MeasurementTable& measurements);

// Truncated integer means of R, G, B over the window at centre, read from
// the raw plane (16-bit samples when bitsPerChannel > 8). False when the
// window lies outside the image.
bool SampleRawWindow(const TargetImage& image, base::PixelPoint centre, uint16_t rgb[3]);

// Words 1-3 of every gray-scale record whose target words are all non-zero,
// from the raw plane. False, with nothing written, when a window lies
// outside the image.
bool SampleNeutralsFromRaw(const TargetImage& image, NeutralTable& neutrals);

}  // namespace tqx::engine
