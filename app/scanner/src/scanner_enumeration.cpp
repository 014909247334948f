// Finding the attached scanners across the driver editions.
#include <algorithm>
#include <cstring>

#include "scanner/cscan.h"

#include "base/string_table.h"

namespace tqx::scanner {

using namespace scanhost;

CScan::CScan(ScannerSlots slots, bool newDriverGeneration, std::filesystem::path windowsFolder)
    : slots_(std::move(slots)), newDriverGeneration_(newDriverGeneration), windowsFolder_(std::move(windowsFolder)) {}

bool CScan::BindScannerSlot(int slot) {
    // Fails on a slot out of range or on any missing required entry point. Otherwise the slot's
    // stored device list becomes current_.
    if (slot < 0 || slot >= kEditionCount || !BindSlot(slot, slots_[static_cast<size_t>(slot)], entries_))
        return false;
    slot_ = slot;
    current_ = slotDevices_[static_cast<size_t>(slot)];
    return true;
}

uint16_t CScan::ModelCodeOf(const DeviceRecord& d) const {
    // The new generation takes the long record's 32-bit code, truncated to 16 bits, when it is
    // non-zero. Otherwise the short record's code is remapped through Scanner.map.
    if (newDriverGeneration_ && Get<uint32_t>(d.long_.data(), kDevRec2ModelCode) != 0)
        return static_cast<uint16_t>(Get<uint32_t>(d.long_.data(), kDevRec2ModelCode));
    return RemapModelCode(d.short_[kDevRecModelCode], windowsFolder_);
}

uint16_t CScan::ModelVariantOf(const DeviceRecord& d) const {
    // Variants exist only in long records, so the old generation always reports 0.
    return newDriverGeneration_ ? Get<uint16_t>(d.long_.data(), kDevRec2ModelVariant) : uint16_t{0};
}

uint16_t CScan::DeviceModelCode(int index) const {
    // An index out of range yields model 0, as DeviceModelVariant does.
    if (index < 0 || index >= kMaxDevices) return 0;
    return ModelCodeOf(current_[static_cast<size_t>(index)]);
}

uint16_t CScan::DeviceModelVariant(int index) const {
    if (index < 0 || index >= kMaxDevices) return 0;
    return ModelVariantOf(current_[static_cast<size_t>(index)]);
}

std::string CScan::DeviceName(int index) const {
    if (index < 0 || index >= kMaxDevices) return {};
    const DeviceRecord& d = current_[static_cast<size_t>(index)];
    // Slots other than 0 have no long records; their short record names them.
    const char* longName = reinterpret_cast<const char*>(d.long_.data() + kDevRec2Name);
    // The long name is read for at most 64 bytes. An empty long name falls back to the short
    // record's name, bounded by the end of the record.
    if (newDriverGeneration_ && longName[0]) return std::string(longName, strnlen(longName, 64));
    const char* name = reinterpret_cast<const char*>(d.short_.data() + kDevRecName);
    return std::string(name, strnlen(name, kDeviceRecordSize - kDevRecName));
}

// Asks the bound slot for its attached devices and drops those whose model
// no scanner file of the edition names.
void CScan::ReadDeviceLists() {
    // Binds each slot that has a driver folder and complete entry points in turn; the last one
    // bound stays current afterwards.
    for (int slot = 0; slot < kEditionCount; ++slot) {
        const ScannerSlot& library = slots_[static_cast<size_t>(slot)];
        if (library.driverFolder.empty() || !BindScannerSlot(slot)) continue;
        auto supported = ReadSupportedModels(library.driverFolder);
        DeviceList& list = slotDevices_[static_cast<size_t>(slot)];
        // Zeroed buffers make entries the driver leaves untouched read as empty devices.
        uint8_t shortRecords[kDeviceRecordSize * kMaxDevices] = {};
        entries_.getScsiChainInfo(shortRecords);
        std::vector<uint8_t> longRecords(kDeviceRecord2Size * kMaxDevices, 0);
        // Long records are read only for the new generation and a slot that has the second export,
        // which is slot 0 alone.
        bool useLong = newDriverGeneration_ && entries_.getScsiChainInfo2;
        if (useLong) entries_.getScsiChainInfo2(longRecords.data());
        for (int i = 0; i < kMaxDevices; ++i) {
            std::memcpy(list[static_cast<size_t>(i)].short_.data(), shortRecords + i * kDeviceRecordSize,
                        kDeviceRecordSize);
            std::memcpy(list[static_cast<size_t>(i)].long_.data(), longRecords.data() + i * kDeviceRecord2Size,
                        kDeviceRecord2Size);
        }
        for (int i = 0; i < kMaxDevices; ++i) {
            DeviceRecord& d = list[static_cast<size_t>(i)];
            // An entry counts as empty when its short first byte is zero and there is no long
            // model code to be read.
            if (d.short_[0] == 0 && (!useLong || Get<uint32_t>(d.long_.data(), kDevRec2ModelCode) == 0)) continue;
            // A device seen only in the long list gets a non-zero first byte taken from its long
            // record, so the short record no longer reads as empty.
            if (d.short_[0] == 0) d.short_[0] = static_cast<uint8_t>(Get<uint32_t>(d.long_.data(), 0));
            uint16_t code = ModelCodeOf(d);
            if (IsSupported(supported, code, ModelVariantOf(d), newDriverGeneration_)) continue;
            d.removed = true;
            // Removed devices are marked 0xFF and their code noted. The same code can be noted
            // more than once.
            d.short_[0] = 0xFF;
            unsupported_.push_back(code);
        }
    }
}

// A noted model that some edition does support is not an unsupported device.
void CScan::StrikeNotedModels() {
    // For example, a model dropped from slot 1 but present in slot 0 is struck from the notes.
    std::vector<uint16_t> remaining;
    for (uint16_t code : unsupported_) {
        bool presentSomewhere = false;
        for (const DeviceList& list : slotDevices_)
            for (const DeviceRecord& d : list)
                if (d.Present() && ModelCodeOf(d) == code) presentSomewhere = true;
        if (!presentSomewhere) remaining.push_back(code);
    }
    unsupported_ = remaining;
}

base::Status CScan::EnumerateScanners() {
    // Lists and notes are cleared so that a second enumeration starts fresh.
    slotDevices_ = {};
    unsupported_.clear();
    ReadDeviceLists();
    StrikeNotedModels();
    for (int slot = 0; slot < kEditionCount; ++slot) {
        const DeviceList& list = slotDevices_[static_cast<size_t>(slot)];
        for (int i = 0; i < kMaxDevices; ++i) {
            // Only the first present device in slot order is opened; later devices are never
            // tried.
            if (!list[static_cast<size_t>(i)].Present() || !BindScannerSlot(slot)) continue;
            // The extended-protocol models open only with their film holder in.
            if (!Open(i))
                return base::Message(IsExtendedProtocolModel(DeviceModelCode(i)) ? base::msg::kSlideHolderNotReady
                                                                                 : base::msg::kNoScanners);
            // Success, with a warning when some attached scanners were unsupported.
            base::Status open;
            if (SomeUnsupported()) open.AddNotice(base::Message(base::msg::kSomeScannersUnsupported));
            return open;
        }
    }
    // No device is present: either all were unsupported or there were none.
    return base::Message(SomeUnsupported() ? base::msg::kScannersUnsupported : base::msg::kNoScanners);
}

}  // namespace tqx::scanner
