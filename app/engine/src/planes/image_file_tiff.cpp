// TIFF through libtiff: strips of 8- or 16-bit unsigned samples, grey or RGB
// with an optional extra (alpha) sample, chunky or planar. Written files are
// uncompressed RGB or grey in strips, so that large scans write quickly.
#include <tiffio.h>

#include <cstring>
#include <vector>

#include "engine/planes/tiff_handle.h"
#include "planes/image_file_formats.h"
#include "planes/image_orientation.h"

namespace tqx::engine::image_file {
namespace {

// Header values as ReadLayout takes them from the tags; TIFFGetField leaves a field as it is when
// its tag is absent, so a missing width or height stays 0.
struct TiffLayout {
    uint32_t width = 0, height = 0;
    uint16_t bits = 0, samples = 0, planar = PLANARCONFIG_CONTIG, photometric = 0, sampleFormat = SAMPLEFORMAT_UINT;
};

// Accepts only stripped files of 8- or 16-bit unsigned samples that are grey with 1 or 2 samples
// or RGB with 3 or 4 samples, and puts the reason in error otherwise.
bool ReadLayout(TIFF* tiff, TiffLayout& layout, std::string& error) {
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &layout.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &layout.height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &layout.bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &layout.samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &layout.planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &layout.sampleFormat);
    // Without a photometric tag the sample count decides: 3 or more is taken as RGB, fewer as grey
    // with black at zero.
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &layout.photometric)) {
        layout.photometric = layout.samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    }
    if (layout.bits != 8 && layout.bits != 16) {
        error = "TIFF with " + std::to_string(layout.bits) + " bits per sample (8 or 16 are read)";
        return false;
    }
    if (layout.sampleFormat != SAMPLEFORMAT_UINT) {
        error = "TIFF samples are not unsigned integers";
        return false;
    }
    // The second grey sample and the fourth RGB sample are the extra sample; ReadRows reads
    // neither of them.
    const bool grey = layout.photometric == PHOTOMETRIC_MINISBLACK && (layout.samples == 1 || layout.samples == 2);
    const bool rgb = layout.photometric == PHOTOMETRIC_RGB && (layout.samples == 3 || layout.samples == 4);
    if (!grey && !rgb) {
        error = "TIFF is neither grey nor RGB (photometric " + std::to_string(layout.photometric) + ", " +
                std::to_string(layout.samples) + " samples)";
        return false;
    }
    // ReadRows decodes through the scanline calls, which work on strips only.
    if (TIFFIsTiled(tiff)) {
        error = "tiled TIFF files are not read";
        return false;
    }
    return true;
}

// Every strip must lie inside the file before a pixel is allocated: a small
// file whose header declares a huge image fails here, not after gigabytes.
bool StripsInsideFile(TIFF* tiff, uint64_t fileBytes, std::string& error) {
    // Offsets and counts come from the header; checking them against the real file size catches a
    // header that promises more data than the file holds.
    const uint32_t strips = TIFFNumberOfStrips(tiff);
    for (uint32_t s = 0; s < strips; ++s) {
        const uint64_t offset = TIFFGetStrileOffset(tiff, s);
        const uint64_t bytes = TIFFGetStrileByteCount(tiff, s);
        // offset > fileBytes is tested first, so fileBytes - offset cannot wrap below zero; with
        // 1000 file bytes, a strip at offset 900 of 200 bytes fails because 200 > 100.
        if (bytes == 0 || offset > fileBytes || bytes > fileBytes - offset) {
            error = "TIFF data is cut short: strip " + std::to_string(s) + " lies beyond the end of the file";
            return false;
        }
    }
    return true;
}

// Copies the first channels of a decoded row of `stride` samples per pixel.
void PickSamples(const uint8_t* line, int bytesPerSample, int stride, const RasterImage& image, uint8_t* out,
                 int channel, int channelCount) {
    // Each output pixel holds image.channels samples, and channelCount samples are written
    // starting at channel; for 8-bit RGBA chunky data, stride 4 and count 3 copy bytes 0-2 of
    // every 4 and drop the alpha, while a planar green pass uses stride 1 and channel 1.
    const size_t outStride = image.BytesPerPixel();
    const size_t inStride = static_cast<size_t>(stride) * bytesPerSample;
    for (int32_t x = 0; x < image.width; ++x) {
        std::memcpy(out + x * outStride + static_cast<size_t>(channel) * bytesPerSample, line + x * inStride,
                    static_cast<size_t>(channelCount) * bytesPerSample);
    }
}

// Rows are added as they decode; separate planes fill the rows of the
// first pass with their channel.
bool ReadRows(TIFF* tiff, const TiffLayout& layout, RasterImage& image, const TiffMessages& messages,
              std::string& error) {
    const tmsize_t lineBytes = TIFFScanlineSize(tiff);
    const int bytesPerSample = layout.bits / 8;
    // A separate layout with one sample is laid out the same as chunky, so it is read in one pass.
    const bool planar = layout.planar == PLANARCONFIG_SEPARATE && layout.samples > 1;
    const int perPixel = planar ? 1 : layout.samples;
    // PickSamples reads width * perPixel samples from the line, so a shorter libtiff scanline
    // would be read past its end.
    if (lineBytes < static_cast<tmsize_t>(image.width) * perPixel * bytesPerSample) {
        error = TiffReason("TIFF rows are shorter than the image width", messages);
        return false;
    }
    std::vector<uint8_t> line(static_cast<size_t>(lineBytes));
    // Planar images take one pass per output channel (1 or 3), so an alpha plane is never decoded;
    // each pass reads rows 0 up to height - 1 in order.
    const int passes = planar ? image.channels : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (int32_t y = 0; y < image.height; ++y) {
            // The sample argument chooses the plane and is 0 for chunky data.
            if (TIFFReadScanline(tiff, line.data(), static_cast<uint32_t>(y), static_cast<uint16_t>(pass)) < 0) {
                error = TiffReason("TIFF data is damaged or cut short at row " + std::to_string(y), messages);
                return false;
            }
            // The first pass creates each row through AppendRow, and later passes write their
            // channel into the rows it made.
            uint8_t* row = pass == 0 ? AppendRow(image) : image.Row(y);
            PickSamples(line.data(), bytesPerSample, perPixel, image, row, planar ? pass : 0,
                        planar ? 1 : image.channels);
        }
    }
    return true;
}

}  // namespace

// Steps run in this order: open under the limits, check the layout and the declared size, check
// the strips against the file's real size, and only then allocate the rows, decode them and turn
// the result upright.
bool ReadTiff(const std::filesystem::path& path, const ImageLimits& limits, RasterImage& image, std::string& error) {
    TiffMessages messages;
    TiffHandle tiff = OpenTiff(path, "r", limits, messages);
    if (!tiff) {
        error = TiffReason("cannot read TIFF " + path.string(), messages);
        return false;
    }
    TiffLayout layout;
    if (!ReadLayout(tiff.get(), layout, error) ||
        !CheckDeclaredSize(layout.width, layout.height, layout.bits, limits, error))
        return false;
    std::error_code ec;
    const uintmax_t fileBytes = std::filesystem::file_size(path, ec);
    if (ec || !StripsInsideFile(tiff.get(), fileBytes, error)) {
        // A file_size failure replaces any text StripsInsideFile could have set, because that
        // check was skipped.
        if (ec) error = "cannot read TIFF " + path.string();
        return false;
    }
    // RGB and RGBA become 3 channels and grey or grey with alpha become 1, so the extra sample is
    // dropped.
    PrepareRows(image, static_cast<int32_t>(layout.width), static_cast<int32_t>(layout.height), layout.bits,
                layout.samples >= 3 ? 3 : 1);
    if (!ReadRows(tiff.get(), layout, image, messages, error)) return false;
    // When the tag is absent the default is top-left, which MakeUpright leaves unchanged.
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_ORIENTATION, &orientation);
    if (!MakeUpright(image, orientation)) {
        error = "not enough memory to turn the TIFF upright";
        return false;
    }
    return true;
}

// Writes a single uncompressed chunky image of the raster's depth and channel count, row by row;
// the file is rejected before it is opened if CheckWritable refuses the image.
bool WriteTiffFile(const std::filesystem::path& path, const RasterImage& image, std::string& error) {
    if (!CheckWritable(image, error)) {
        return false;
    }
    TiffMessages messages;
    TiffHandle tiff = OpenTiff(path, "w", ImageLimits{}, messages);
    if (!tiff) {
        error = TiffReason("cannot create " + path.string(), messages);
        return false;
    }
    TIFF* t = tiff.get();
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(image.width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(image.height));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(image.bitsPerSample));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, static_cast<uint16_t>(image.channels));
    TIFFSetField(t, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT);
    // Only a 3-channel image is tagged RGB; any other channel count is written as grey.
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, image.channels == 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    // Passing 0 lets libtiff choose the rows per strip from its default strip size.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
    std::vector<uint8_t> line(image.RowBytes());  // libtiff may modify the row it is given
    for (int32_t y = 0; y < image.height; ++y) {
        std::memcpy(line.data(), image.Row(y), line.size());
        // Rows go in increasing order with sample 0, as the chunky layout set above requires.
        if (TIFFWriteScanline(t, line.data(), static_cast<uint32_t>(y), 0) < 0) {
            error = TiffReason("cannot write " + path.string(), messages);
            return false;
        }
    }
    // Flushing writes out any buffered strip data and the directory; a failure there is reported
    // like a failed row.
    if (!TIFFFlush(t)) {
        error = TiffReason("cannot write " + path.string(), messages);
        return false;
    }
    return true;
}

}  // namespace tqx::engine::image_file
