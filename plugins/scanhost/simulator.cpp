/*
 * Simulates a scanner manager that answers command blocks. Call reads the command code from the
 * block and resets the status to 0. It then counts the call against the injected fault and
 * dispatches to a handler that reads and writes fields at fixed offsets in the block. The status
 * left at kOffStatus is the result. Handlers share current_, the device opened last, and
 * transparency_, set by Capabilities and read by StartScan and CalibrationMode. Per-device lamp
 * timing is kept in three vectors parallel to the configured devices. A scan is StartScan, then
 * ReadLines until all lines are read, then EndScan; lastError_ keeps the text of the latest
 * failure for ErrorText.
 */
#include "simulator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include "scanhost_protocol.h"

namespace scanhost {
namespace {

constexpr int16_t kStatusNoDevice = -2;
constexpr int16_t kStatusBadParameter = -3;
constexpr int16_t kStatusNotScanning = -4;
constexpr int16_t kStatusNoAdapter = -7;
constexpr int16_t kStatusNoHolder = -8;
constexpr int16_t kStatusUnknownCommand = -9;
constexpr int16_t kStatusNoBedTarget = -10;

}  // namespace

Simulator::Simulator(SimConfig config) : config_(std::move(config)) {
    if (!config_.error.empty()) lastError_ = config_.error;
    auto now = Clock::now();
    for (const auto& d : config_.devices) {
        // A non-negative lampOnSeconds means the lamp has already been on that long; a default
        // time_point means the lamp is off.
        lampOnAt_.push_back(d.lampOnSeconds >= 0 ? now - std::chrono::seconds(d.lampOnSeconds) : Clock::time_point{});
        lampTimeout_.push_back(d.lampTimeout);
        lampTimerSetAt_.push_back(now);
    }
    // 256 counters because InjectedFault indexes them by the low byte of the command code.
    callCounts_.assign(256, 0);
}

SimDevice* Simulator::Device(int index) {
    if (index < 0 || index >= static_cast<int>(config_.devices.size())) return nullptr;
    return &config_.devices[static_cast<size_t>(index)];
}

SimDevice* Simulator::OpenDevice(uint8_t* block) {
    // current_ starts at 0, so before any Open command the first configured device, if there is
    // one, is used.
    SimDevice* d = Device(current_);
    if (!d) Fail(block, kStatusNoDevice, "No scanner is open.");
    return d;
}

bool Simulator::Fail(uint8_t* block, int16_t status, const std::string& text) {
    Put<int16_t>(block, kOffStatus, status);
    // Successful commands do not clear this text, so ErrorText reports the latest failure even
    // after later successes.
    lastError_ = text;
    return false;
}

bool Simulator::InjectedFault(uint8_t* block, uint16_t code) {
    // Every call is counted, whether it is faulted or not; codes that differ only in their high
    // byte share one counter.
    int32_t& calls = callCounts_[code & 0xFF];
    ++calls;
    // With failAfterCalls 2, calls 1 and 2 of failCommand run normally and call 3 and every later
    // call fail with failStatus.
    if (config_.faults.failCommand != static_cast<int32_t>(code) || calls <= config_.faults.failAfterCalls)
        return false;
    char text[96];
    std::snprintf(text, sizeof text, "The scanner reported error %d in command %u.", config_.faults.failStatus,
                  code);
    Fail(block, config_.faults.failStatus, text);
    return true;
}

int32_t Simulator::Call(uint8_t* block) {
    // A null block returns -1 without changing lastError_.
    if (!block) return -1;
    uint16_t code = Get<uint16_t>(block, kOffCode);
    // Handlers that succeed write no status, so this 0 is what Call returns for them.
    Put<int16_t>(block, kOffStatus, 0);
    // A faulted command never reaches its handler, so it changes no simulator state.
    if (InjectedFault(block, code)) return Get<int16_t>(block, kOffStatus);
    switch (code) {
        case kCmdOpen: Open(block); break;
        case kCmdCapabilities: Capabilities(block); break;
        case kCmdReadParameters: ReadParameters(block); break;
        case kCmdStartScan: StartScan(block, false); break;
        case kCmdReadLines: ReadLines(block); break;
        case kCmdEndScan: EndScan(); break;
        case kCmdSelectHolder: SelectHolder(block); break;
        case kCmdLampState: LampState(block); break;
        case kCmdSetLamp: SetLamp(block); break;
        case kCmdAskCalibrationMode: CalibrationMode(block, false); break;
        case kCmdSetCalibrationMode: CalibrationMode(block, true); break;
        // Accepted with no effect.
        case kCmdExposure: break;
        case kCmdFilmHolder: FilmHolder(block); break;
        case kCmdCompleteCalibration: CompleteCalibration(block); break;
        case kCmdStartScanExtended: StartScan(block, true); break;
        default: Fail(block, kStatusUnknownCommand, "Unknown scanner command."); break;
    }
    return Get<int16_t>(block, kOffStatus);
}

void Simulator::Open(uint8_t* block) {
    int index = Get<uint16_t>(block, kOpenDevice);
    SimDevice* d = Device(index);
    // A failed open leaves current_ as it was.
    if (!d) {
        Fail(block, kStatusNoDevice, "No scanner answers at this device id.");
        return;
    }
    current_ = index;
    // Each list count is 4, matching the four-entry arrays that Capabilities copies into those
    // lists.
    Put<uint16_t>(block, kOpenCountList1, 4);
    Put<uint16_t>(block, kOpenCountList2, 4);
    Put<uint16_t>(block, kOpenCountList3, 4);
    Put<uint16_t>(block, kOpenCountResolutions,
                  static_cast<uint16_t>(std::min(d->resolutions.size(), kMaxResolutions)));
}

void Simulator::Capabilities(uint8_t* block) {
    SimDevice* d = OpenDevice(block);
    if (!d) return;
    uint16_t mode = Get<uint16_t>(block, kCapMode);
    // The extended protocol sends the media as a value, where 2 means transparency; the other
    // protocol sends it as a bit.
    transparency_ = d->extendedProtocol ? (mode == 2) : (mode & kModeTransparency) != 0;
    uint32_t flags = (d->reflective ? kFlagReflective : 0) | (d->transparency ? kFlagTransparency : 0) |
                     (d->anyResolution ? kFlagAnyResolution : 0);
    // Adapter bits are reported only for a device that has transparency and a connected adapter.
    if (d->transparency && d->adapterPresent) flags |= kFlagTransparencyAdapter | kFlagAdapterPresent;
    Put<uint32_t>(block, kCapFlags, flags);
    Put<uint16_t>(block, kCapDepthWord, d->depthWord);
    Put<uint16_t>(block, kCapBedWidth, d->bedWidth);
    Put<uint16_t>(block, kCapBedHeight, d->bedHeight);
    Put<uint16_t>(block, kCapHolderCount, d->holders);
    Put<uint16_t>(block, kCapOpticalModes, d->opticalModes);
    Put<uint16_t>(block, kCapModeResolution0, d->modeResolutions[0]);
    Put<uint16_t>(block, kCapModeResolution1, d->modeResolutions[1]);
    // The lists hold what command 0 announced; the program sized them from that.
    const uint32_t imageTypes[4] = {kImageTypeColour, 0, 0, 0};
    const uint32_t depths[4] = {8, static_cast<uint32_t>(DeepestBits(d->depthWord)), 0, 0};
    const uint32_t holders[4] = {d->holders, 0, 0, 0};
    const size_t lists[3] = {kCapList1, kCapList2, kCapList3};
    const uint32_t* sources[3] = {imageTypes, depths, holders};
    for (int i = 0; i < 3; ++i)
        if (void* p = GetAddress(block, lists[i])) std::memcpy(p, sources[i], sizeof imageTypes);
    // The program sized the list from command 0's 16-bit count: never more.
    const size_t count = std::min(d->resolutions.size(), kMaxResolutions);
    if (void* p = GetAddress(block, kCapResolutions)) std::memcpy(p, d->resolutions.data(), count * sizeof(uint16_t));
    Put<uint16_t>(block, kCapResolutionCount, static_cast<uint16_t>(count));
}

void Simulator::ReadParameters(uint8_t* block) {
    SimDevice* d = OpenDevice(block);
    if (!d) return;
    Put<uint16_t>(block, kParImageType, kImageTypeColour);
    Put<uint16_t>(block, kParBitsPerChannel, 8);
    // 100 dpi stands in when the device lists no resolutions.
    Put<uint16_t>(block, kParResolution, d->resolutions.empty() ? 100 : d->resolutions.front());
    Put<uint16_t>(block, kParLeft, 0);
    Put<uint16_t>(block, kParTop, 0);
    // Right and bottom are the last coordinates inside the bed, hence the -1.
    Put<uint16_t>(block, kParRight, static_cast<uint16_t>(d->bedWidth - 1));
    Put<uint16_t>(block, kParBottom, static_cast<uint16_t>(d->bedHeight - 1));
    Put<uint16_t>(block, kParDevice, static_cast<uint16_t>(current_));
}

int32_t Simulator::LampElapsed(int index) const {
    if (lampOnAt_[static_cast<size_t>(index)] == Clock::time_point{}) return 0;
    auto on = Clock::now() - lampOnAt_[static_cast<size_t>(index)];
    return static_cast<int32_t>(std::chrono::duration_cast<std::chrono::seconds>(on).count());
}

int32_t Simulator::LampTimeLeft(int index) {
    const size_t i = static_cast<size_t>(index);
    if (lampTimeout_[i] < 0) return -1;
    // For example, a 30-second timer set 10 seconds ago leaves 20; from 30 seconds on, the lamp is
    // switched off and -1 is returned.
    const auto running = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - lampTimerSetAt_[i]).count();
    if (running < lampTimeout_[i]) return static_cast<int32_t>(lampTimeout_[i] - running);
    lampOnAt_[i] = Clock::time_point{};
    lampTimeout_[i] = -1;
    return -1;
}

void Simulator::LampState(uint8_t* block) {
    if (!OpenDevice(block)) return;
    // This runs before LampElapsed so that an expired timer has already switched the lamp off and
    // the elapsed time reads 0.
    int32_t timeout = LampTimeLeft(current_);
    uint16_t flags = kLampWarmUpControl | (timeout >= 0 ? kLampTimerSet : 0);
    Put<uint16_t>(block, kLampFlags, flags);
    Put<int32_t>(block, kLampElapsed, LampElapsed(current_));
    Put<int32_t>(block, kLampTimeout, timeout);
}

void Simulator::SetLamp(uint8_t* block) {
    SimDevice* d = Device(current_);
    uint16_t request = Get<uint16_t>(block, kLampRequest);
    // Uses Device rather than OpenDevice, so a missing device answers with kStatusBadParameter.
    if (!d || (request != kLampOnReflective && request != kLampOnAdapter)) {
        Fail(block, kStatusBadParameter, "The lamp request is not valid.");
        return;
    }
    if (request == kLampOnAdapter && !d->adapterPresent) {
        Fail(block, kStatusNoAdapter, "The transparency adapter is not connected.");
        return;
    }
    auto& onAt = lampOnAt_[static_cast<size_t>(current_)];
    // A lamp that is already on keeps its start time, so the elapsed time counts from the first
    // switch-on.
    if (onAt == Clock::time_point{}) onAt = Clock::now();
    int32_t timeout = Get<int32_t>(block, kLampTimeout);
    // Each request restarts the timer; a negative timeout clears it.
    lampTimeout_[static_cast<size_t>(current_)] = timeout >= 0 ? timeout : -1;
    lampTimerSetAt_[static_cast<size_t>(current_)] = Clock::now();
    Put<int32_t>(block, kLampResult, 1);
}

void Simulator::SelectHolder(uint8_t* block) {
    SimDevice* d = OpenDevice(block);
    if (!d) return;
    // Each device has its own holder record, placed after the block start at kHolderRecordSize
    // times the device index; the status still goes to the block itself.
    uint8_t* record = block + kHolderRecordSize * static_cast<size_t>(current_);
    uint16_t holder = Get<uint16_t>(record, kHolderParameter);
    // A device with zero holders refuses every holder index.
    if (holder >= d->holders) {
        Fail(block, kStatusNoHolder, "The selected holder is not available.");
        return;
    }
    uint32_t flags = (d->reflective ? kFlagReflective : 0) | (d->transparency ? kFlagTransparency : 0);
    if (d->transparency && d->adapterPresent) flags |= kFlagTransparencyAdapter | kFlagAdapterPresent;
    Put<uint32_t>(record, kHolderCapability, flags);
    Put<uint16_t>(record, kHolderDepthWord, d->depthWord);
}

void Simulator::CalibrationMode(uint8_t* block, bool set) {
    SimDevice* d = Device(current_);
    if (!d || !d->hasCalibrationMode) {
        Fail(block, kStatusNoCalibrationMode, "The scanner has no calibration mode.");
        return;
    }
    // Setting the mode is accepted but stores nothing; asking answers from transparency_, which
    // Capabilities set.
    if (!set) Put<uint16_t>(block, kCalModeValue, transparency_ ? kCalModeFilm : kCalModeReflective);
}

void Simulator::FilmHolder(uint8_t* block) {
    SimDevice* d = Device(current_);
    if (!d || !d->calibrationModel) {
        Fail(block, kStatusBadParameter, "This scanner has no film holder query.");
        return;
    }
    Put<uint16_t>(block, kCalHolderFlag, d->filmHolderFlag ? 1 : 0);
}

void Simulator::CompleteCalibration(uint8_t* block) {
    SimDevice* d = Device(current_);
    if (!d || !d->calibrationModel) {
        Fail(block, kStatusBadParameter, "This scanner needs no complete calibration.");
        return;
    }
    auto* progress = static_cast<int32_t*>(GetAddress(block, kCalProgressAddress));
    // Each of the 100 sleeps lasts calibrationMillis times 10 microseconds, so the total is about
    // calibrationMillis milliseconds: 2000 gives 20 ms steps and about 2 seconds. A negative value
    // counts as 0.
    auto step = std::chrono::microseconds(std::max(0, d->calibrationMillis) * 10);
    for (int percent = 0; percent <= 100; ++percent) {
        // The caller reads the value from another thread while we run.
        if (progress) std::atomic_ref<int32_t>(*progress).store(percent, std::memory_order_relaxed);
        // Progress reaches 0 through 100, 101 values, in the calling thread; a null progress
        // address skips the stores but not the sleeps.
        if (percent < 100) std::this_thread::sleep_for(step);
    }
}

void Simulator::StartScan(uint8_t* block, bool extended) {
    SimDevice* d = OpenDevice(block);
    if (!d) return;
    const ScanRequest request = ReadScanRequest(block, extended);
    uint16_t bits = request.bits;
    uint16_t dpi = request.dpi;
    int32_t left = request.left, top = request.top;
    // Coordinates are in thousandths of an inch; the right and bottom edges are clipped to the bed
    // before the checks.
    int32_t right = std::min<int32_t>(request.right, d->bedWidth - 1);
    int32_t bottom = std::min<int32_t>(request.bottom, d->bedHeight - 1);
    int deepest = DeepestBits(d->depthWord);
    if (dpi == 0 || right <= left || bottom <= top || bits < 8 || bits > deepest) {
        Fail(block, kStatusBadParameter, "The scan parameters are not valid.");
        return;
    }
    // Every failure up to here leaves the previous session untouched, including its active flag.
    if (transparency_ && !d->adapterPresent) {
        Fail(block, kStatusNoAdapter, "The transparency adapter is not connected.");
        return;
    }
    std::string unreadable;
    std::unique_ptr<BedScene> scene = MakeBedScene(*d, config_.q60Folder, transparency_, unreadable);
    if (!scene) {
        Fail(block, kStatusNoBedTarget, "The target on the scanner bed cannot be drawn: " + unreadable);
        return;
    }
    // From here a failure leaves the session reset and inactive.
    scan_ = ScanSession{};
    scan_.device = current_;
    scan_.bits = bits;
    scan_.deepest = static_cast<uint16_t>(deepest);
    scan_.dpi = dpi;
    scan_.left = left;
    scan_.top = top;
    // For example, left 0, right 8500 and 300 dpi give 8500 * 300 / 1000 = 2550 pixels; the
    // product is taken in 64 bits so that it cannot overflow.
    scan_.pixelsPerLine = static_cast<int32_t>((static_cast<int64_t>(right - left) * dpi) / 1000);
    scan_.lines = static_cast<int32_t>((static_cast<int64_t>(bottom - top) * dpi) / 1000);
    // The 65535 limit matches the 16-bit counts written to the reply below.
    if (scan_.pixelsPerLine <= 0 || scan_.lines <= 0 || scan_.pixelsPerLine > 65535 || scan_.lines > 65535) {
        Fail(block, kStatusBadParameter, "The scan area is empty or too large.");
        return;
    }
    // A gamma table is used only when it has exactly 2^deepest entries, for example 65536 at 16
    // bits; any other size is ignored and RenderLine shifts the raw values instead.
    if (request.gamma && request.gammaEntries == (1u << deepest))
        scan_.gamma.assign(request.gamma, request.gamma + request.gammaEntries);
    scan_.scene = std::move(scene);
    // The noise source is seeded anew for each scan, so the same seed gives the same noise in
    // every scan.
    if (d->noise > 0) scan_.noise.emplace(d->noiseSeed, d->noise);
    scan_.active = true;
    // Three channels, with two bytes per sample above 8 bits: 2550 pixels at 16 bits give 15300
    // bytes.
    uint32_t bytesPerLine = static_cast<uint32_t>(scan_.pixelsPerLine) * 3u * (bits > 8 ? 2u : 1u);
    PutScanReply(block, extended, static_cast<uint16_t>(scan_.pixelsPerLine), static_cast<uint16_t>(scan_.lines),
                 bytesPerLine);
}

void Simulator::ReadLines(uint8_t* block) {
    if (!scan_.active) {
        Fail(block, kStatusNotScanning, "No scan is in progress.");
        return;
    }
    uint32_t count = Get<uint32_t>(block, kReadLineCount);
    auto* buffer = static_cast<uint8_t*>(GetAddress(block, kReadBufferAddress64));
    uint32_t capacity = Get<uint32_t>(block, kReadBufferBytes);
    size_t bytesPerLine = static_cast<size_t>(scan_.pixelsPerLine) * 3u * (scan_.bits > 8 ? 2u : 1u);
    // The request must fit in the lines left; a capacity of 0 skips the buffer size check.
    if (!buffer || count == 0 || scan_.nextLine + static_cast<int64_t>(count) > scan_.lines ||
        (capacity != 0 && capacity < count * bytesPerLine)) {
        Fail(block, kStatusBadParameter, "The line request is not valid.");
        return;
    }
    uint32_t deliver = count;
    int32_t shortAt = config_.faults.shortReadAtLine;
    // Every request whose range covers shortAt delivers one line fewer; the status stays 0, and
    // only lastError_ tells of the short read.
    if (shortAt >= scan_.nextLine && shortAt < scan_.nextLine + static_cast<int32_t>(count)) {
        deliver = count - 1;
        lastError_ = "The scanner delivered fewer lines than requested.";
    }
    // nextLine advances only for delivered lines, so the next request continues from the first
    // line not delivered.
    for (uint32_t i = 0; i < deliver; ++i) RenderLine(buffer + i * bytesPerLine);
    Put<uint32_t>(block, kReadLinesDelivered, deliver);
}

// Only the flag is cleared; the session's data stays until the next StartScan replaces it.
void Simulator::EndScan() { scan_.active = false; }

void Simulator::RenderLine(uint8_t* out) {
    // Samples are taken at pixel centres: at 300 dpi, step is about 3.333 thousandths of an inch
    // and the first line lies at top + 1.667.
    const double step = 1000.0 / scan_.dpi;
    const double y = scan_.top + (scan_.nextLine + 0.5) * step;
    const uint32_t rawMax = (1u << scan_.deepest) - 1u;
    const uint32_t outMax = (1u << scan_.bits) - 1u;
    const int shift = scan_.deepest - scan_.bits;
    for (int32_t i = 0; i < scan_.pixelsPerLine; ++i) {
        double rgb[3];
        scan_.scene->DeviceRgb(scan_.left + (i + 0.5) * step, y, rgb);
        for (int c = 0; c < 3; ++c) {
            // Noise is added before clamping, so the result stays in 0..1.
            double v = std::clamp(scan_.noise ? rgb[c] + scan_.noise->Sample() : rgb[c], 0.0, 1.0);
            uint32_t raw = static_cast<uint32_t>(std::lround(v * rawMax));
            // Without gamma, the raw value is shifted down to the delivered depth, for example by
            // 8 from 16 to 8 bits; a gamma value is capped at the largest output value.
            uint32_t value = scan_.gamma.empty() ? (raw >> shift) : std::min<uint32_t>(scan_.gamma[raw], outMax);
            if (scan_.bits > 8) {
                // 16-bit samples are written low byte first.
                out[0] = static_cast<uint8_t>(value);
                out[1] = static_cast<uint8_t>(value >> 8);
                out += 2;
            } else {
                *out++ = static_cast<uint8_t>(value);
            }
        }
    }
    ++scan_.nextLine;
}

int32_t Simulator::ChainInfo(uint8_t* records) const {
    if (!records) return 0;
    // All kMaxDevices records are zeroed first, so unused records and the tails of names read as
    // zero.
    std::memset(records, 0, kDeviceRecordSize * kMaxDevices);
    int32_t n = 0;
    for (const auto& d : config_.devices) {
        uint8_t* r = records + kDeviceRecordSize * static_cast<size_t>(n);
        r[kDevRecModelCode] = static_cast<uint8_t>(d.modelCode);
        // One byte is left out of the copy, so the name always ends with a zero from the memset.
        std::strncpy(reinterpret_cast<char*>(r + kDevRecName), d.name.c_str(), kDeviceRecordSize - kDevRecName - 1);
        // At most kMaxDevices devices are reported; the count returned is the number written.
        if (++n == kMaxDevices) break;
    }
    return n;
}

int32_t Simulator::ChainInfo2(uint8_t* records) const {
    if (!records) return 0;
    std::memset(records, 0, kDeviceRecord2Size * kMaxDevices);
    int32_t n = 0;
    for (const auto& d : config_.devices) {
        uint8_t* r = records + kDeviceRecord2Size * static_cast<size_t>(n);
        Put<uint32_t>(r, kDevRec2ModelCode, d.modelCode);
        // At most 63 bytes are copied; the rest of the record stays zero from the memset.
        std::strncpy(reinterpret_cast<char*>(r + kDevRec2Name), d.name.c_str(), 63);
        Put<uint16_t>(r, kDevRec2ModelVariant, d.modelVariant);
        PutWholeName(r + kDevRec2SystemName, kDevRec2SystemNameSize, d.systemName);
        PutWholeName(r + kDevRec2Vendor, kDevRec2VendorSize, d.vendor);
        if (++n == kMaxDevices) break;
    }
    return n;
}

void Simulator::ErrorText(char* text, int32_t size) const {
    if (!text || size <= 0) return;
    // snprintf cuts the text to size - 1 bytes and always ends it with a zero.
    std::snprintf(text, static_cast<size_t>(size), "%s", lastError_.c_str());
}

}  // namespace scanhost
