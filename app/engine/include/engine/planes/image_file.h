// Reading and writing scans as image files: TIFF (8 or 16 bits per sample,
// through libtiff) and PNG (8 or 16 bits, through libpng).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/result.h"
#include "engine/planes/image_view.h"

namespace tqx::engine {

// An interleaved image in memory, rows top to bottom. 16-bit samples are
// native uint16_t words (two bytes each) in pixels.
struct RasterImage {
    int32_t width = 0;
    int32_t height = 0;
    int bitsPerSample = 8;  // 8 or 16
    int channels = 3;       // 1 (grey) or 3 (RGB)
    std::vector<uint8_t> pixels;

    size_t BytesPerPixel() const { return static_cast<size_t>(channels) * (bitsPerSample / 8); }
    size_t RowBytes() const { return BytesPerPixel() * static_cast<size_t>(width); }
    uint8_t* Row(int32_t y) { return pixels.data() + RowBytes() * static_cast<size_t>(y); }
    const uint8_t* Row(int32_t y) const { return pixels.data() + RowBytes() * static_cast<size_t>(y); }

    // Borrowed by whatever only reads it (pixels null while there are none).
    operator ImageView() const {
        return ImageView{pixels.empty() ? nullptr : pixels.data(), width, height, RowBytes(), channels, bitsPerSample};
    }
};

// The ceiling on what a file may declare, as the bytes of the RGB raw plane
// the image becomes (three samples a pixel at the file's depth, whatever
// its channels). The default holds a 16-bit scan of a full 8.5 x 11.7 inch
// bed at 1200 dpi (about 820 MiB); $TQX_MAX_IMAGE_MB sets another.
inline constexpr uint64_t kDefaultMaxPlaneBytes = uint64_t{1} << 30;

struct ImageLimits {
    uint64_t maxPlaneBytes = kDefaultMaxPlaneBytes;

    // The default, or $TQX_MAX_IMAGE_MB megabytes when that is a positive number.
    static ImageLimits FromEnvironment();
};

// Fails, with the reason, when an image of width x height at bitsPerSample
// is empty or beyond the limits (2116): what every reader checks before it
// allocates, also a reader that never holds the whole image.
base::Status CheckDeclaredImageSize(uint64_t width, uint64_t height, int bitsPerSample, const ImageLimits& limits);

// Reads a TIFF or PNG file (chosen by its content, not its name). Grey,
// RGB and RGBA (alpha dropped) are accepted. A declared size beyond the
// limits is refused before anything is allocated, and the pixel buffer
// grows only with the data actually decoded. A failure is a one-line reason
// (message 2006 when memory runs out).
base::Result<RasterImage> ReadImageFile(const std::filesystem::path& path,
                                        const ImageLimits& limits = ImageLimits::FromEnvironment());

base::Status WriteTiff(const std::filesystem::path& path, const RasterImage& image);
base::Status WritePng(const std::filesystem::path& path, const RasterImage& image);

}  // namespace tqx::engine
