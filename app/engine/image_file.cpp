/*
 * Recognises TIFF and PNG files by their first bytes and hands reading to the per-format readers.
 * It also holds the size and format checks that those readers and the writers share. ReadImageFile
 * fills the caller's image only after a reader succeeds.
 */
#include "engine/image_file.h"

#include <array>
#include <cstring>
#include <fstream>

#include "engine/image_file_formats.h"

namespace tqx {
namespace image_file {

bool AllocatePixels(RasterImage& image, std::string& error) {
    if (image.width <= 0 || image.height <= 0) {
        error = "the image has no pixels";
        return false;
    }
    // Each dimension is capped before multiplying, so the byte count below stays well within
    // uint64_t.
    if (static_cast<uint32_t>(image.width) > kMaxDimension || static_cast<uint32_t>(image.height) > kMaxDimension) {
        error = "the image is too large";
        return false;
    }
    const uint64_t bytes = static_cast<uint64_t>(image.RowBytes()) * static_cast<uint64_t>(image.height);
    if (bytes > kMaxImageBytes) {
        error = "the image is too large";
        return false;
    }
    image.pixels.assign(static_cast<size_t>(bytes), 0);
    return true;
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
    // A larger buffer is accepted; only a shortfall is refused.
    if (image.pixels.size() < image.RowBytes() * static_cast<size_t>(image.height)) {
        error = "the pixel buffer is smaller than the image";
        return false;
    }
    return true;
}

}  // namespace image_file

namespace {

enum class FileKind { Unknown, Tiff, Png };

FileKind DetectKind(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.string();
        return FileKind::Unknown;
    }
    std::array<unsigned char, 8> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    const auto got = static_cast<size_t>(in.gcount());
    static constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A PNG needs all eight signature bytes, so a shorter file cannot match.
    if (got == 8 && std::memcmp(head.data(), kPngSignature, 8) == 0) {
        return FileKind::Png;
    }
    // TIFF is "II" (little-endian) with 42 or 43 then 0, or "MM" (big-endian) with 0 then 42 or
    // 43: the classic and BigTIFF version numbers in each byte order.
    if (got >= 4 && ((head[0] == 'I' && head[1] == 'I' && (head[2] == 42 || head[2] == 43) && head[3] == 0) ||
                     (head[0] == 'M' && head[1] == 'M' && head[2] == 0 && (head[3] == 42 || head[3] == 43)))) {
        return FileKind::Tiff;
    }
    error = path.string() + " is neither a TIFF nor a PNG file";
    return FileKind::Unknown;
}

}  // namespace

bool ReadImageFile(const std::filesystem::path& path, RasterImage& image, std::string& error) {
    // Reading goes into a local image, so a failed read leaves the caller's image as it was.
    RasterImage result;
    bool ok = false;
    switch (DetectKind(path, error)) {
    case FileKind::Tiff:
        ok = image_file::ReadTiff(path, result, error);
        break;
    case FileKind::Png:
        ok = image_file::ReadPng(path, result, error);
        break;
    case FileKind::Unknown:
        // DetectKind has already set error.
        return false;
    }
    if (ok) {
        image = std::move(result);
    }
    return ok;
}

}  // namespace tqx
