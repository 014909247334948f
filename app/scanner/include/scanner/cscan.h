// The scanner object: finds the attached scanners through the scanner
// managers of the driver editions, keeps the selected scanner's record, and
// makes the preview of the bed and the final scan of the framed target.
// Everything the operator sees goes through the Operator.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/planes/image_file.h"
#include "engine/planes/target_image.h"
#include "engine/planes/view_rect.h"
#include "scanner/command_blocks.h"
#include "scanner/lamp_status.h"
#include "scanner/scanhost_slots.h"
#include "scanner/scanner_models.h"

namespace tqx {

class Operator;

// EnumerateScanners results.
enum EnumerationResult {
    kNoScanners = 0,
    kScannerOpen = 1,
    kOnlyUnsupported = 2,
    kHolderMissing = 3,
    kScannerOpenSomeUnsupported = 4,
};

// A scan rectangle in the scanner's units (thousandths of an inch), as the
// command blocks carry it: right and bottom are the last covered unit.
struct ScannerRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// The image view's picture when a front end has none of its own.
inline constexpr ViewRect kDefaultPicture{0, 0, 576, 768};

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
    CScan(ScannerSlots slots, bool newDriverGeneration, Operator& op, std::filesystem::path windowsFolder);

    int EnumerateScanners();

    // Makes a slot current: binds its entry points and copies its device list.
    bool BindScannerSlot(int slot);
    // Makes the device of a slot the selected scanner without a word to the
    // operator when it does not answer (filling the Model menu asks every
    // device id of every edition).
    bool ProbeDevice(int slot, int index);
    bool SelectDevice(int index, bool film);
    bool SelectHolder(int holderIndex, bool film);
    int SnapResolution(int dpi) const;

    // The whole bed at 8 bits per channel, gamma-encoded, sized to fit the
    // view's picture.
    bool Preview(const ViewRect& picture, bool film, RasterImage& preview);

    // The framed area at the deepest depth, turned to landscape, with all
    // planes built. mediaIndex is the position of the media in the Media
    // menu; kodakTarget the maker flag of the chosen target.
    bool Scan(const ViewRect& frame, const ViewRect& picture, bool film, int mediaIndex, bool kodakTarget,
              TargetImage& image, const PresentRenderer& renderPresent);

    // Lamp warm-up.
    LampStatus ReadLampStatus();
    bool RequestLamp(bool film, int32_t timeout);
    // The gate's preparation: the lamp request and the switch-off time.
    // Returns the seconds still to wait (0: pass at once).
    int PrepareWarmUp(bool film);

    // Complete calibration (the calibration model only).
    bool NeedsCompleteCalibration() const;
    CalibrationCheck CheckCalibrationDue();
    bool AdapterPresent();
    bool RunCompleteCalibration(CalibrationProgress& progress);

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
    CommandBlocks& Blocks() { return blocks_; }

private:
    uint16_t ModelCodeOf(const DeviceRecord& d) const;
    uint16_t ModelVariantOf(const DeviceRecord& d) const;
    bool Open(int index, Operator* report);
    bool ReadCapabilities(bool film, Operator* report);
    void ReadDeviceLists();
    void StrikeNotedModels();
    bool StartScan(int32_t& width, int32_t& lines);
    bool Reserve(size_t bytes, const std::function<void()>& allocate);
    bool ReadScanLines(bool final, uint8_t* first, size_t rowBytes, int32_t lines);
    bool ReadIntoRaster(bool final, int bits, int32_t width, int32_t lines, RasterImage& out);
    bool ReadRawPlane(int32_t width, int32_t lines, bool reversed, TargetImage& image);
    void WriteScanParameters(bool final, int bits, int dpi, const ScannerRect& rect, bool film);
    bool TurnToLandscape(RasterImage& raw, bool reversed);
    bool EndScan(bool result);

    ScannerSlots slots_;
    bool newDriverGeneration_;
    Operator& op_;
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

}  // namespace tqx
