// Lamp warm-up and the complete calibration of the calibration model.
#include <algorithm>

#include "scanner/cscan.h"

namespace tqx {

using namespace scanhost;

LampStatus CScan::ReadLampStatus() {
    LampStatus lamp;
    if (blocks_.Send(kCmdLampState, entries_, nullptr) < 0) return lamp;
    const uint8_t* b = blocks_.Block(kCmdLampState);
    uint16_t flags = Get<uint16_t>(b, kLampFlags);
    lamp.lampControl = (flags & kLampWarmUpControl) != 0;
    lamp.timerActive = (flags & kLampTimerSet) != 0;
    lamp.elapsed = Get<int32_t>(b, kLampElapsed);
    lamp.timeout = lamp.timerActive ? Get<int32_t>(b, kLampTimeout) : -1;
    return lamp;
}

bool CScan::RequestLamp(bool film, int32_t timeout) {
    uint8_t* b = blocks_.Block(kCmdSetLamp);
    Put<uint16_t>(b, kLampRequest, film ? kLampOnAdapter : kLampOnReflective);
    Put<int32_t>(b, kLampTimeout, timeout);
    return blocks_.Send(kCmdSetLamp, entries_, &op_) >= 0;
}

int CScan::PrepareWarmUp(bool film) {
    LampStatus lamp = ReadLampStatus();
    if (!lamp.lampControl) return 0;
    if (lamp.timerActive) {
        RequestLamp(film, lamp.timeout);
        lamp = ReadLampStatus();
    }
    // A lamp that would switch itself off before it is warm gets more time.
    if (lamp.timeout >= 0 && kWarmUpSeconds - lamp.elapsed >= lamp.timeout) RequestLamp(film, kWarmUpSeconds);
    // An elapsed time below zero (a scanner's clock that wrapped) is a lamp
    // just switched on, not a wait of more than the warm-up itself.
    const int32_t elapsed = std::clamp<int32_t>(lamp.elapsed, 0, kWarmUpSeconds);
    return kWarmUpSeconds - elapsed;
}

bool CScan::NeedsCompleteCalibration() const {
    return IsCalibrationModel(modelCode_, modelVariant_, newDriverGeneration_);
}

bool CScan::AdapterPresent() {
    if (!Open(device_, nullptr)) return false;
    if (extendedProtocol_ && !ReadCapabilities(true, nullptr)) return false;
    return (capabilityFlags_ & (kFlagAdapterPresent | kFlagTransparencyAdapter)) != 0;
}

CalibrationCheck CScan::CheckCalibrationDue() {
    CalibrationCheck check;
    if (!NeedsCompleteCalibration()) return check;
    if (blocks_.Send(kCmdFilmHolder, entries_, nullptr) < 0) return check;
    check.due = Get<uint16_t>(blocks_.Block(kCmdFilmHolder), kCalHolderFlag) != 0;
    check.adapterPromptFirst = check.due && !AdapterPresent();
    return check;
}

bool CScan::RunCompleteCalibration(CalibrationProgress& progress) {
    uint8_t* b = blocks_.Block(kCmdCompleteCalibration);
    std::fill(b, b + kCalibrationBlockSize, uint8_t{0});
    progress.Reset();
    PutAddress(b, kCalProgressAddress, kCalProgressAddress, &progress.value);
    int16_t status = blocks_.Send(kCmdCompleteCalibration, entries_, nullptr);
    PutAddress(b, kCalProgressAddress, kCalProgressAddress, nullptr);
    return status >= 0;
}

}  // namespace tqx
