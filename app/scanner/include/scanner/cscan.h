// The scanner object: speaks the scanner-manager protocol. It finds the
// attached scanners through the scanner managers of the driver editions,
// keeps the selected scanner's record, and scans an area of the bed, given
// in the bed's units, into a raster as the scanner delivers it. What the
// image view's pixels are on the bed is for scanner/view_scans.h; turning a
// scan to landscape and making its planes is the engine's (MakeTargetImage).
// It shows nothing: a failure is returned, with the scanner manager's own
// text, and a scan's progress goes through StepProgress.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "base/result.h"
#include "base/step_progress.h"
#include "engine/planes/image_file.h"
#include "scanner/command_blocks.h"
#include "scanner/lamp_status.h"
#include "scanner/scanhost_slots.h"
#include "scanner/scanner_models.h"

namespace tqx::scanner {

// What to scan: an area of the bed and the resolution.
struct ScanArea {
    base::BedRect rect;
    int dpi = 0;
};

// One attached device as the scanner manager lists it.
struct DeviceRecord {
    std::array<uint8_t, scanhost::kDeviceRecordSize> short_{};
    std::array<uint8_t, scanhost::kDeviceRecord2Size> long_{};
    bool removed = false;  // not supported by its edition
    bool Present() const { return short_[0] != 0 && !removed; }
};
using DeviceList = std::array<DeviceRecord, scanhost::kMaxDevices>;

// The value that the scanner manager counts from 0 to 100 during the
// complete calibration, read by another thread without a lock.
struct CalibrationProgress {
    alignas(4) mutable int32_t value = 0;
    int Read() const { return std::atomic_ref<int32_t>(value).load(std::memory_order_relaxed); }
    void Reset() { std::atomic_ref<int32_t>(value).store(0, std::memory_order_relaxed); }
};

struct CalibrationCheck {
    bool due = false;             // the film holder reports a calibration is due
    bool adapterPromptFirst = false;  // the adapter is not reported present
};

class CScan {
public:
    // windowsFolder: where "Scanner.map" remaps model codes.
    CScan(ScannerSlots slots, bool newDriverGeneration, std::filesystem::path windowsFolder);

    // Finds the attached scanners and opens the first supported one. Ok
    // when one is open, with the notice 2019 when unsupported scanners are
    // attached beside it; otherwise 2005 (none found), 2011 (only
    // unsupported ones), or 2018 (an extended-protocol model that does not
    // open wants its film holder).
    base::Status EnumerateScanners();
    // Unsupported scanners are attached beside the open one.
    bool SomeUnsupported() const { return !unsupported_.empty(); }

    // Makes a slot current: binds its entry points and copies its device list.
    bool BindScannerSlot(int slot);
    // Makes the device of a slot the selected scanner; false when it does
    // not answer (filling the Model menu asks every device id of every
    // edition, and only those that answer become entries).
    bool ProbeDevice(int slot, int index);
    base::Status SelectDevice(int index, bool film);
    base::Status SelectHolder(int holderIndex, bool film);
    int SnapResolution(int dpi) const;

    // The selected device again with the media, and its holder when it has
    // several, as every scan begins. After a failure the scan is ended.
    base::Status SelectForScan(bool film);
    // Ends (or cancels) a scan: command 5. Preview and Scan end their own;
    // a scan given up between SelectForScan and them is ended here.
    void EndScan();

    // The area at 8 bits per channel through a gamma table of the media, so
    // that the scanner delivers gamma-encoded data.
    base::Result<engine::RasterImage> Preview(const ScanArea& area, bool film, base::StepProgress& progress);
    // The area at the deepest depth through an identity table: linear data
    // of bitsPerChannel() bits in 16-bit samples (8-bit ones at 8 bits),
    // as the lines came, not turned. 2006 when it is larger than the
    // program holds or memory runs out.
    base::Result<engine::RasterImage> Scan(const ScanArea& area, bool film, base::StepProgress& progress);

    // Lamp warm-up.
    LampStatus ReadLampStatus();
    base::Status RequestLamp(bool film, int32_t timeout);
    // The gate's preparation: the lamp request and the switch-off time.
    // Returns the seconds still to wait (0: pass at once); a lamp request
    // that failed is a notice: the gate waits all the same.
    base::Result<int> PrepareWarmUp(bool film);

    // Complete calibration (the calibration model only).
    bool NeedsCompleteCalibration() const;
    CalibrationCheck CheckCalibrationDue();
    bool AdapterPresent();
    // Fails with 5003.
    base::Status RunCompleteCalibration(CalibrationProgress& progress);

    // The selected scanner.
    int CurrentSlot() const { return slot_; }
    bool NewDriverGeneration() const { return newDriverGeneration_; }
    int CurrentDevice() const { return device_; }
    uint16_t ModelCode() const { return modelCode_; }
    uint16_t ModelVariant() const { return modelVariant_; }
    std::string DeviceName(int index) const;
    uint16_t DeviceModelCode(int index) const;
    uint16_t DeviceModelVariant(int index) const;
    int bitsPerChannel() const { return bitsPerChannel_; }
    bool extendedProtocol() const { return extendedProtocol_; }
    uint32_t CapabilityFlags() const { return capabilityFlags_; }
    uint16_t BedWidth() const { return bedWidth_; }
    uint16_t BedHeight() const { return bedHeight_; }
    uint16_t HolderCount() const { return holders_; }
    int CurrentHolder() const { return holder_; }
    bool SupportsReflective() const { return (capabilityFlags_ & scanhost::kFlagReflective) != 0; }
    bool SupportsTransparency() const { return (capabilityFlags_ & scanhost::kFlagTransparency) != 0; }
    // Older two-mode scanners: the count of optical modes (1 or 2), the
    // resolution of each, and the mode the operator chose.
    int OpticalModes() const { return opticalModes_; }
    int ModeResolution(int mode) const { return mode == 1 ? modeResolutions_[1] : modeResolutions_[0]; }
    int OpticalMode() const { return opticalMode_; }
    void SetOpticalMode(int mode) { opticalMode_ = mode == 1 && opticalModes_ > 1 ? 1 : 0; }
    const std::vector<uint16_t>& Resolutions() const { return resolutions_; }
    const DeviceList& Devices(int slot) const { return slotDevices_[static_cast<size_t>(slot)]; }
    const std::vector<uint16_t>& UnsupportedModels() const { return unsupported_; }
    const ScanhostEntryPoints& EntryPoints() const { return entries_; }

private:
    uint16_t ModelCodeOf(const DeviceRecord& d) const;
    uint16_t ModelVariantOf(const DeviceRecord& d) const;
    base::Status Open(int index);
    base::Status ReadCapabilities(bool film);
    void ReadDeviceLists();
    void StrikeNotedModels();
    base::Status SendExposure();
    base::Result<engine::RasterImage> ScanLines(bool final, int bits, base::StepProgress& progress);
    base::Result<engine::RasterImage> StartScan(int bits);
    base::Status ReadScanLines(bool final, engine::RasterImage& raster, base::StepProgress& progress);
    void WriteScanParameters(bool final, int bits, int dpi, const base::BedRect& rect, bool film);

    ScannerSlots slots_;
    bool newDriverGeneration_;
    std::filesystem::path windowsFolder_;
    ScanhostEntryPoints entries_;
    CommandBlocks blocks_;
    std::array<DeviceList, kEditionCount> slotDevices_{};
    DeviceList current_{};
    std::vector<uint16_t> unsupported_;
    std::vector<uint16_t> gamma_;  // the table downloaded with the scan

    int slot_ = 0;
    int device_ = 0;
    int holder_ = 0;
    uint16_t modelCode_ = 0;
    uint16_t modelVariant_ = 0;
    bool extendedProtocol_ = false;
    int bitsPerChannel_ = 8;
    uint32_t capabilityFlags_ = 0;
    uint16_t bedWidth_ = 0;
    uint16_t bedHeight_ = 0;
    uint16_t holders_ = 1;
    int opticalModes_ = 1;
    std::array<int, 2> modeResolutions_{};
    int opticalMode_ = 0;
    std::vector<uint16_t> resolutions_;
};

}  // namespace tqx::scanner
