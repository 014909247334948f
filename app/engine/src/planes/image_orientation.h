// The orientation a TIFF file records (tag 274): which corner its first row
// and column belong to. Scans from other programs may be stored turned or
// mirrored and say so only there; the image is brought upright, top-left
// first, as every other step expects.
#pragma once

#include "engine/planes/image_file.h"

namespace tqx::engine {

// TIFF orientation values 1-8; anything else is taken as 1 (upright).
// False when there is no memory for the turned copy (the image is unchanged).
bool MakeUpright(RasterImage& image, int orientation);

}  // namespace tqx::engine
