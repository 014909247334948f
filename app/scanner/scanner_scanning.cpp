// The preview of the bed and the final scan of the framed target.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "analysis/rotate_engine.h"
#include "scanner/cscan.h"
#include "shell/operator.h"
#include "shell/string_table.h"

namespace tqx {

using namespace scanhost;

namespace {

// String-table ids of the progress captions shown while previewing and scanning, and when each
// finishes.
constexpr int kStrPreviewing = 3006;
constexpr int kStrPreviewCompleted = 3007;
constexpr int kStrScanning = 3008;
constexpr int kStrScanCompleted = 3009;

// A table of 2^inputBits entries with the exponent, scaled to outputBits.
std::vector<uint16_t> DownloadGamma(int inputBits, int outputBits, double exponent) {
    // With inputBits 8 the table has 256 entries. With outputBits 8 and exponent 1.0, entry i is
    // lround(255*i/255) = i, an identity table.
    size_t entries = size_t{1} << inputBits;
    double inMax = static_cast<double>(entries - 1), outMax = static_cast<double>((1u << outputBits) - 1);
    std::vector<uint16_t> table(entries);
    for (size_t i = 0; i < entries; ++i)
        table[i] = static_cast<uint16_t>(std::lround(outMax * std::pow(static_cast<double>(i) / inMax, exponent)));
    return table;
}

uint16_t GammaEntriesField(size_t entries) {
    // The field gives the entry count in units of 256, except that a 65536-entry table is written
    // as 128. For example, 256 entries give 1 and 4096 give 16.
    return static_cast<uint16_t>(entries == 65536 ? 128 : entries / 256);
}

}  // namespace

// Fills either the extended start-scan block or the parameter block, as extendedProtocol_ decides.
// gamma_ must already hold the table, because its size and address are written here.
void CScan::WriteScanParameters(bool final, int bits, int dpi, const int32_t rect[4], bool film) {
    uint16_t flags = static_cast<uint16_t>((final ? kScanFlagFinal : kScanFlagPreview) | kScanFlagGammaFields |
                                           kScanFlagGammaSupplied);
    uint16_t options = 0;
    // The transparency option is set only for film and only when the scanner reports a
    // transparency adapter.
    if (film && (capabilityFlags_ & kFlagTransparencyAdapter)) options |= kOptionTransparency;
    if (extendedProtocol_) {
        uint8_t* b = blocks_.Block(kCmdStartScanExtended);
        Put<uint16_t>(b, kExtImageType, kImageTypeColour);
        Put<uint16_t>(b, kExtOptions, options);
        Put<uint16_t>(b, kExtBitsPerChannel, static_cast<uint16_t>(bits));
        Put<uint16_t>(b, kExtResolution, static_cast<uint16_t>(dpi));
        Put<uint16_t>(b, kExtLeft, static_cast<uint16_t>(rect[0]));
        Put<uint16_t>(b, kExtTop, static_cast<uint16_t>(rect[1]));
        Put<uint16_t>(b, kExtRight, static_cast<uint16_t>(rect[2]));
        Put<uint16_t>(b, kExtBottom, static_cast<uint16_t>(rect[3]));
        Put<uint16_t>(b, kExtScanFlags, flags);
        Put<uint16_t>(b, kExtGammaEntries, GammaEntriesField(gamma_.size()));
        PutAddress(b, kExtGammaAddress64, kExtGammaAddress64, gamma_.data());
        Put<uint16_t>(b, kExtDevice, static_cast<uint16_t>(device_));
        return;
    }
    uint8_t* b = blocks_.Block(kCmdReadParameters);
    // The block keeps its earlier option bits, except transparency, which is cleared and then set
    // again from this scan's options.
    uint16_t oldOptions = Get<uint16_t>(b, kParOptions) & static_cast<uint16_t>(~kOptionTransparency);
    Put<uint16_t>(b, kParImageType, kImageTypeColour);
    Put<uint16_t>(b, kParOptions, static_cast<uint16_t>(oldOptions | options));
    Put<uint16_t>(b, kParBitsPerChannel, static_cast<uint16_t>(bits));
    Put<uint16_t>(b, kParZero, 0);
    Put<uint16_t>(b, kParResolution, static_cast<uint16_t>(dpi));
    Put<uint16_t>(b, kParLeft, static_cast<uint16_t>(rect[0]));
    Put<uint16_t>(b, kParTop, static_cast<uint16_t>(rect[1]));
    Put<uint16_t>(b, kParRight, static_cast<uint16_t>(rect[2]));
    Put<uint16_t>(b, kParBottom, static_cast<uint16_t>(rect[3]));
    Put<uint16_t>(b, kParScanFlags, flags);
    Put<uint16_t>(b, kParGammaEntries, GammaEntriesField(gamma_.size()));
    PutAddress(b, kParGammaAddress64, kParGammaAddress, gamma_.data());
    Put<uint16_t>(b, kParDevice, static_cast<uint16_t>(device_));
}

// Sends the end-scan command whatever the scan's state, closes the progress display and the wait
// cursor, and returns result so callers can write return EndScan(x).
bool CScan::EndScan(bool result) {
    blocks_.Send(kCmdEndScan, entries_, nullptr);
    op_.EndProgress();
    op_.SetWaitCursor(false);
    return result;
}

// Starts the scan and reads it line by line into out; Esc cancels.
bool CScan::StartScanAndRead(bool final, int bits, RasterImage& out) {
    // This must be the same command whose block WriteScanParameters filled.
    uint16_t start = extendedProtocol_ ? kCmdStartScanExtended : kCmdStartScan;
    if (blocks_.Send(start, entries_, &op_) < 0) return EndScan(false);
    const uint8_t* reply = blocks_.Block(start);
    // The line width and line count are taken from the start command's block once the library has
    // answered.
    int32_t width = Get<uint16_t>(reply, extendedProtocol_ ? kExtPixelsPerLine : kParPixelsPerLine);
    int32_t lines = Get<uint16_t>(reply, extendedProtocol_ ? kExtLinesReady : kParLinesReady);
    out = RasterImage{};
    out.width = width;
    out.height = lines;
    // Depths above 8 bits are stored in 16-bit samples.
    out.bitsPerSample = bits > 8 ? 16 : 8;
    out.channels = 3;
    try {
        // A raster too large to allocate is reported as a memory shortage, and the scan that has
        // already started is ended.
        out.pixels.assign(out.RowBytes() * static_cast<size_t>(lines), 0);
    } catch (const std::bad_alloc&) {
        op_.ShowMessage(msg::kNotEnoughMemory);
        return EndScan(false);
    }
    op_.BeginProgress(StringOrEmpty(final ? kStrScanning : kStrPreviewing));
    uint8_t* read = blocks_.Block(kCmdReadLines);
    for (int32_t line = 0; line < lines; ++line) {
        // Cancellation is checked before each line; a cancelled scan leaves out empty rather than
        // partly filled.
        if (op_.CancelRequested()) {
            out = RasterImage{};
            return EndScan(false);
        }
        // Each read asks for one line straight into its row of out. The lines-ready field counts
        // the lines still to come.
        PutAddress(read, kReadBufferAddress64, kReadBufferAddress, out.Row(line));
        Put<uint32_t>(read, kReadLineCount, 1);
        Put<uint32_t>(read, kReadLinesReady, static_cast<uint32_t>(lines - line));
        Put<uint32_t>(read, kReadBufferBytes, static_cast<uint32_t>(out.RowBytes()));
        Put<uint32_t>(read, kReadLinesDelivered, 0);
        bool failed = blocks_.Send(kCmdReadLines, entries_, &op_) < 0;
        // A send that succeeds but delivers anything other than exactly one line still counts as a
        // failure, reported with the library's text.
        if (!failed && Get<uint32_t>(read, kReadLinesDelivered) != 1) {
            blocks_.ReportFailure(kCmdReadLines, entries_, &op_);
            failed = true;
        }
        if (failed) {
            out = RasterImage{};
            return EndScan(false);
        }
        op_.UpdateProgress(static_cast<int>((line + 1) * 100LL / lines));
    }
    // Clears the buffer address so the block no longer points into out.
    PutAddress(read, kReadBufferAddress64, kReadBufferAddress, nullptr);
    // On success the scan is not ended here; the caller calls EndScan after any further steps.
    op_.BeginProgress(StringOrEmpty(final ? kStrScanCompleted : kStrPreviewCompleted));
    return true;
}

bool CScan::Preview(const ScanView& view, bool film, RasterImage& preview) {
    op_.SetWaitCursor(true);
    if (!SelectDevice(device_, film) || (holders_ > 1 && !SelectHolder(holder_, film)) || !bedWidth_ ||
        !bedHeight_) {
        op_.SetWaitCursor(false);
        return false;
    }
    // Each side's pixels per 1000 bed units is snapped, and the smaller value is kept so the whole
    // bed fits the view. For example, 576*1000/8500 gives 67 before snapping.
    int dpi = std::min(SnapResolution(static_cast<int>(view.width * 1000LL / bedWidth_)),
                       SnapResolution(static_cast<int>(view.height * 1000LL / bedHeight_)));
    // The rectangle's corners are inclusive and cover the whole bed, 0 to size-1.
    const int32_t rect[4] = {0, 0, bedWidth_ - 1, bedHeight_ - 1};
    // The table maps the scanner's full depth to 8 bits with the media's exponent, so the preview
    // arrives gamma-encoded.
    gamma_ = DownloadGamma(bitsPerChannel_, 8, film ? kFilmGamma : kReflectiveGamma);
    WriteScanParameters(false, 8, dpi, rect, film);
    // After a failure, StartScanAndRead has already ended the scan.
    if (!StartScanAndRead(false, 8, preview)) return false;
    return EndScan(true);
}

bool CScan::Scan(const ViewFrame& frame, const ScanView& view, bool film, int mediaIndex, bool kodakTarget,
                 TargetImage& image, const PresentRenderer& renderPresent) {
    int32_t frameWidth = frame.right - frame.left, frameHeight = frame.bottom - frame.top;
    if (frameWidth <= 0 || frameHeight <= 0) {
        op_.ShowMessage(msg::kEmptyScanRect);
        return false;
    }
    // The old image goes once a new scan starts: a failed scan leaves none.
    image = TargetImage{};
    op_.SetWaitCursor(true);
    if (!SelectDevice(device_, film) || (holders_ > 1 && !SelectHolder(holder_, film)) || view.width <= 0 ||
        view.height <= 0) {
        op_.SetWaitCursor(false);
        return false;
    }
    int32_t rect[4];
    // The frame's offset from the view's origin is scaled by bed size over view size. For example,
    // left 100 with bedWidth 8500 and view width 576 gives 1475.
    rect[0] = static_cast<int32_t>((frame.left - view.left) * int64_t{bedWidth_} / view.width);
    rect[1] = static_cast<int32_t>((frame.top - view.top) * int64_t{bedHeight_} / view.height);
    rect[2] = rect[0] + static_cast<int32_t>(frameWidth * int64_t{bedWidth_} / view.width);
    rect[3] = rect[1] + static_cast<int32_t>(frameHeight * int64_t{bedHeight_} / view.height);
    int32_t longer = std::max(rect[2] - rect[0], rect[3] - rect[1]);
    // Dividing by 80% of the longer side makes that side about 1.25 view widths in pixels. A
    // longer side of 4000 gives scaled 3200 and dpi 576000/3200 = 180. The minimum of 1 prevents
    // division by zero.
    int32_t scaled = std::max<int32_t>(1, longer * 80 / 100);
    int dpi = SnapResolution(static_cast<int>(view.width * 1000LL / scaled));
    // An identity table at full depth, so the final scan's data stays linear.
    gamma_ = DownloadGamma(bitsPerChannel_, bitsPerChannel_, 1.0);
    WriteScanParameters(true, bitsPerChannel_, dpi, rect, film);

    // Scanners with a calibration mode want the exposure before the scan.
    uint8_t* mode = blocks_.Block(kCmdAskCalibrationMode);
    // If the calibration-mode question itself fails, the scan goes ahead without sending the
    // exposure.
    if (blocks_.Send(kCmdAskCalibrationMode, entries_, nullptr) >= 0) {
        uint16_t answer = Get<uint16_t>(mode, kCalModeValue);
        if ((answer == kCalModeReflective || answer == kCalModeFilm) &&
            blocks_.Send(kCmdExposure, entries_, &op_) < 0)
            return EndScan(false);
    }

    RasterImage raw;
    if (!StartScanAndRead(true, bitsPerChannel_, raw)) return false;
    // Tall scans are turned to landscape: by 270 degrees for the reversed-rotation model with
    // media index 1 and a non-Kodak target, otherwise by 90.
    if (raw.height > raw.width) {
        bool reversed = modelCode_ == kReversedRotationModel && mediaIndex == 1 && !kodakTarget;
        // The copy gives turned a pixel buffer of the same size for the rotated data; only the
        // width and height are swapped.
        RasterImage turned = raw;
        turned.width = raw.height;
        turned.height = raw.width;
        if (!RotateInterleaved(raw.pixels.data(), raw.width, raw.height, 3, raw.bitsPerSample,
                               static_cast<int16_t>(reversed ? 270 : 90), turned.pixels.data())) {
            op_.ShowMessage(msg::kNotEnoughMemory);
            return EndScan(false);
        }
        raw = std::move(turned);
    }
    std::string error;
    if (!LoadRawPlane(raw, bitsPerChannel_, image, error)) {
        op_.ShowMessage(msg::kNotEnoughMemory);
        return EndScan(false);
    }
    // The planes are built from the loaded image before the scan is ended with success.
    BuildPlanes(image, film, renderPresent);
    return EndScan(true);
}

}  // namespace tqx
