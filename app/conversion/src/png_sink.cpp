// PNG written row by row, with the profile as its iCCP chunk. libpng reports
// errors by longjmp, so the functions that arm it hold only plain values.
#include <png.h>

#include <csetjmp>
#include <cmath>

#include "engine/planes/png_support.h"
#include "scan_sink.h"

namespace tqx::conversion {
namespace {

// Fast compression, as for every PNG the program writes: scans are large.
constexpr int kCompressionLevel = 1;
// Converts dots per inch to pixels per metre.
constexpr double kMetresPerInch = 0.0254;
// These are TIFF's ResolutionUnit codes, which layout.resolutionUnit carries.
constexpr uint16_t kTiffInch = 2, kTiffCentimetre = 3;

int ColourType(const ScanLayout& layout) {
    // CreatePngSink admits only Rgb and Gray, so anything else here is Rgb.
    if (layout.model == ColourModel::Gray) return layout.alpha ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY;
    return layout.alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
}

png_uint_32 PixelsPerMetre(float resolution, uint16_t unit) {
    // 300 per inch gives 300 / 0.0254 = 11811.02, rounded to 11811 per metre.
    if (unit == kTiffInch) return static_cast<png_uint_32>(std::lround(resolution / kMetresPerInch));
    // 100 per centimetre gives 10000 per metre.
    if (unit == kTiffCentimetre) return static_cast<png_uint_32>(std::lround(resolution * 100.0));
    // Any other unit gives 0, and then no pHYs chunk is written.
    return 0;
}

bool WriteHeader(png_structp png, png_infop info, std::FILE* file, const ScanLayout* layout, const uint8_t* icc,
                 png_uint_32 iccBytes) {
    // A libpng error longjmps back to this setjmp with a nonzero value, and the function returns
    // false.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, layout->width, layout->height, layout->bits, ColourType(*layout), PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, kCompressionLevel);
    // An empty profile writes no iCCP chunk.
    if (iccBytes > 0) {
        png_set_iCCP(png, info, "ICC profile", PNG_COMPRESSION_TYPE_BASE, icc, iccBytes);
        // libpng drops a profile it finds wrong for the image: then no file.
        if (!png_get_valid(png, info, PNG_INFO_iCCP)) return false;
    }
    const png_uint_32 x = PixelsPerMetre(layout->xResolution, layout->resolutionUnit);
    const png_uint_32 y = PixelsPerMetre(layout->yResolution, layout->resolutionUnit);
    // Both axes must convert, or the file carries no physical size.
    if (x > 0 && y > 0) png_set_pHYs(png, info, x, y, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    // PNG stores 16-bit samples big-endian, so a little-endian host's rows are swapped as they are
    // written. The swap is set before any row.
    if (layout->bits == 16 && engine::IsLittleEndianHost()) png_set_swap(png);
    return true;
}

bool WriteRowsOf(png_structp png, const uint8_t* rows, uint32_t count, size_t rowBytes) {
    if (setjmp(png_jmpbuf(png))) return false;
    // Rows lie back to back, rowBytes apart, and the offset is computed in size_t.
    for (uint32_t i = 0; i < count; ++i) png_write_row(png, rows + i * rowBytes);
    return true;
}

bool WriteEnd(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) return false;
    // png_write_end writes the trailing chunks and IEND, after the last row.
    png_write_end(png, info);
    return true;
}

class PngSink : public ScanSink {
public:
    ~PngSink() override { png_destroy_write_struct(&png_, &info_); }

    bool Open(const std::filesystem::path& path, const ScanLayout& layout, const std::vector<uint8_t>& icc,
              std::string& error) {
        layout_ = layout;
        path_ = path.string();
        file_.reset(std::fopen(path.c_str(), "wb"));
        // error_ is handed to the handlers as their error pointer, and Failed appends its text
        // when it is not empty.
        png_ = file_ ? png_create_write_struct(PNG_LIBPNG_VER_STRING, &error_, engine::OnPngError, engine::OnPngWarning)
                     : nullptr;
        info_ = png_ ? png_create_info_struct(png_) : nullptr;
        // A failed fopen or struct creation leaves info_ null and fails here too.
        if (!info_ || !WriteHeader(png_, info_, file_.get(), &layout_, icc.data(), static_cast<png_uint_32>(icc.size())))
            return Failed(error);
        return true;
    }

    bool WriteRows(const uint8_t* rows, uint32_t count, std::string& error) override {
        return WriteRowsOf(png_, rows, count, layout_.RowBytes()) || Failed(error);
    }

    bool Finish(std::string& error) override {
        if (!WriteEnd(png_, info_)) return Failed(error);
        // A failed flush or a set error flag means the bytes did not reach the file.
        const bool closed = std::fflush(file_.get()) == 0 && !std::ferror(file_.get());
        file_.reset();
        return closed || Failed(error);
    }

private:
    bool Failed(std::string& error) const {
        // "cannot write out.png" alone, or followed by ": " and libpng's message when error_ holds
        // one.
        error = "cannot write " + path_ + (error_.text[0] ? std::string(": ") + error_.text : std::string());
        return false;
    }

    ScanLayout layout_;
    std::string path_;
    engine::FileHandle file_;
    engine::PngError error_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

}  // namespace

std::unique_ptr<ScanSink> CreatePngSink(const std::filesystem::path& path, const ScanLayout& layout,
                                        const std::vector<uint8_t>& icc, std::string& error) {
    // Only RGB and gray have a PNG colour type here, and other models get no sink.
    if (layout.model != ColourModel::Rgb && layout.model != ColourModel::Gray) return nullptr;
    auto sink = std::make_unique<PngSink>();
    // On a failed Open the sink is destroyed, which closes the file and frees libpng's structs.
    if (!sink->Open(path, layout, icc, error)) return nullptr;
    return sink;
}

}  // namespace tqx::conversion
