// Scanning an area of the bed: the scan parameters, start, the lines, end.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "base/string_table.h"
#include "engine/planes/image_file.h"
#include "engine/planes/target_image.h"
#include "scanner/cscan.h"

namespace tqx::scanner {

using namespace scanhost;

namespace {

// A table of 2^inputBits entries with the exponent, scaled to outputBits.
std::vector<uint16_t> DownloadGamma(int inputBits, int outputBits, double exponent) {
    size_t entries = size_t{1} << inputBits;
    double inMax = static_cast<double>(entries - 1), outMax = static_cast<double>((1u << outputBits) - 1);
    std::vector<uint16_t> table(entries);
    for (size_t i = 0; i < entries; ++i)
        table[i] = static_cast<uint16_t>(std::lround(outMax * std::pow(static_cast<double>(i) / inMax, exponent)));
    return table;
}

uint16_t GammaEntriesField(size_t entries) {
    return static_cast<uint16_t>(entries == 65536 ? 128 : entries / 256);
}

}  // namespace

void CScan::WriteScanParameters(bool final, int bits, int dpi, const base::BedRect& rect, bool film) {
    // The blocks carry the last covered unit, not the edge past it.
    const auto left = static_cast<uint16_t>(rect.left), top = static_cast<uint16_t>(rect.top);
    const auto lastColumn = static_cast<uint16_t>(rect.right - 1), lastRow = static_cast<uint16_t>(rect.bottom - 1);
    uint16_t flags = static_cast<uint16_t>((final ? kScanFlagFinal : kScanFlagPreview) | kScanFlagGammaFields |
                                           kScanFlagGammaSupplied);
    uint16_t options = 0;
    if (film && (capabilityFlags_ & kFlagTransparencyAdapter)) options |= kOptionTransparency;
    if (extendedProtocol_) {
        uint8_t* b = blocks_.Block(kCmdStartScanExtended);
        Put<uint16_t>(b, kExtImageType, kImageTypeColour);
        Put<uint16_t>(b, kExtOptions, options);
        Put<uint16_t>(b, kExtBitsPerChannel, static_cast<uint16_t>(bits));
        Put<uint16_t>(b, kExtResolution, static_cast<uint16_t>(dpi));
        Put<uint16_t>(b, kExtLeft, left);
        Put<uint16_t>(b, kExtTop, top);
        Put<uint16_t>(b, kExtRight, lastColumn);
        Put<uint16_t>(b, kExtBottom, lastRow);
        Put<uint16_t>(b, kExtScanFlags, flags);
        Put<uint16_t>(b, kExtGammaEntries, GammaEntriesField(gamma_.size()));
        PutAddress(b, kExtGammaAddress64, kExtGammaAddress64, gamma_.data());
        Put<uint16_t>(b, kExtDevice, static_cast<uint16_t>(device_));
        return;
    }
    uint8_t* b = blocks_.Block(kCmdReadParameters);
    uint16_t oldOptions = Get<uint16_t>(b, kParOptions) & static_cast<uint16_t>(~kOptionTransparency);
    Put<uint16_t>(b, kParImageType, kImageTypeColour);
    Put<uint16_t>(b, kParOptions, static_cast<uint16_t>(oldOptions | options));
    Put<uint16_t>(b, kParBitsPerChannel, static_cast<uint16_t>(bits));
    Put<uint16_t>(b, kParZero, 0);
    Put<uint16_t>(b, kParResolution, static_cast<uint16_t>(dpi));
    Put<uint16_t>(b, kParLeft, left);
    Put<uint16_t>(b, kParTop, top);
    Put<uint16_t>(b, kParRight, lastColumn);
    Put<uint16_t>(b, kParBottom, lastRow);
    Put<uint16_t>(b, kParScanFlags, flags);
    Put<uint16_t>(b, kParGammaEntries, GammaEntriesField(gamma_.size()));
    PutAddress(b, kParGammaAddress64, kParGammaAddress, gamma_.data());
    Put<uint16_t>(b, kParDevice, static_cast<uint16_t>(device_));
}

void CScan::EndScan() { (void)blocks_.Send(kCmdEndScan, entries_); }

// Sends the start command; its reply gives the scan's size, for which the
// raster is made.
base::Result<engine::RasterImage> CScan::StartScan(int bits) {
    const uint16_t start = extendedProtocol_ ? kCmdStartScanExtended : kCmdStartScan;
    if (base::Status started = blocks_.Send(start, entries_); !started) return started;
    const uint8_t* reply = blocks_.Block(start);
    engine::RasterImage raster;
    raster.width = Get<uint16_t>(reply, extendedProtocol_ ? kExtPixelsPerLine : kParPixelsPerLine);
    raster.height = Get<uint16_t>(reply, extendedProtocol_ ? kExtLinesReady : kParLinesReady);
    raster.bitsPerSample = bits > 8 ? 16 : 8;
    raster.channels = 3;
    // A started scan without lines or pixels has nothing to deliver.
    if (raster.width <= 0 || raster.height <= 0) return blocks_.Failure(start, entries_);
    const size_t bytes = raster.RowBytes() * static_cast<size_t>(raster.height);
    // The program's one ceiling on an image, that of the image files too: a
    // size the scanner announced beyond it is memory the program will not give.
    if (bytes > engine::ImageLimits::FromEnvironment().maxPlaneBytes) return base::Message(base::msg::kNotEnoughMemory);
    try {
        raster.pixels.assign(bytes, 0);
    } catch (const std::bad_alloc&) {
        return base::Message(base::msg::kNotEnoughMemory);
    }
    return raster;
}

// Reads the started scan one line a call into the raster; Esc cancels.
base::Status CScan::ReadScanLines(bool final, engine::RasterImage& raster, base::StepProgress& progress) {
    const int32_t lines = raster.height;
    const size_t rowBytes = raster.RowBytes();
    uint8_t* read = blocks_.Block(kCmdReadLines);
    base::Status status;
    for (int32_t line = 0; line < lines && status.Ok(); ++line) {
        if (progress.CancelRequested()) {
            status.Cancel();
            break;
        }
        PutAddress(read, kReadBufferAddress64, kReadBufferAddress, raster.Row(line));
        Put<uint32_t>(read, kReadLineCount, 1);
        Put<uint32_t>(read, kReadLinesReady, static_cast<uint32_t>(lines));
        Put<uint32_t>(read, kReadBufferBytes, static_cast<uint32_t>(rowBytes));
        Put<uint32_t>(read, kReadLinesDelivered, 0);
        status = blocks_.Send(kCmdReadLines, entries_);
        if (status && Get<uint32_t>(read, kReadLinesDelivered) != 1) status = blocks_.Failure(kCmdReadLines, entries_);
        if (status) progress.UpdateProgress(static_cast<int>((line + 1) * 100LL / lines));
    }
    // The buffer is the raster's: no address may outlive the reading.
    PutAddress(read, kReadBufferAddress64, kReadBufferAddress, nullptr);
    if (status)
        progress.SetStatus(base::StringOrEmpty(final ? base::text::kScanCompleted : base::text::kPreviewCompleted));
    return status;
}

// Start, read, end: the scan's raster, or why there is none.
base::Result<engine::RasterImage> CScan::ScanLines(bool final, int bits, base::StepProgress& progress) {
    base::Result<engine::RasterImage> raster = StartScan(bits);
    if (raster) {
        progress.BeginProgress(base::StringOrEmpty(final ? base::text::kScanning : base::text::kPreviewing));
        base::Status read = ReadScanLines(final, *raster, progress);
        progress.EndProgress();
        if (!read) raster = read;
    }
    EndScan();
    return raster;
}

// Scanners with a calibration mode want the exposure before the scan;
// -1010 only says there is no such mode, any other failure is one.
base::Status CScan::SendExposure() {
    const base::Status asked = blocks_.Send(kCmdAskCalibrationMode, entries_);
    const uint8_t* mode = blocks_.Block(kCmdAskCalibrationMode);
    if (!asked) return Get<int16_t>(mode, kOffStatus) == kStatusNoCalibrationMode ? base::Status() : asked;
    const uint16_t answer = Get<uint16_t>(mode, kCalModeValue);
    if (answer != kCalModeReflective && answer != kCalModeFilm) return {};
    return blocks_.Send(kCmdExposure, entries_);
}

base::Result<engine::RasterImage> CScan::Preview(const ScanArea& area, bool film, base::StepProgress& progress) {
    gamma_ = DownloadGamma(bitsPerChannel_, 8, film ? engine::kFilmGamma : engine::kReflectiveGamma);
    WriteScanParameters(false, 8, area.dpi, area.rect, film);
    return ScanLines(false, 8, progress);
}

base::Result<engine::RasterImage> CScan::Scan(const ScanArea& area, bool film, base::StepProgress& progress) {
    gamma_ = DownloadGamma(bitsPerChannel_, bitsPerChannel_, 1.0);
    WriteScanParameters(true, bitsPerChannel_, area.dpi, area.rect, film);
    if (base::Status exposed = SendExposure(); !exposed) {
        EndScan();
        return exposed;
    }
    return ScanLines(true, bitsPerChannel_, progress);
}

}  // namespace tqx::scanner
