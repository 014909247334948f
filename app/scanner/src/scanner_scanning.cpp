// The preview of the bed and the final scan of the framed target.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>

#include "analysis/rotation/engine.h"
#include "scanner/cscan.h"
#include "base/operator.h"
#include "base/string_table.h"

namespace tqx {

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

// The largest image the program will hold: a 1200 dpi letter-size bed at 16
// bits is under 1 GiB. Anything beyond it is refused as if memory ran out,
// rather than trusting a size the scanner announced.
constexpr size_t kMaxImageBytes = size_t{4} << 30;

int32_t ClampToBed(int64_t v, uint16_t extent) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, extent > 0 ? extent - 1 : 0));
}

}  // namespace

void CScan::WriteScanParameters(bool final, int bits, int dpi, const ScannerRect& rect, bool film) {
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
        Put<uint16_t>(b, kExtLeft, static_cast<uint16_t>(rect.left));
        Put<uint16_t>(b, kExtTop, static_cast<uint16_t>(rect.top));
        Put<uint16_t>(b, kExtRight, static_cast<uint16_t>(rect.right));
        Put<uint16_t>(b, kExtBottom, static_cast<uint16_t>(rect.bottom));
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
    Put<uint16_t>(b, kParLeft, static_cast<uint16_t>(rect.left));
    Put<uint16_t>(b, kParTop, static_cast<uint16_t>(rect.top));
    Put<uint16_t>(b, kParRight, static_cast<uint16_t>(rect.right));
    Put<uint16_t>(b, kParBottom, static_cast<uint16_t>(rect.bottom));
    Put<uint16_t>(b, kParScanFlags, flags);
    Put<uint16_t>(b, kParGammaEntries, GammaEntriesField(gamma_.size()));
    PutAddress(b, kParGammaAddress64, kParGammaAddress, gamma_.data());
    Put<uint16_t>(b, kParDevice, static_cast<uint16_t>(device_));
}

// Tall scans are turned by 90 degrees (270 for the reversed model).
bool CScan::TurnToLandscape(RasterImage& raw, bool reversed) {
    if (raw.height <= raw.width) return true;
    RasterImage turned;
    turned.width = raw.height;
    turned.height = raw.width;
    turned.bitsPerSample = raw.bitsPerSample;
    turned.channels = raw.channels;
    turned.pixels.resize(raw.pixels.size());
    if (!RotateInterleaved(raw.pixels.data(), raw.width, raw.height, 3, raw.bitsPerSample,
                           static_cast<int16_t>(reversed ? 270 : 90), turned.pixels.data()))
        return false;
    raw = std::move(turned);
    return true;
}

bool CScan::EndScan(bool result) {
    blocks_.Send(kCmdEndScan, entries_, nullptr);
    op_.EndProgress();
    op_.SetWaitCursor(false);
    return result;
}

// Sends the start command; its reply gives the scan's size.
bool CScan::StartScan(int32_t& width, int32_t& lines) {
    uint16_t start = extendedProtocol_ ? kCmdStartScanExtended : kCmdStartScan;
    if (blocks_.Send(start, entries_, &op_) < 0) return EndScan(false);
    const uint8_t* reply = blocks_.Block(start);
    width = Get<uint16_t>(reply, extendedProtocol_ ? kExtPixelsPerLine : kParPixelsPerLine);
    lines = Get<uint16_t>(reply, extendedProtocol_ ? kExtLinesReady : kParLinesReady);
    // A started scan without lines or pixels has nothing to deliver.
    if (width <= 0 || lines <= 0) {
        blocks_.ReportFailure(start, entries_, &op_);
        return EndScan(false);
    }
    return true;
}

// Makes room for a scan; too large a scan or no memory ends it with 2006.
bool CScan::Reserve(size_t bytes, const std::function<void()>& allocate) {
    try {
        if (bytes > kMaxImageBytes) throw std::bad_alloc();
        allocate();
        return true;
    } catch (const std::bad_alloc&) {
        op_.ShowMessage(msg::kNotEnoughMemory);
        return EndScan(false);
    }
}

// Reads the started scan one line a call into rows of rowBytes from first;
// Esc cancels.
bool CScan::ReadScanLines(bool final, uint8_t* first, size_t rowBytes, int32_t lines) {
    op_.BeginProgress(StringOrEmpty(final ? text::kScanning : text::kPreviewing));
    uint8_t* read = blocks_.Block(kCmdReadLines);
    for (int32_t line = 0; line < lines; ++line) {
        if (op_.CancelRequested()) return EndScan(false);
        PutAddress(read, kReadBufferAddress64, kReadBufferAddress, first + rowBytes * static_cast<size_t>(line));
        Put<uint32_t>(read, kReadLineCount, 1);
        Put<uint32_t>(read, kReadLinesReady, static_cast<uint32_t>(lines));
        Put<uint32_t>(read, kReadBufferBytes, static_cast<uint32_t>(rowBytes));
        Put<uint32_t>(read, kReadLinesDelivered, 0);
        bool failed = blocks_.Send(kCmdReadLines, entries_, &op_) < 0;
        if (!failed && Get<uint32_t>(read, kReadLinesDelivered) != 1) {
            blocks_.ReportFailure(kCmdReadLines, entries_, &op_);
            failed = true;
        }
        if (failed) {
            PutAddress(read, kReadBufferAddress64, kReadBufferAddress, nullptr);
            return EndScan(false);
        }
        op_.UpdateProgress(static_cast<int>((line + 1) * 100LL / lines));
    }
    PutAddress(read, kReadBufferAddress64, kReadBufferAddress, nullptr);
    op_.SetStatus(StringOrEmpty(final ? text::kScanCompleted : text::kPreviewCompleted));
    return true;
}

// Reads the started scan whole into out.
bool CScan::ReadIntoRaster(bool final, int bits, int32_t width, int32_t lines, RasterImage& out) {
    out = RasterImage{};
    out.width = width;
    out.height = lines;
    out.bitsPerSample = bits > 8 ? 16 : 8;
    out.channels = 3;
    const size_t rowBytes = out.RowBytes();
    if (Reserve(rowBytes * static_cast<size_t>(lines), [&] { out.pixels.assign(rowBytes * lines, 0); }) &&
        ReadScanLines(final, out.pixels.data(), rowBytes, lines))
        return true;
    out = RasterImage{};
    return false;
}

// The final scan's raw plane. A landscape scan is read straight into it, so
// a large scan is held once; a tall one is read whole and turned first.
bool CScan::ReadRawPlane(int32_t width, int32_t lines, bool reversed, TargetImage& image) {
    if (lines <= width) {
        const size_t rowBytes = static_cast<size_t>(width) * 3 * (bitsPerChannel_ > 8 ? 2 : 1);
        uint8_t* plane = nullptr;
        auto prepare = [&] {
            plane = PrepareRawPlane(image, static_cast<uint16_t>(width), static_cast<uint16_t>(lines), bitsPerChannel_);
        };
        if (Reserve(rowBytes * static_cast<size_t>(lines), prepare) && ReadScanLines(true, plane, rowBytes, lines)) {
            ClampRawPlane(image);
            return true;
        }
        image = TargetImage{};
        return false;
    }
    RasterImage raw;
    if (!ReadIntoRaster(true, bitsPerChannel_, width, lines, raw)) return false;
    std::string error;
    if (Reserve(0, [&] {
            if (!TurnToLandscape(raw, reversed) || !LoadRawPlane(raw, bitsPerChannel_, image, error))
                throw std::bad_alloc();
        }))
        return true;
    image = TargetImage{};
    return false;
}

bool CScan::Preview(const ViewRect& picture, bool film, RasterImage& preview) {
    op_.SetWaitCursor(true);
    // A failed selection has already been reported; the scanner is still
    // told that the scan is off.
    if (!SelectDevice(device_, film) || (holders_ > 1 && !SelectHolder(holder_, film))) return EndScan(false);
    if (!bedWidth_ || !bedHeight_) {
        op_.ShowMessage(msg::kNoScanArea);
        return EndScan(false);
    }
    int dpi = std::min(SnapResolution(static_cast<int>(picture.Width() * 1000LL / bedWidth_)),
                       SnapResolution(static_cast<int>(picture.Height() * 1000LL / bedHeight_)));
    const ScannerRect rect{0, 0, bedWidth_ - 1, bedHeight_ - 1};
    gamma_ = DownloadGamma(bitsPerChannel_, 8, film ? kFilmGamma : kReflectiveGamma);
    WriteScanParameters(false, 8, dpi, rect, film);
    int32_t width = 0, lines = 0;
    preview = RasterImage{};
    if (!StartScan(width, lines) || !ReadIntoRaster(false, 8, width, lines, preview)) return false;
    return EndScan(true);
}

bool CScan::Scan(const ViewRect& frame, const ViewRect& picture, bool film, int mediaIndex, bool kodakTarget,
                 TargetImage& image, const PresentRenderer& renderPresent) {
    const int32_t frameWidth = frame.Width(), frameHeight = frame.Height();
    if (frame.IsEmpty()) {
        op_.ShowMessage(msg::kEmptyScanRect);
        return false;
    }
    // The old image goes once a new scan starts: a failed scan leaves none.
    image = TargetImage{};
    op_.SetWaitCursor(true);
    if (!SelectDevice(device_, film) || (holders_ > 1 && !SelectHolder(holder_, film)) || picture.IsEmpty())
        return EndScan(false);
    // A frame dragged beyond the view's picture is cut at the bed's edges;
    // the 16-bit fields would otherwise wrap round.
    const int64_t viewWidth = picture.Width(), viewHeight = picture.Height();
    int64_t left = (frame.left - picture.left) * int64_t{bedWidth_} / viewWidth;
    int64_t top = (frame.top - picture.top) * int64_t{bedHeight_} / viewHeight;
    ScannerRect rect;
    rect.left = ClampToBed(left, bedWidth_);
    rect.top = ClampToBed(top, bedHeight_);
    rect.right = ClampToBed(left + frameWidth * int64_t{bedWidth_} / viewWidth, bedWidth_);
    rect.bottom = ClampToBed(top + frameHeight * int64_t{bedHeight_} / viewHeight, bedHeight_);
    int32_t longer = std::max(rect.right - rect.left, rect.bottom - rect.top);
    int32_t scaled = std::max<int32_t>(1, longer * 80 / 100);
    int dpi = SnapResolution(static_cast<int>(viewWidth * 1000LL / scaled));
    gamma_ = DownloadGamma(bitsPerChannel_, bitsPerChannel_, 1.0);
    WriteScanParameters(true, bitsPerChannel_, dpi, rect, film);

    // Scanners with a calibration mode want the exposure before the scan;
    // -1010 only says there is no such mode, any other failure is one.
    uint8_t* mode = blocks_.Block(kCmdAskCalibrationMode);
    int16_t modeStatus = blocks_.Send(kCmdAskCalibrationMode, entries_, nullptr);
    if (modeStatus < 0 && modeStatus != kStatusNoCalibrationMode) {
        blocks_.ReportFailure(kCmdAskCalibrationMode, entries_, &op_);
        return EndScan(false);
    }
    if (modeStatus >= 0) {
        uint16_t answer = Get<uint16_t>(mode, kCalModeValue);
        if ((answer == kCalModeReflective || answer == kCalModeFilm) &&
            blocks_.Send(kCmdExposure, entries_, &op_) < 0)
            return EndScan(false);
    }

    int32_t width = 0, lines = 0;
    bool reversed = modelCode_ == kReversedRotationModel && mediaIndex == 1 && !kodakTarget;
    if (!StartScan(width, lines) || !ReadRawPlane(width, lines, reversed, image)) return false;
    // Esc is honoured between the steps that take time on a large scan.
    if (op_.CancelRequested()) {
        image = TargetImage{};
        return EndScan(false);
    }
    // Every allocation from here on may fail; the scan then leaves no image.
    if (!Reserve(0, [&] { BuildPlanes(image, film, renderPresent); })) {
        image = TargetImage{};
        return false;
    }
    if (op_.CancelRequested()) {
        image = TargetImage{};
        return EndScan(false);
    }
    return EndScan(true);
}

}  // namespace tqx
