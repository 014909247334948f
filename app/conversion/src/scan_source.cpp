#include "scan_source.h"

#include <array>
#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

#include "engine/planes/image_file.h"
#include "engine/planes/tiff_handle.h"

namespace tqx::conversion {

int ScanLayout::ColourChannels() const {
    switch (model) {
    case ColourModel::Gray: return 1;
    case ColourModel::Cmyk: return 4;
    case ColourModel::Rgb:
    case ColourModel::Lab: return 3;
    }
    return 3;
}

namespace {

bool IsTiff(const std::filesystem::path& path) {
    std::array<unsigned char, 4> head{};
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    if (in.gcount() != 4) return false;
    return (head[0] == 'I' && head[1] == 'I' && (head[2] == 42 || head[2] == 43) && head[3] == 0) ||
           (head[0] == 'M' && head[1] == 'M' && head[2] == 0 && (head[3] == 42 || head[3] == 43));
}

// A contiguous RGB TIFF read scanline by scanline: libtiff decodes one strip
// at a time, so memory stays at a strip whatever the image's size.
class TiffStripSource : public ScanSource {
public:
    // False when the file is one for the whole-image reader (or unreadable).
    bool Open(const std::filesystem::path& path, bool& notRgb, std::string& error) {
        // Read, not mapped: a mapped file counts its touched pages to the process.
        tiff_ = engine::OpenTiff(path, "rm", engine::ImageLimits::FromEnvironment(), messages_);
        if (!tiff_) {
            error = engine::TiffReason("cannot read TIFF " + path.string(), messages_);
            return false;
        }
        TIFF* t = tiff_.get();
        uint16_t bits = 0, samples = 0, planar = 0, photometric = 0, format = 0, extraCount = 0;
        uint16_t* extra = nullptr;
        TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &layout_.width);
        TIFFGetField(t, TIFFTAG_IMAGELENGTH, &layout_.height);
        TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bits);
        TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &samples);
        TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
        TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLEFORMAT, &format);
        if (!TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric)) photometric = samples >= 3 ? PHOTOMETRIC_RGB : 0;
        if (photometric != PHOTOMETRIC_RGB || samples < 3) {
            notRgb = true;
            return false;
        }
        if ((bits != 8 && bits != 16) || format != SAMPLEFORMAT_UINT || samples > 4 || TIFFIsTiled(t) ||
            planar != PLANARCONFIG_CONTIG) {
            return false;  // left to the whole-image reader, which says why it cannot
        }
        layout_.bits = bits;
        layout_.alpha = samples == 4;
        if (layout_.alpha && TIFFGetField(t, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) && extraCount > 0)
            layout_.alphaKind = extra[0];
        TIFFGetField(t, TIFFTAG_XRESOLUTION, &layout_.xResolution);
        TIFFGetField(t, TIFFTAG_YRESOLUTION, &layout_.yResolution);
        TIFFGetFieldDefaulted(t, TIFFTAG_RESOLUTIONUNIT, &layout_.resolutionUnit);
        TIFFGetFieldDefaulted(t, TIFFTAG_ORIENTATION, &layout_.orientation);
        if (layout_.orientation < ORIENTATION_TOPLEFT || layout_.orientation > ORIENTATION_LEFTBOT)
            layout_.orientation = ORIENTATION_TOPLEFT;
        // A strip-wise read holds little of the image, but a few forged bytes
        // must not make an output of any size: the ceiling holds here too.
        const base::Status fits = engine::CheckDeclaredImageSize(layout_.width, layout_.height, layout_.bits,
                                                                 engine::ImageLimits::FromEnvironment());
        if (!fits) {
            error = fits.Failure().Text();
            return false;
        }
        if (TIFFScanlineSize64(t) < layout_.RowBytes()) return false;
        line_.resize(static_cast<size_t>(TIFFScanlineSize64(t)));
        path_ = path.string();
        return true;
    }

    bool ReadRows(uint8_t* rows, uint32_t count, std::string& error) override {
        const size_t rowBytes = layout_.RowBytes();
        // Rows as long as the image's are decoded in place.
        const bool direct = line_.size() == rowBytes;
        for (uint32_t i = 0; i < count; ++i, ++next_) {
            uint8_t* row = rows + size_t{i} * rowBytes;
            if (TIFFReadScanline(tiff_.get(), direct ? row : line_.data(), next_, 0) < 0) {
                error = engine::TiffReason(
                    path_ + ": TIFF data is damaged or cut short at row " + std::to_string(next_), messages_);
                return false;
            }
            if (!direct) std::memcpy(row, line_.data(), rowBytes);
        }
        return true;
    }

private:
    engine::TiffMessages messages_;
    engine::TiffHandle tiff_;
    std::vector<uint8_t> line_;
    uint32_t next_ = 0;
    std::string path_;
};

// The engine's reader: PNG of any kind, TIFF with separate planes or turned,
// within the image ceiling. It hands back an upright image without alpha.
class WholeImageSource : public ScanSource {
public:
    bool Open(const std::filesystem::path& path, bool& notRgb, std::string& error) {
        base::Result<engine::RasterImage> read = engine::ReadImageFile(path);
        if (!read) {
            error = read.Failure().Text();
            return false;
        }
        image_ = std::move(read).Value();
        if (image_.channels != 3) {
            notRgb = true;
            return false;
        }
        layout_.width = static_cast<uint32_t>(image_.width);
        layout_.height = static_cast<uint32_t>(image_.height);
        layout_.bits = image_.bitsPerSample;
        return true;
    }

    bool ReadRows(uint8_t* rows, uint32_t count, std::string& error) override {
        if (next_ + count > layout_.height) {
            error = "rows beyond the image";
            return false;
        }
        std::memcpy(rows, image_.Row(static_cast<int32_t>(next_)), size_t{count} * layout_.RowBytes());
        next_ += count;
        return true;
    }

private:
    engine::RasterImage image_;
    uint32_t next_ = 0;
};

}  // namespace

std::unique_ptr<ScanSource> OpenScanSource(const std::filesystem::path& path, bool& notRgb, std::string& error) {
    notRgb = false;
    if (IsTiff(path)) {
        auto strips = std::make_unique<TiffStripSource>();
        if (strips->Open(path, notRgb, error)) return strips;
        if (notRgb || !error.empty()) return nullptr;
    }
    auto whole = std::make_unique<WholeImageSource>();
    if (whole->Open(path, notRgb, error)) return whole;
    return nullptr;
}

}  // namespace tqx::conversion
