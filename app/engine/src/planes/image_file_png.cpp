// PNG through libpng: any colour type is expanded to 8- or 16-bit grey or
// RGB, alpha dropped. libpng reports errors by longjmp, so the functions that
// arm it hold only plain values; buffers live in their callers.
#include <png.h>
#include <sys/types.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/planes/png_support.h"
#include "planes/image_file_formats.h"

namespace tqx::engine::image_file {
namespace {

// Fast compression: scans are large and written often by tools and tests.
constexpr int kPngCompressionLevel = 1;

struct PngHeader {
    png_uint_32 width = 0, height = 0;
    int bits = 0, channels = 0;   // after the transformations
    int fileBitsPerPixel = 0;     // as stored
    bool interlaced = false;
};

// Reads the header and sets the transformations to 8/16-bit grey or RGB.
bool ReadPngHeader(png_structp png, png_infop info, std::FILE* file, PngHeader* header) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_init_io(png, file);
    png_set_user_limits(png, kMaxDimension, kMaxDimension);
    png_read_info(png, info);
    header->fileBitsPerPixel = png_get_bit_depth(png, info) * png_get_channels(png, info);
    header->interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    png_set_expand(png);
    png_set_strip_alpha(png);
    if (png_get_bit_depth(png, info) == 16 && IsLittleEndianHost()) {
        png_set_swap(png);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    header->width = png_get_image_width(png, info);
    header->height = png_get_image_height(png, info);
    header->bits = png_get_bit_depth(png, info);
    header->channels = png_get_channels(png, info);
    return true;
}

bool ReadAllRows(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

// Interlaced rows fill in over seven passes, so they need the whole image
// at once; the deflate bound (PngDataCanHold) keeps that to what the file's
// data can decode to.
bool ReadInterlacedRows(png_structp png, png_infop info, RasterImage& image) {
    for (int32_t y = 0; y < image.height; ++y) AppendRow(image);
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    for (int32_t y = 0; y < image.height; ++y) rows[static_cast<size_t>(y)] = image.Row(y);
    return ReadAllRows(png, info, rows.data());
}

// Plain rows are added one by one as they decode: a file whose data stops
// early never costs the memory of the rows it lacks.
bool ReadPlainRows(png_structp png, png_infop info, RasterImage* image) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    for (int32_t y = 0; y < image->height; ++y) png_read_row(png, AppendRow(*image), nullptr);
    png_read_end(png, info);
    return true;
}

// The image data (IDAT) bytes of a PNG file, from a walk over the chunk
// headers; the file is left at its start.
uint64_t ImageDataBytes(std::FILE* file) {
    constexpr long kSignatureBytes = 8;
    constexpr off_t kCrcBytes = 4;
    uint64_t total = 0;
    unsigned char head[8];  // length, type
    if (std::fseek(file, kSignatureBytes, SEEK_SET) == 0) {
        while (std::fread(head, 1, sizeof head, file) == sizeof head) {
            const uint32_t length = (uint32_t{head[0]} << 24) | (uint32_t{head[1]} << 16) |
                                    (uint32_t{head[2]} << 8) | uint32_t{head[3]};
            if (std::memcmp(head + 4, "IDAT", 4) == 0) total += length;
            if (std::memcmp(head + 4, "IEND", 4) == 0 ||
                fseeko(file, static_cast<off_t>(length) + kCrcBytes, SEEK_CUR) != 0)
                break;
        }
    }
    std::rewind(file);
    return total;
}

// Deflate packs at most 1032 bytes into one, so image data this much smaller
// than the declared pixels is cut short (or forged): it is refused before
// the pixels are allocated.
constexpr uint64_t kDeflateMaxRatio = 1032;

bool PngDataCanHold(uint64_t dataBytes, png_uint_32 width, png_uint_32 height, int bitsPerPixel) {
    const uint64_t packedRow = (static_cast<uint64_t>(width) * static_cast<uint64_t>(bitsPerPixel) + 7) / 8;
    return dataBytes * kDeflateMaxRatio >= packedRow * height;
}

bool ReadPngFile(std::FILE* file, png_structp png, png_infop info, const ImageLimits& limits, RasterImage& image,
                 const PngError& pngError, std::string& error) {
    const uint64_t dataBytes = ImageDataBytes(file);
    PngHeader header;
    if (!ReadPngHeader(png, info, file, &header)) {
        error = std::string("bad PNG header: ") + pngError.text;
        return false;
    }
    if ((header.bits != 8 && header.bits != 16) || (header.channels != 1 && header.channels != 3)) {
        error = "PNG of an unsupported pixel layout";
        return false;
    }
    if (!CheckDeclaredSize(header.width, header.height, header.bits, limits, error)) {
        return false;
    }
    if (!PngDataCanHold(dataBytes, header.width, header.height, header.fileBitsPerPixel)) {
        error = "PNG data is cut short: " + std::to_string(dataBytes) + " bytes of image data cannot hold " +
                std::to_string(header.width) + " x " + std::to_string(header.height) + " pixels";
        return false;
    }
    PrepareRows(image, static_cast<int32_t>(header.width), static_cast<int32_t>(header.height), header.bits,
                header.channels);
    if (png_get_rowbytes(png, info) != image.RowBytes()) {
        error = "PNG rows do not match the image width";
        return false;
    }
    const bool read = header.interlaced ? ReadInterlacedRows(png, info, image) : ReadPlainRows(png, info, &image);
    if (!read) {
        error = std::string("PNG data is damaged or cut short: ") + pngError.text;
        return false;
    }
    return true;
}

bool WritePngRows(png_structp png, png_infop info, std::FILE* file, const RasterImage* image, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image->width), static_cast<png_uint_32>(image->height),
                 image->bitsPerSample, image->channels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, kPngCompressionLevel);
    png_write_info(png, info);
    if (image->bitsPerSample == 16 && IsLittleEndianHost()) {
        png_set_swap(png);
    }
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

}  // namespace

bool ReadPng(const std::filesystem::path& path, const ImageLimits& limits, RasterImage& image, std::string& error) {
    FileHandle file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = "cannot open " + path.string();
        return false;
    }
    PngError pngError;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &pngError, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "not enough memory to read PNG";
        return false;
    }
    // Also when an allocation of ours throws.
    struct ReadStruct {
        png_structp png;
        png_infop info;
        ~ReadStruct() { png_destroy_read_struct(&png, &info, nullptr); }
    } owner{png, info};
    return ReadPngFile(file.get(), png, info, limits, image, pngError, error);
}

bool WritePngFile(const std::filesystem::path& path, const RasterImage& image, std::string& error) {
    if (!CheckWritable(image, error)) {
        return false;
    }
    FileHandle file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        error = "cannot create " + path.string();
        return false;
    }
    PngError pngError;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &pngError, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "not enough memory to write PNG";
        return false;
    }
    // libpng does not write through the row pointers, whatever their type says.
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    for (int32_t y = 0; y < image.height; ++y) {
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(image.Row(y));
    }
    bool ok = WritePngRows(png, info, file.get(), &image, rows.data());
    png_destroy_write_struct(&png, &info);
    if (std::fflush(file.get()) != 0 || std::ferror(file.get())) {
        ok = false;
    }
    if (!ok) {
        error = "cannot write " + path.string() + (pngError.text[0] ? std::string(": ") + pngError.text : "");
    }
    return ok;
}

}  // namespace tqx::engine::image_file
