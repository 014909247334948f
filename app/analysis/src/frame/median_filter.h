// The five-point diagonal median that removes dust and sensor noise before
// texture and edge tests.
#pragma once

#include <cstdint>

#include "frame/image_block.h"

namespace tqx::analysis {

// Smallest block the filter accepts in either direction.
inline constexpr int32_t kMinFilterSize = 3;

// Fills destination (width × height bytes, rows of width) with the median of
// each pixel's diagonal cross in one channel. On the border the cross is
// moved onto the nearest diagonal neighbour so that all five values come from
// the block. Returns 0, leaving destination alone, for blocks under 3 × 3.
int MedianFilterX5(const ImageBlock& block, uint8_t* destination, int channel);

}  // namespace tqx::analysis
