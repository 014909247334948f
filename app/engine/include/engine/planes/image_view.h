// A borrowed image: what a function that only reads an image takes, whoever
// owns the pixels (a scan read from a file, a plane of the target image).
// It never outlives the image it was made from.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tqx::engine {

// Interleaved samples, rows top to bottom. Samples of 8 bits take one byte,
// wider ones (up to 16 bits) a native uint16_t word.
struct ImageView {
    const uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    size_t stride = 0;       // bytes from one row to the next
    int channels = 3;        // 1 (grey) or 3 (RGB)
    int bitsPerSample = 8;   // 8 to 16

    size_t BytesPerSample() const { return bitsPerSample > 8 ? 2 : 1; }
    bool IsEmpty() const { return pixels == nullptr || width <= 0 || height <= 0; }
};

}  // namespace tqx::engine
