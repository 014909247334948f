// TIFF written strip by strip: one strip for each batch of rows, uncompressed
// like every TIFF the program writes, with the profile in the ICC tag.
#include <tiffio.h>

#include <vector>

#include "engine/planes/tiff_handle.h"
#include "scan_sink.h"

namespace tqx::conversion {
namespace {

// Lab maps to ICCLAB, the TIFF form of the PT_LabV2 encoding the transform writes.
uint16_t Photometric(ColourModel model) {
    switch (model) {
    case ColourModel::Gray: return PHOTOMETRIC_MINISBLACK;
    case ColourModel::Cmyk: return PHOTOMETRIC_SEPARATED;
    case ColourModel::Lab: return PHOTOMETRIC_ICCLAB;
    case ColourModel::Rgb: return PHOTOMETRIC_RGB;
    }
    return PHOTOMETRIC_RGB;
}

class TiffSink : public ScanSink {
public:
    bool Open(const std::filesystem::path& path, const ScanLayout& layout, uint32_t rowsPerStrip,
              const std::vector<uint8_t>& icc, std::string& error) {
        layout_ = layout;
        path_ = path.string();
        // BigTIFF ("w8") is used once the pixel data reaches 4 GiB, past classic TIFF's 32-bit
        // offsets. For example, 20000 by 20000 16-bit RGB is 2.4 GB and stays classic.
        tiff_ = engine::OpenTiff(path, layout.RowBytes() * layout.height >= (uint64_t{4} << 30) ? "w8" : "w",
                                 engine::ImageLimits{}, messages_);
        if (!tiff_) {
            error = engine::TiffReason("cannot create " + path_, messages_);
            return false;
        }
        TIFF* t = tiff_.get();
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, layout.width);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, layout.height);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(layout.bits));
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, static_cast<uint16_t>(layout.Samples()));
        TIFFSetField(t, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, Photometric(layout.model));
        // INKSET_CMYK marks the four separated samples as cyan, magenta, yellow and black.
        if (layout.model == ColourModel::Cmyk) TIFFSetField(t, TIFFTAG_INKSET, INKSET_CMYK);
        if (layout.alpha) {
            const uint16_t kind = layout.alphaKind;
            // libtiff takes EXTRASAMPLES as a count and a pointer to the kinds, here one kind from
            // the input's layout.
            TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &kind);
        }
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        TIFFSetField(t, TIFFTAG_ORIENTATION, layout.orientation);
        // This must equal the rows RunRows passes to each WriteRows call, because each call
        // becomes exactly one strip; only the last strip may be shorter.
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
        // The resolution is written only when the unit and both values are known, so unknown
        // values are never written as zero.
        if (layout.resolutionUnit != 0 && layout.xResolution > 0 && layout.yResolution > 0) {
            TIFFSetField(t, TIFFTAG_XRESOLUTION, layout.xResolution);
            TIFFSetField(t, TIFFTAG_YRESOLUTION, layout.yResolution);
            TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, layout.resolutionUnit);
        }
        // An empty profile leaves the tag out rather than writing a zero-length one.
        if (!icc.empty()) TIFFSetField(t, TIFFTAG_ICCPROFILE, static_cast<uint32_t>(icc.size()), icc.data());
        return true;
    }

    bool WriteRows(const uint8_t* rows, uint32_t count, std::string& error) override {
        // libtiff takes the strip as writable, but leaves uncompressed data alone.
        const tmsize_t bytes = static_cast<tmsize_t>(layout_.RowBytes() * count);
        // Strips are numbered in call order, so rows must arrive from the top. A write of fewer
        // bytes than given fails the file.
        if (TIFFWriteEncodedStrip(tiff_.get(), strip_++, const_cast<uint8_t*>(rows), bytes) != bytes) {
            error = engine::TiffReason("cannot write " + path_, messages_);
            return false;
        }
        return true;
    }

    bool Finish(std::string& error) override {
        // The handle is closed even when the flush failed. Any error libtiff reported into
        // messages_ along the way also fails the file.
        const bool flushed = TIFFFlush(tiff_.get()) == 1;
        tiff_.reset();
        if (flushed && messages_.firstError.empty()) return true;
        error = engine::TiffReason("cannot write " + path_, messages_);
        return false;
    }

private:
    ScanLayout layout_;
    std::string path_;
    engine::TiffMessages messages_;
    engine::TiffHandle tiff_;
    // This is the index of the strip the next WriteRows call writes.
    uint32_t strip_ = 0;
};

}  // namespace

// This returns null with error set when the file cannot be created. All tags are set before the
// first strip is written.
std::unique_ptr<ScanSink> CreateTiffSink(const std::filesystem::path& path, const ScanLayout& layout,
                                         uint32_t rowsPerStrip, const std::vector<uint8_t>& icc, std::string& error) {
    auto sink = std::make_unique<TiffSink>();
    if (!sink->Open(path, layout, rowsPerStrip, icc, error)) return nullptr;
    return sink;
}

}  // namespace tqx::conversion
