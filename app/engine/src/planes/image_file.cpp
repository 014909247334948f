/*
 * Reads TIFF and PNG scan files into a RasterImage and writes them back, through the per-format
 * readers and writers. ReadImageFile picks the format from the file's first bytes, dispatches to
 * that reader, and turns the reader's one-line reason into a Status. The shared helpers check a
 * header's declared size before any allocation, let readers grow the pixel buffer row by row, and
 * vet images handed to a writer. The plane-size limit can be changed through the TQX_MAX_IMAGE_MB
 * environment variable.
 */
#include "engine/planes/image_file.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>

#include "planes/image_file_formats.h"
#include "base/regular_file.h"
#include "base/string_table.h"

namespace tqx::engine {
namespace image_file {

namespace {

constexpr uint64_t kMegabyte = uint64_t{1} << 20;
constexpr int kPlaneChannels = 3;  // grey is spread to R, G and B

// Rounds up: 1 byte counts as 1 MB, and 1 MiB plus one byte as 2.
uint64_t Megabytes(uint64_t bytes) { return (bytes + kMegabyte - 1) / kMegabyte; }

}  // namespace

bool CheckDeclaredSize(uint64_t width, uint64_t height, int bitsPerSample, const ImageLimits& limits,
                       std::string& error) {
    if (width == 0 || height == 0) {
        error = "the image has no pixels";
        return false;
    }
    // Beyond kMaxDimension the sizes would not even fit the image's counts.
    const bool tooWide = width > kMaxDimension || height > kMaxDimension;
    // Grey counts as three channels because it is spread to RGB. For example, 4000 x 3000 at 16
    // bits gives 4000 * 3000 * 3 * 2 = 72,000,000 bytes. With both sides at most 2^20, the product
    // stays far below 2^64.
    const uint64_t planeBytes = tooWide ? 0 : width * height * kPlaneChannels * (bitsPerSample > 8 ? 2u : 1u);
    // An oversized side skips the multiplication and goes straight to the refusal.
    if (!tooWide && planeBytes <= limits.maxPlaneBytes) return true;
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    // For the example above the reason reads "4000 x 3000 pixels need 69 MB of image planes",
    // since 72,000,000 bytes round up to 69 MiB.
    const std::string beyond =
        tooWide ? ", more than " + std::to_string(kMaxDimension) + " on a side"
                : " need " + std::to_string(Megabytes(planeBytes)) + " MB of image planes, more than the " +
                      std::to_string(limits.maxPlaneBytes / kMegabyte) + " MB allowed";
    error = base::FormatMessage(base::msg::kImageTooLarge, size + beyond);
    return false;
}

void PrepareRows(RasterImage& image, int32_t width, int32_t height, int bitsPerSample, int channels) {
    image.width = width;
    image.height = height;
    image.bitsPerSample = bitsPerSample;
    image.channels = channels;
    image.pixels.clear();
    // Only capacity is reserved here, and pixels stays empty until AppendRow adds rows.
    image.pixels.reserve(image.RowBytes() * static_cast<size_t>(height));
}

uint8_t* AppendRow(RasterImage& image) {
    const size_t start = image.pixels.size();
    // resize zero-fills, so a row the decoder never writes stays black.
    image.pixels.resize(start + image.RowBytes());
    return image.pixels.data() + start;
}

bool CheckWritable(const RasterImage& image, std::string& error) {
    if (image.bitsPerSample != 8 && image.bitsPerSample != 16) {
        error = "only 8 or 16 bits per sample can be written";
        return false;
    }
    if (image.channels != 1 && image.channels != 3) {
        error = "only grey or RGB images can be written";
        return false;
    }
    if (image.width <= 0 || image.height <= 0) {
        error = "the image has no pixels";
        return false;
    }
    // The buffer may be larger than the image, and the writers use only the first height rows.
    if (image.pixels.size() < image.RowBytes() * static_cast<size_t>(image.height)) {
        error = "the pixel buffer is smaller than the image";
        return false;
    }
    return true;
}

}  // namespace image_file

// A missing, empty or unusable value keeps the default limit. "512" gives 512 MiB, while "0",
// "-1", "512MB" or a value too big for bytes are ignored.
ImageLimits ImageLimits::FromEnvironment() {
    ImageLimits limits;
    const char* text = std::getenv("TQX_MAX_IMAGE_MB");
    if (text == nullptr || *text == '\0') return limits;
    uint64_t megabytes = 0;
    const char* last = text + std::strlen(text);
    const auto [end, error] = std::from_chars(text, last, megabytes);
    // The division bound ensures megabytes times kMegabyte cannot overflow.
    if (error == std::errc() && end == last && megabytes > 0 && megabytes <= UINT64_MAX / image_file::kMegabyte)
        limits.maxPlaneBytes = megabytes * image_file::kMegabyte;
    return limits;
}

base::Status CheckDeclaredImageSize(uint64_t width, uint64_t height, int bitsPerSample, const ImageLimits& limits) {
    std::string error;
    if (!image_file::CheckDeclaredSize(width, height, bitsPerSample, limits, error))
        return base::Message::Verbatim(error);
    return {};
}

namespace {

enum class FileKind { Unknown, Tiff, Png };

FileKind DetectKind(const std::filesystem::path& path, std::string& error) {
    // A FIFO or a device would block the open or feed the decoders no file.
    if (!base::IsRegularFile(path) && std::filesystem::exists(path)) {
        error = path.string() + " is not a regular file";
        return FileKind::Unknown;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.string();
        return FileKind::Unknown;
    }
    std::array<unsigned char, 8> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    // gcount gives how many bytes a short file actually supplied.
    const auto got = static_cast<size_t>(in.gcount());
    static constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A PNG needs all eight signature bytes.
    if (got == 8 && std::memcmp(head.data(), kPngSignature, 8) == 0) {
        return FileKind::Png;
    }
    // TIFF starts with "II" (little-endian) or "MM" (big-endian), followed by 42 for classic TIFF
    // or 43 for BigTIFF in that byte order.
    if (got >= 4 && ((head[0] == 'I' && head[1] == 'I' && (head[2] == 42 || head[2] == 43) && head[3] == 0) ||
                     (head[0] == 'M' && head[1] == 'M' && head[2] == 0 && (head[3] == 42 || head[3] == 43)))) {
        return FileKind::Tiff;
    }
    error = path.string() + " is neither a TIFF nor a PNG file";
    return FileKind::Unknown;
}

}  // namespace

base::Result<RasterImage> ReadImageFile(const std::filesystem::path& path, const ImageLimits& limits) {
    RasterImage image;
    std::string error;
    bool ok = false;
    try {
        // For Unknown, ok stays false and error already holds DetectKind's reason.
        switch (DetectKind(path, error)) {
        case FileKind::Tiff:
            ok = image_file::ReadTiff(path, limits, image, error);
            break;
        case FileKind::Png:
            ok = image_file::ReadPng(path, limits, image, error);
            break;
        case FileKind::Unknown:
            break;
        }
    } catch (const std::bad_alloc&) {
        // Any reader's failed allocation becomes the out-of-memory message.
        return base::Message{base::msg::kNotEnoughMemory};
    }
    // The reader's reason is passed on word for word.
    if (!ok) return base::Message::Verbatim(error);
    return image;
}

base::Status WriteTiff(const std::filesystem::path& path, const RasterImage& image) {
    std::string error;
    // Converts the TIFF writer's reason string into a Status.
    if (!image_file::WriteTiffFile(path, image, error)) return base::Message::Verbatim(error);
    return {};
}

base::Status WritePng(const std::filesystem::path& path, const RasterImage& image) {
    std::string error;
    // Converts the PNG writer's reason string into a Status.
    if (!image_file::WritePngFile(path, image, error)) return base::Message::Verbatim(error);
    return {};
}

}  // namespace tqx::engine
