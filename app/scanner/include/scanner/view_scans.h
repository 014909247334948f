// The scans of what the image view shows. The view draws the preview of the
// whole bed one pixel for one: the preview's resolution is the one that fits
// the bed into the view's picture, and a frame the operator draws on it is
// an area of the bed. These map view pixels to bed units and drive the
// scanner object, which knows only the bed.
#pragma once

#include <cstdint>

#include "base/geometry.h"
#include "base/result.h"
#include "base/step_progress.h"
#include "engine/planes/image_file.h"
#include "scanner/cscan.h"

namespace tqx::scanner {

// The image view's picture when a front end has none of its own.
inline constexpr base::ViewRect kDefaultPicture{0, 0, 576, 768};

// The bed of bedWidth x bedHeight units fitted into picture: the whole bed
// at the smaller of the two snapped resolutions.
ScanArea BedInPicture(const base::ViewRect& picture, uint16_t bedWidth, uint16_t bedHeight, const CScan& scanner);

// A frame drawn on the picture as an area of the bed, integer arithmetic
// throughout. A frame dragged beyond the picture is cut at the bed's edges
// (the scanner's 16-bit fields would otherwise wrap round). The resolution
// makes the longer side about 1.25 view widths.
ScanArea FrameOnBed(const base::ViewRect& frame, const base::ViewRect& picture, uint16_t bedWidth, uint16_t bedHeight,
                    const CScan& scanner);

// The preview: the whole bed at 8 bits, gamma-encoded. 2122 when the
// scanner reports no scanning area.
base::Result<engine::RasterImage> PreviewBed(CScan& scanner, const base::ViewRect& picture, bool film,
                                             base::StepProgress& progress);

// The final scan of a frame at the scanner's deepest depth, as the lines
// came (CScan::Scan). 2007, with no command sent, for an empty frame.
base::Result<engine::RasterImage> ScanFrame(CScan& scanner, const base::ViewRect& frame, const base::ViewRect& picture,
                                            bool film, base::StepProgress& progress);

}  // namespace tqx::scanner
