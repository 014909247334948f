// Devices, opening and what a device can do; the commands a device without
// lamp control or calibration answers plainly.
#include "sane_manager.h"

#include <sane/saneopts.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "scanhost_protocol.h"

namespace scanhost::sane {
namespace {

// Each of the three capability lists holds this many 32-bit entries; Open announces the count and
// Capabilities fills them.
constexpr uint16_t kListEntries = 4;  // the three capability lists
constexpr size_t kLongRecordNameSize = 64;

// The field is zeroed and at most size - 1 bytes are copied, so the name is always terminated;
// longer names are cut.
void CopyName(uint8_t* field, size_t size, const std::string& name) {
    std::memset(field, 0, size);
    std::memcpy(field, name.data(), std::min(name.size(), size - 1));
}

// Prefers "vendor model", then whichever of the two is present, then the SANE device name.
std::string Label(const SANE_Device& d) {
    std::string vendor = d.vendor ? d.vendor : "", model = d.model ? d.model : "";
    if (vendor.empty()) return model.empty() ? std::string(d.name ? d.name : "") : model;
    return model.empty() ? vendor : vendor + " " + model;
}

// The vendor when the label is vendor and model.
std::string LabelVendor(const SANE_Device& d) {
    // Only when both are non-empty does Label start with the vendor, so only then is a vendor
    // reported.
    const bool both = d.vendor && d.vendor[0] && d.model && d.model[0];
    return both ? d.vendor : "";
}

}  // namespace

// Both the status word and the text for ErrorText are set, and false is returned so callers can
// pass it straight on.
bool SaneManager::Fail(uint8_t* block, int16_t status, const std::string& text) {
    Put<int16_t>(block, kOffStatus, status);
    lastError_ = text;
    return false;
}

bool SaneManager::SaneFailure(uint8_t* block, SANE_Status status) {
    // A SANE status s becomes -(kSaneStatusBase + s), keeping SANE failures apart from the
    // plugin's own status codes.
    return Fail(block, static_cast<int16_t>(-(kSaneStatusBase + static_cast<int16_t>(status))),
                sane_strstatus(status));
}

void SaneManager::Shutdown() {
    // The device is closed before sane_exit, and the flags are cleared, so the next Devices call
    // runs sane_init and lists the devices again.
    CloseDevice();
    if (initialised_) sane_exit();
    initialised_ = false;
    listed_ = false;
    devices_.clear();
}

const std::vector<DeviceEntry>& SaneManager::Devices() {
    if (listed_) return devices_;
    // listed_ is set before any call to SANE, so a failed init or listing leaves an empty list
    // until Shutdown instead of being retried on each command.
    listed_ = true;
    if (!initialised_) {
        SANE_Int version = 0;
        SANE_Status status = sane_init(&version, nullptr);
        if (status != SANE_STATUS_GOOD) {
            lastError_ = sane_strstatus(status);
            return devices_;
        }
        initialised_ = true;
    }
    const SANE_Device** list = nullptr;
    // Passing SANE_FALSE as local_only asks for network devices as well as local ones.
    SANE_Status status = sane_get_devices(&list, SANE_FALSE);
    if (status != SANE_STATUS_GOOD) {
        lastError_ = sane_strstatus(status);
        return devices_;
    }
    // The list is capped at kMaxDevices, the number of records that ChainInfo and ChainInfo2 clear
    // and fill.
    for (int i = 0; list && list[i] && static_cast<int>(devices_.size()) < kMaxDevices; ++i)
        devices_.push_back({list[i]->name ? list[i]->name : "", Label(*list[i]), LabelVendor(*list[i])});
    return devices_;
}

void SaneManager::CloseDevice() {
    if (!handle_) return;
    // The scan is ended and the options wrapper released before sane_close, because both use the
    // handle.
    EndScan();
    options_.reset();
    sane_close(handle_);
    handle_ = nullptr;
    openIndex_ = -1;
}

bool SaneManager::OpenDevice(uint8_t* block) {
    // Nothing is opened here: the call only checks that Open succeeded earlier, and fails with
    // kStatusNoDevice otherwise.
    if (!handle_) Fail(block, kStatusNoDevice, "No scanner is open.");
    return handle_ != nullptr;
}

uint32_t SaneManager::CapabilityFlags() const {
    uint32_t flags = kFlagReflective | (caps_.anyResolution ? kFlagAnyResolution : 0);
    // SANE cannot tell whether the unit is attached: a source that names it
    // is taken for one that is there.
    if (!caps_.filmSource.empty()) flags |= kFlagTransparency | kFlagTransparencyAdapter | kFlagAdapterPresent;
    return flags;
}

int32_t SaneManager::Call(uint8_t* block) {
    if (!block) return -1;
    uint16_t code = Get<uint16_t>(block, kOffCode);
    // The status is cleared first, so a handler that succeeds leaves 0; the returned value is
    // whatever status the handler left in the block.
    Put<int16_t>(block, kOffStatus, 0);
    switch (code) {
        case kCmdOpen: Open(block); break;
        case kCmdCapabilities: Capabilities(block); break;
        case kCmdReadParameters: ReadParameters(block); break;
        case kCmdStartScan: StartScan(block, false); break;
        case kCmdReadLines: ReadLines(block); break;
        case kCmdEndScan: EndScan(); break;
        case kCmdSelectHolder: SelectHolder(block); break;
        case kCmdLampState:
            // No lamp control: nothing to wait for, no switch-off time.
            Put<uint16_t>(block, kLampFlags, 0);
            Put<int32_t>(block, kLampElapsed, 0);
            Put<int32_t>(block, kLampTimeout, -1);
            break;
        case kCmdSetLamp: Put<int32_t>(block, kLampResult, 1); break;
        case kCmdAskCalibrationMode:
        case kCmdSetCalibrationMode: Fail(block, kStatusNoCalibrationMode, "The scanner has no calibration mode."); break;
        case kCmdExposure: break;
        case kCmdFilmHolder: Put<uint16_t>(block, kCalHolderFlag, 0); break;
        case kCmdCompleteCalibration:
            // SANE backends calibrate within each scan; there is nothing to run.
            // The caller may read the value from another thread.
            if (auto* progress = static_cast<int32_t*>(GetAddress(block, kCalProgressAddress)))
                std::atomic_ref<int32_t>(*progress).store(100, std::memory_order_relaxed);
            break;
        case kCmdStartScanExtended: StartScan(block, true); break;
        default: Fail(block, kStatusUnknownCommand, "Unknown scanner command."); break;
    }
    return Get<int16_t>(block, kOffStatus);
}

void SaneManager::Open(uint8_t* block) {
    // The id is read as uint16_t, so the negative check never fires; only the upper bound matters.
    int index = Get<uint16_t>(block, kOpenDevice);
    const auto& devices = Devices();
    if (index < 0 || index >= static_cast<int>(devices.size())) {
        Fail(block, kStatusNoDevice, "No scanner answers at this device id.");
        return;
    }
    // Opening the device that is already open just ends any scan, keeping the handle and the
    // transparency choice.
    if (handle_ && openIndex_ == index) {
        EndScan();
    } else {
        CloseDevice();
        SANE_Handle handle = nullptr;
        SANE_Status status = sane_open(devices[static_cast<size_t>(index)].saneName.c_str(), &handle);
        if (status != SANE_STATUS_GOOD) {
            SaneFailure(block, status);
            return;
        }
        handle_ = handle;
        openIndex_ = index;
        options_ = std::make_unique<DeviceOptions>(handle_);
        transparency_ = false;
    }
    caps_ = ReadCapabilities(*options_);
    // The count is kept because the program sizes its resolution buffer by it, and Capabilities
    // must not write beyond it.
    announcedResolutions_ = static_cast<uint16_t>(caps_.resolutions.size());
    Put<uint16_t>(block, kOpenCountList1, kListEntries);
    Put<uint16_t>(block, kOpenCountList2, kListEntries);
    Put<uint16_t>(block, kOpenCountList3, kListEntries);
    Put<uint16_t>(block, kOpenCountResolutions, announcedResolutions_);
}

SANE_Status SaneManager::SelectSource() {
    const std::string& source = transparency_ ? caps_.filmSource : caps_.flatbedSource;
    // A device with no matching source entry needs nothing set, and that counts as success.
    if (source.empty()) return SANE_STATUS_GOOD;
    return options_->SetString(SANE_NAME_SCAN_SOURCE, source);
}

void SaneManager::Capabilities(uint8_t* block) {
    if (!OpenDevice(block)) return;
    // Film without an adapter keeps the flatbed selected; the scan start reports it.
    transparency_ = (Get<uint16_t>(block, kCapMode) & kModeTransparency) != 0;
    // The adapter's area is usually smaller than the bed: read it after the change.
    if (SANE_Status status = SelectSource(); status != SANE_STATUS_GOOD) {
        SaneFailure(block, status);
        return;
    }
    caps_ = ReadCapabilities(*options_);
    // A zero bed dimension means no usable scan area, so the command fails rather than report an
    // empty bed.
    if (caps_.bedWidth == 0 || caps_.bedHeight == 0) {
        Fail(block, kStatusNoDevice, "The scanner does not report its scan area.");
        return;
    }
    Put<uint32_t>(block, kCapFlags, CapabilityFlags());
    Put<uint16_t>(block, kCapDepthWord, caps_.depthWord);
    Put<uint16_t>(block, kCapBedWidth, caps_.bedWidth);
    Put<uint16_t>(block, kCapBedHeight, caps_.bedHeight);
    Put<uint16_t>(block, kCapHolderCount, 1);
    Put<uint16_t>(block, kCapOpticalModes, 1);
    // The list is ascending, so its last entry is the highest resolution; with an empty list, 0 is
    // reported.
    uint16_t highest = caps_.resolutions.empty() ? 0 : caps_.resolutions.back();
    Put<uint16_t>(block, kCapModeResolution0, highest);
    Put<uint16_t>(block, kCapModeResolution1, highest);
    const uint32_t imageTypes[kListEntries] = {kImageTypeColour, 0, 0, 0};
    const uint32_t depths[kListEntries] = {8, static_cast<uint32_t>(DeepestBits(caps_.depthWord)), 0, 0};
    const uint32_t holders[kListEntries] = {1, 0, 0, 0};
    const size_t lists[3] = {kCapList1, kCapList2, kCapList3};
    const uint32_t* sources[3] = {imageTypes, depths, holders};
    // Each list is copied as kListEntries 32-bit words into the buffer whose address the block
    // carries; a null address is skipped.
    for (int i = 0; i < 3; ++i)
        if (void* p = GetAddress(block, lists[i])) std::memcpy(p, sources[i], sizeof imageTypes);
    // Never more entries than command 0 announced: the program sized the list by it.
    size_t count = std::min<size_t>(caps_.resolutions.size(), announcedResolutions_);
    if (void* p = GetAddress(block, kCapResolutions)) std::memcpy(p, caps_.resolutions.data(), count * sizeof(uint16_t));
    Put<uint16_t>(block, kCapResolutionCount, static_cast<uint16_t>(count));
}

void SaneManager::ReadParameters(uint8_t* block) {
    if (!OpenDevice(block)) return;
    Put<uint16_t>(block, kParImageType, kImageTypeColour);
    Put<uint16_t>(block, kParBitsPerChannel, 8);
    // The defaults are the lowest resolution (100 when none is known) and the whole bed minus one
    // thousandth: a bed 8500 wide gives right 8499, and never less than 1.
    Put<uint16_t>(block, kParResolution, caps_.resolutions.empty() ? 100 : caps_.resolutions.front());
    Put<uint16_t>(block, kParLeft, 0);
    Put<uint16_t>(block, kParTop, 0);
    Put<uint16_t>(block, kParRight, static_cast<uint16_t>(std::max(1, caps_.bedWidth - 1)));
    Put<uint16_t>(block, kParBottom, static_cast<uint16_t>(std::max(1, caps_.bedHeight - 1)));
    Put<uint16_t>(block, kParDevice, static_cast<uint16_t>(openIndex_));
}

void SaneManager::SelectHolder(uint8_t* block) {
    if (!OpenDevice(block)) return;
    // The holder records sit in the block one per device, indexed by the open device's index.
    uint8_t* record = block + kHolderRecordSize * static_cast<size_t>(openIndex_);
    // Only holder 0 exists, matching the single holder reported by Capabilities.
    if (Get<uint16_t>(record, kHolderParameter) != 0) {
        Fail(block, kStatusNoHolder, "The selected holder is not available.");
        return;
    }
    Put<uint32_t>(record, kHolderCapability, CapabilityFlags());
    Put<uint16_t>(record, kHolderDepthWord, caps_.depthWord);
}

int32_t SaneManager::ChainInfo(uint8_t* records) {
    if (!records) return 0;
    // All kMaxDevices records are zeroed, so unused slots read as empty.
    std::memset(records, 0, kDeviceRecordSize * kMaxDevices);
    const auto& devices = Devices();
    for (size_t i = 0; i < devices.size(); ++i) {
        uint8_t* r = records + kDeviceRecordSize * i;
        r[kDevRecModelCode] = static_cast<uint8_t>(kGenericModelCode);
        // The short record's name field runs from kDevRecName to the end of the record.
        CopyName(r + kDevRecName, kDeviceRecordSize - kDevRecName, devices[i].label);
    }
    return static_cast<int32_t>(devices.size());
}

int32_t SaneManager::ChainInfo2(uint8_t* records) {
    if (!records) return 0;
    std::memset(records, 0, kDeviceRecord2Size * kMaxDevices);
    const auto& devices = Devices();
    for (size_t i = 0; i < devices.size(); ++i) {
        uint8_t* r = records + kDeviceRecord2Size * i;
        Put<uint32_t>(r, kDevRec2ModelCode, kGenericModelCode);
        CopyName(r + kDevRec2Name, kLongRecordNameSize, devices[i].label);
        PutWholeName(r + kDevRec2SystemName, kDevRec2SystemNameSize, devices[i].saneName);
        PutWholeName(r + kDevRec2Vendor, kDevRec2VendorSize, devices[i].vendor);
        Put<uint16_t>(r, kDevRec2ModelVariant, kGenericModelVariant);
    }
    return static_cast<int32_t>(devices.size());
}

void SaneManager::ErrorText(char* text, int32_t size) const {
    if (!text || size <= 0) return;
    // snprintf cuts the text to fit and terminates it.
    std::snprintf(text, static_cast<size_t>(size), "%s", lastError_.c_str());
}

}  // namespace scanhost::sane
