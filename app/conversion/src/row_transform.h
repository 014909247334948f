// A LittleCMS transform over a batch of rows on every core: transforms are
// thread-safe, so the batch is cut into bands of rows, one per thread.
#pragma once

#include <lcms2.h>

#include <cstddef>
#include <cstdint>

namespace tqx::conversion {

void TransformRows(cmsHTRANSFORM transform, const uint8_t* in, size_t inRowBytes, uint8_t* out, size_t outRowBytes,
                   uint32_t width, uint32_t rows);

}  // namespace tqx::conversion
