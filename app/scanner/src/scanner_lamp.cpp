// Lamp warm-up and the complete calibration of the calibration model.
#include <algorithm>

#include "scanner/cscan.h"

#include "base/string_table.h"

namespace tqx::scanner {

using namespace scanhost;

LampStatus CScan::ReadLampStatus() {
    LampStatus lamp;
    if (!blocks_.Send(kCmdLampState, entries_)) return lamp;
    const uint8_t* b = blocks_.Block(kCmdLampState);
    uint16_t flags = Get<uint16_t>(b, kLampFlags);
    lamp.lampControl = (flags & kLampWarmUpControl) != 0;
    lamp.timerActive = (flags & kLampTimerSet) != 0;
    lamp.elapsed = Get<int32_t>(b, kLampElapsed);
    lamp.timeout = lamp.timerActive ? Get<int32_t>(b, kLampTimeout) : -1;
    return lamp;
}

base::Status CScan::RequestLamp(bool film, int32_t timeout) {
    uint8_t* b = blocks_.Block(kCmdSetLamp);
    Put<uint16_t>(b, kLampRequest, film ? kLampOnAdapter : kLampOnReflective);
    Put<int32_t>(b, kLampTimeout, timeout);
    return blocks_.Send(kCmdSetLamp, entries_);
}

base::Result<int> CScan::PrepareWarmUp(bool film) {
    base::Status requests;
    const auto request = [&](int32_t timeout) {
        if (base::Status sent = RequestLamp(film, timeout); !sent) requests.AddNotice(sent.Failure());
    };
    LampStatus lamp = ReadLampStatus();
    if (!lamp.lampControl) return 0;
    if (lamp.timerActive) {
        request(lamp.timeout);
        lamp = ReadLampStatus();
    }
    // A lamp that would switch itself off before it is warm gets more time.
    if (lamp.timeout >= 0 && kWarmUpSeconds - lamp.elapsed >= lamp.timeout) request(kWarmUpSeconds);
    // An elapsed time below zero (a scanner's clock that wrapped) is a lamp
    // just switched on, not a wait of more than the warm-up itself.
    const int32_t elapsed = std::clamp<int32_t>(lamp.elapsed, 0, kWarmUpSeconds);
    return base::Result<int>(kWarmUpSeconds - elapsed, std::move(requests));
}

bool CScan::NeedsCompleteCalibration() const {
    return IsCalibrationModel(modelCode_, modelVariant_, newDriverGeneration_);
}

bool CScan::AdapterPresent() {
    if (!Open(device_)) return false;
    if (extendedProtocol_ && !ReadCapabilities(true)) return false;
    return (capabilityFlags_ & (kFlagAdapterPresent | kFlagTransparencyAdapter)) != 0;
}

CalibrationCheck CScan::CheckCalibrationDue() {
    CalibrationCheck check;
    if (!NeedsCompleteCalibration()) return check;
    if (!blocks_.Send(kCmdFilmHolder, entries_)) return check;
    check.due = Get<uint16_t>(blocks_.Block(kCmdFilmHolder), kCalHolderFlag) != 0;
    check.adapterPromptFirst = check.due && !AdapterPresent();
    return check;
}

base::Status CScan::RunCompleteCalibration(CalibrationProgress& progress) {
    uint8_t* b = blocks_.Block(kCmdCompleteCalibration);
    std::fill(b, b + kCalibrationBlockSize, uint8_t{0});
    progress.Reset();
    PutAddress(b, kCalProgressAddress, kCalProgressAddress, &progress.value);
    const base::Status calibrated = blocks_.Send(kCmdCompleteCalibration, entries_);
    PutAddress(b, kCalProgressAddress, kCalProgressAddress, nullptr);
    // The program ends after a failed calibration, with its own word for it.
    if (!calibrated) return base::Message(base::text::kCalibrationFailed);
    return {};
}

}  // namespace tqx::scanner
