// Quarter turns of pixels of whole bytes, the bulk of every portrait scan's
// turn to landscape: walked and grouped so that a full-size scan moves at a
// good share of the memory's speed.
#pragma once

#include <cstdint>

#include "rotation/kernels.h"

namespace tqx::analysis {

// Moves the source tile of a srcWidth x srcHeight plane of Bytes-byte pixels
// (1, 2, 3, 4 or 6) to its place in the destination: source (x, y) goes to
// (H - 1 - y, x) when clockwise, to (y, W - 1 - x) otherwise.
template <int Bytes, bool Clockwise>
void QuarterTurn(const RotatePlane& source, const RotatePlane& destination, int32_t srcWidth, int32_t srcHeight,
                 const RotateRect& tile);

}  // namespace tqx::analysis
