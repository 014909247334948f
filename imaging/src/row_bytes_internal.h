// Row lengths without the 32-bit limit of the public RowBytes, for the
// library's own address arithmetic.
#pragma once

#include <cstdint>

namespace imaging::detail {

int64_t RowBytes64(int32_t bitsPerPixel, int32_t alignment, int64_t width);

// The depth a row is laid out with: 48 bits in four channels take four
// 16-bit words, a planar 24-bit row is one 8-bit plane, a padded one 32 bits.
int32_t StoredBitsPerPixel(int32_t bitsPerPixel, int32_t layout);

}  // namespace imaging::detail
