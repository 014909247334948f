// PNG through libpng: any colour type is expanded to 8- or 16-bit grey or
// RGB, alpha dropped. libpng reports errors by longjmp, so the functions that
// arm it hold only plain values; buffers live in their callers.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/image_file_formats.h"

namespace tqx::image_file {
namespace {

// Fast compression: scans are large and written often by tools and tests.
constexpr int kPngCompressionLevel = 1;

// Handed to libpng as its error pointer; the text stays all zero bytes until the first error is
// recorded.
struct PngError {
    char text[256] = {};
};

// Keeps only the first message, cut to 255 characters, then jumps to the setjmp that the running
// helper armed, which makes that helper return false. Control never comes back here.
void OnPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<PngError*>(png_get_error_ptr(png));
    if (error && error->text[0] == '\0') {
        std::snprintf(error->text, sizeof error->text, "%s", message ? message : "unknown PNG error");
    }
    png_longjmp(png, 1);
}

// Warnings are dropped so that libpng prints nothing.
void OnPngWarning(png_structp, png_const_charp) {}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Copies the first byte of the value 1: that byte is 1 only when the low byte is stored first.
bool IsLittleEndianHost() {
    const uint16_t probe = 1;
    uint8_t first = 0;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

struct PngHeader {
    png_uint_32 width = 0, height = 0;
    int bits = 0, channels = 0;
};

// Reads the header and sets the transformations to 8/16-bit grey or RGB.
bool ReadPngHeader(png_structp png, png_infop info, std::FILE* file, PngHeader* header) {
    // Every libpng error raised below lands here. A longjmp skips destructors, so this function
    // holds only plain values.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_init_io(png, file);
    // A declared width or height above kMaxDimension fails inside png_read_info, before any pixel
    // buffer exists.
    png_set_user_limits(png, kMaxDimension, kMaxDimension);
    png_read_info(png, info);
    // Palettes become RGB, grey below 8 bits becomes 8-bit grey, and tRNS becomes alpha, which the
    // next call strips.
    png_set_expand(png);
    png_set_strip_alpha(png);
    // PNG stores 16-bit samples big-endian while RasterImage holds native words. For example, the
    // bytes 12 34 are swapped to 34 12 so a little-endian host reads 0x1234.
    if (png_get_bit_depth(png, info) == 16 && IsLittleEndianHost()) {
        png_set_swap(png);
    }
    // Makes png_read_image deliver whole rows of an interlaced file.
    png_set_interlace_handling(png);
    // Needed so that the getters below report the layout after the transformations. For example, a
    // palette image reports 3 channels of 8 bits.
    png_read_update_info(png, info);
    header->width = png_get_image_width(png, info);
    header->height = png_get_image_height(png, info);
    header->bits = png_get_bit_depth(png, info);
    header->channels = png_get_channels(png, info);
    return true;
}

// Each entry of rows must already point at a row that is png_get_rowbytes long.
bool ReadPngRows(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

std::vector<png_bytep> RowPointers(RasterImage& image) {
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    for (int32_t y = 0; y < image.height; ++y) {
        rows[static_cast<size_t>(y)] = image.Row(y);
    }
    return rows;
}

bool ReadPngFile(std::FILE* file, png_structp png, png_infop info, RasterImage& image, const PngError& pngError,
                 std::string& error) {
    PngHeader header;
    if (!ReadPngHeader(png, info, file, &header)) {
        error = std::string("bad PNG header: ") + pngError.text;
        return false;
    }
    // Any layout the transformations could not bring to 8- or 16-bit grey or RGB is refused here,
    // before allocation.
    if ((header.bits != 8 && header.bits != 16) || (header.channels != 1 && header.channels != 3)) {
        error = "PNG of an unsupported pixel layout";
        return false;
    }
    image.width = static_cast<int32_t>(header.width);
    image.height = static_cast<int32_t>(header.height);
    image.bitsPerSample = header.bits;
    image.channels = header.channels;
    if (!AllocatePixels(image, error)) {
        return false;
    }
    // Keeps png_read_image from writing past a row. For example, a width of 100 in 16-bit RGB must
    // give 600 bytes on both sides.
    if (png_get_rowbytes(png, info) != image.RowBytes()) {
        error = "PNG rows do not match the image width";
        return false;
    }
    std::vector<png_bytep> rows = RowPointers(image);
    if (!ReadPngRows(png, info, rows.data())) {
        error = std::string("PNG data is damaged or cut short: ") + pngError.text;
        return false;
    }
    return true;
}

// The write steps get their own jump point. The swap is set after png_write_info so that native
// words go out big-endian.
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

// The FILE closes when file goes out of scope, after the libpng structs have been destroyed.
bool ReadPng(const std::filesystem::path& path, RasterImage& image, std::string& error) {
    FileHandle file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = "cannot open " + path.string();
        return false;
    }
    PngError pngError;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &pngError, OnPngError, OnPngWarning);
    // A failure to create either struct is reported as lack of memory.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "not enough memory to read PNG";
        return false;
    }
    const bool ok = ReadPngFile(file.get(), png, info, image, pngError, error);
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

}  // namespace tqx::image_file

namespace tqx {

bool WritePng(const std::filesystem::path& path, const RasterImage& image, std::string& error) {
    using namespace image_file;
    // An image that CheckWritable refuses is rejected before any file is created.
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
    // The fflush pushes out bytes still held by stdio, so a write failure such as a full disk
    // shows up here, not silently at fclose.
    png_destroy_write_struct(&png, &info);
    if (std::fflush(file.get()) != 0 || std::ferror(file.get())) {
        ok = false;
    }
    if (!ok) {
        // libpng's text is appended only when an error was recorded.
        error = "cannot write " + path.string() + (pngError.text[0] ? std::string(": ") + pngError.text : "");
    }
    return ok;
}

}  // namespace tqx
