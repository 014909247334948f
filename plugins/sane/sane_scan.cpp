// A scan: the block's parameters become the device's options, the frame's
// lines are read into the caller's buffer, and the end or a cancel is
// passed on to SANE.
#include <sane/saneopts.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "sane_manager.h"
#include "scanhost_protocol.h"

namespace scanhost::sane {
namespace {

// A blocking read that keeps answering with no data has stalled: after this
// many empty answers, a millisecond apart, the scan fails.
constexpr int kMaxEmptyReads = 30000;

// Options the device may lack are skipped.
SANE_Status Optional(SANE_Status status) { return status == SANE_STATUS_UNSUPPORTED ? SANE_STATUS_GOOD : status; }

}  // namespace

SANE_Status SaneManager::ApplyScanOptions(int depth, int dpi, const int32_t rect[4], bool preview) {
    SANE_Status status = SANE_STATUS_GOOD;
    auto set = [&](SANE_Status s) {
        if (status == SANE_STATUS_GOOD) status = Optional(s);
    };
    // Mode and source first: either may change the other options' ranges.
    if (!caps_.colourMode.empty()) set(options_->SetString(SANE_NAME_SCAN_MODE, caps_.colourMode));
    set(SelectSource());
    set(options_->SetNumber(SANE_NAME_BIT_DEPTH, depth));
    set(options_->SetNumber(SANE_NAME_SCAN_RESOLUTION, dpi));
    set(options_->SetBool(SANE_NAME_PREVIEW, preview));
    // The far corner goes out of the way first, so the near one is never
    // refused for lying beyond it.
    constexpr double kFarthest = 1e9;
    set(options_->SetNumber(SANE_NAME_SCAN_BR_X, kFarthest));
    set(options_->SetNumber(SANE_NAME_SCAN_BR_Y, kFarthest));
    set(options_->SetNumber(SANE_NAME_SCAN_TL_X, ToDeviceUnits(rect[0], caps_)));
    set(options_->SetNumber(SANE_NAME_SCAN_TL_Y, ToDeviceUnits(rect[1], caps_)));
    // Backends count the pixels of an area by truncation; the far edge lies
    // a hair beyond the requested one, so a whole count is never lost to
    // the fixed-point rounding of millimetres.
    constexpr double kFarEdgeAllowance = 0.01;  // thousandths of an inch
    set(options_->SetNumber(SANE_NAME_SCAN_BR_X, ToDeviceUnits(rect[2], caps_, kFarEdgeAllowance)));
    set(options_->SetNumber(SANE_NAME_SCAN_BR_Y, ToDeviceUnits(rect[3], caps_, kFarEdgeAllowance)));
    return status;
}

void SaneManager::StartScan(uint8_t* block, bool extended) {
    if (!OpenDevice(block)) return;
    EndScan();
    const ScanRequest request = ReadScanRequest(block, extended);
    const int deepest = DeepestBits(caps_.depthWord);
    const int bits = request.bits, dpi = request.dpi;
    const int32_t rect[4] = {request.left, request.top, std::min<int32_t>(request.right, caps_.bedWidth - 1),
                             std::min<int32_t>(request.bottom, caps_.bedHeight - 1)};
    if (dpi == 0 || rect[2] <= rect[0] || rect[3] <= rect[1] || (bits != 8 && bits != deepest)) {
        Fail(block, kStatusBadParameter, "The scan parameters are not valid.");
        return;
    }
    if (transparency_ && caps_.filmSource.empty()) {
        Fail(block, kStatusNoAdapter, "The scanner has no transparency adapter.");
        return;
    }
    // With the program's table the device scans at its deepest depth and
    // the table takes the values to the delivered ones (the preview's 8 bits).
    LineFormat format;
    if (request.gamma && request.gammaEntries == (1u << deepest)) {
        format.gamma.assign(request.gamma, request.gamma + request.gammaEntries);
        format.gammaDepth = deepest;
    }
    SANE_Status status = ApplyScanOptions(format.gamma.empty() ? bits : deepest, dpi, rect,
                                          (request.flags & kScanFlagPreview) != 0);
    if (status == SANE_STATUS_GOOD) status = sane_start(handle_);
    if (status != SANE_STATUS_GOOD) {
        SaneFailure(block, status);
        return;
    }
    scan_.started = true;
    SANE_Parameters frame{};
    status = sane_get_parameters(handle_, &frame);
    if (status != SANE_STATUS_GOOD) {
        EndScan();
        SaneFailure(block, status);
        return;
    }
    if (!FrameFormat(frame, bits, format)) {
        EndScan();
        Fail(block, kStatusFrameFormat,
             "The scanner sends its image in a form that cannot be read (separate colour passes, line art or "
             "an unknown height).");
        return;
    }
    DropIdentityGamma(format);
    scan_.active = true;
    scan_.lines = frame.lines;
    scan_.nextLine = 0;
    scan_.frameLine.assign(format.PassThrough() ? 0 : format.frameBytesPerLine, 0);
    PutScanReply(block, extended, static_cast<uint16_t>(frame.pixels_per_line), static_cast<uint16_t>(frame.lines),
                 static_cast<uint32_t>(format.OutputBytesPerLine()));
    scan_.format = std::move(format);
}

SANE_Status SaneManager::ReadFrameBytes(uint8_t* into, size_t bytes) {
    size_t done = 0;
    int empty = 0;
    while (done < bytes) {
        SANE_Int length = 0;
        SANE_Int ask = static_cast<SANE_Int>(std::min<size_t>(bytes - done, 1u << 30));
        SANE_Status status = sane_read(handle_, into + done, ask, &length);
        if (status != SANE_STATUS_GOOD) return status;
        if (length < 0 || length > ask) return SANE_STATUS_IO_ERROR;
        if (length == 0) {
            if (++empty > kMaxEmptyReads) return SANE_STATUS_IO_ERROR;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        empty = 0;
        done += static_cast<size_t>(length);
    }
    return SANE_STATUS_GOOD;
}

void SaneManager::ReadLines(uint8_t* block) {
    if (!scan_.active) {
        Fail(block, kStatusNotScanning, "No scan is in progress.");
        return;
    }
    const LineFormat& format = scan_.format;
    uint32_t count = Get<uint32_t>(block, kReadLineCount);
    auto* buffer = static_cast<uint8_t*>(GetAddress(block, kReadBufferAddress64));
    uint32_t capacity = Get<uint32_t>(block, kReadBufferBytes);
    const size_t bytesPerLine = format.OutputBytesPerLine();
    if (!buffer || count == 0 || scan_.nextLine + static_cast<int64_t>(count) > scan_.lines ||
        (capacity != 0 && capacity < count * bytesPerLine)) {
        Fail(block, kStatusBadParameter, "The line request is not valid.");
        return;
    }
    const bool inPlace = format.PassThrough();
    uint32_t delivered = 0;
    SANE_Status status = SANE_STATUS_GOOD;
    for (; delivered < count; ++delivered) {
        uint8_t* out = buffer + delivered * bytesPerLine;
        uint8_t* in = inPlace ? out : scan_.frameLine.data();
        status = ReadFrameBytes(in, format.frameBytesPerLine);
        if (status != SANE_STATUS_GOOD) break;
        if (!inPlace) ConvertLine(format, in, out);
    }
    scan_.nextLine += static_cast<int32_t>(delivered);
    Put<uint32_t>(block, kReadLinesDelivered, delivered);
    if (status == SANE_STATUS_GOOD) return;
    // Nothing more comes of this frame; the program ends it with command 5.
    scan_.active = false;
    if (status == SANE_STATUS_EOF) Fail(block, kStatusShortFrame, "The scanner ended the scan before its last line.");
    else SaneFailure(block, status);
}

void SaneManager::EndScan() {
    if (handle_ && scan_.started) sane_cancel(handle_);
    scan_ = ScanSession{};
}

}  // namespace scanhost::sane
