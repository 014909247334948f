// Opening a device, its media and holder, and what it can do.
#include <algorithm>

#include "scanner/cscan.h"

namespace tqx::scanner {

using namespace scanhost;

// Commands 0 and 6: open the device and select its current holder.
base::Status CScan::Open(int index) {
    // No such device: nothing the operator could act on.
    if (index < 0 || index >= kMaxDevices || !current_[static_cast<size_t>(index)].Present()) return base::Message();
    // The device index goes into the open block before command 0 is sent.
    uint8_t* open = blocks_.Block(kCmdOpen);
    Put<uint16_t>(open, kOpenDevice, static_cast<uint16_t>(index));
    if (base::Status opened = blocks_.Send(kCmdOpen, entries_); !opened) return opened;
    // The holder block holds one record per device, kHolderRecordSize bytes apart. Device 2's
    // record starts at 2 × kHolderRecordSize.
    uint8_t* holder = blocks_.Block(kCmdSelectHolder) + kHolderRecordSize * static_cast<size_t>(index);
    // holder_ carries the holder chosen earlier, so reopening keeps it.
    Put<uint16_t>(holder, kHolderParameter, static_cast<uint16_t>(holder_));
    if (base::Status held = blocks_.Send(kCmdSelectHolder, entries_); !held) return held;
    // The device fields change only after both commands succeed; a failure leaves the previous
    // device in place.
    device_ = index;
    modelCode_ = DeviceModelCode(index);
    modelVariant_ = DeviceModelVariant(index);
    extendedProtocol_ = IsExtendedProtocolModel(modelCode_);
    // These flags hold only until ReadCapabilities replaces them with those from command 1.
    capabilityFlags_ = Get<uint32_t>(holder, kHolderCapability);
    bitsPerChannel_ = BitsPerChannelFromCapability(Get<uint16_t>(holder, kHolderDepthWord));
    return {};
}

// Command 1: pass the media and collect the capability lists into buffers
// sized from what command 0 announced; then command 2 reads the parameters.
base::Status CScan::ReadCapabilities(bool film) {
    const uint8_t* open = blocks_.Block(kCmdOpen);
    // Each buffer's length is a count from command 0's reply. A count of zero gives an empty list
    // and a null address.
    std::vector<uint32_t> list1(Get<uint16_t>(open, kOpenCountList1));
    std::vector<uint32_t> list2(Get<uint16_t>(open, kOpenCountList2));
    std::vector<uint32_t> list3(Get<uint16_t>(open, kOpenCountList3));
    std::vector<uint16_t> resolutions(Get<uint16_t>(open, kOpenCountResolutions));
    uint8_t* caps = blocks_.Block(kCmdCapabilities);
    // Extended-protocol models take 2 for film and 1 for reflective. Others take kModeTransparency
    // or 0.
    uint16_t mode = extendedProtocol_ ? static_cast<uint16_t>(film ? 2 : 1) : static_cast<uint16_t>(film ? kModeTransparency : 0);
    Put<uint16_t>(caps, kCapMode, mode);
    PutAddress(caps, kCapList1, kCapList1, list1.empty() ? nullptr : list1.data());
    PutAddress(caps, kCapList2, kCapList2, list2.empty() ? nullptr : list2.data());
    PutAddress(caps, kCapList3, kCapList3, list3.empty() ? nullptr : list3.data());
    PutAddress(caps, kCapResolutions, kCapResolutions, resolutions.empty() ? nullptr : resolutions.data());
    const base::Status sent = blocks_.Send(kCmdCapabilities, entries_);
    // The buffers live only for the call: no address may outlive them.
    for (size_t off : {kCapList1, kCapList2, kCapList3, kCapResolutions}) PutAddress(caps, off, off, nullptr);
    // A failure returns only after the addresses have been cleared.
    if (!sent) return sent;
    capabilityFlags_ = Get<uint32_t>(caps, kCapFlags);
    bedWidth_ = Get<uint16_t>(caps, kCapBedWidth);
    bedHeight_ = Get<uint16_t>(caps, kCapBedHeight);
    // A reported holder count of 0 is treated as one holder.
    holders_ = std::max<uint16_t>(1, Get<uint16_t>(caps, kCapHolderCount));
    opticalModes_ = Get<uint16_t>(caps, kCapOpticalModes) >= 2 ? 2 : 1;
    modeResolutions_ = {Get<uint16_t>(caps, kCapModeResolution0), Get<uint16_t>(caps, kCapModeResolution1)};
    if (opticalMode_ >= opticalModes_) opticalMode_ = 0;
    // Only as many entries as the driver reports are kept, never more than the buffer holds. They
    // are sorted ascending for SnapResolution.
    size_t filled = std::min<size_t>(resolutions.size(), Get<uint16_t>(caps, kCapResolutionCount));
    resolutions.resize(filled);
    std::sort(resolutions.begin(), resolutions.end());
    resolutions_ = resolutions;
    uint8_t* par = blocks_.Block(kCmdReadParameters);
    Put<uint16_t>(par, kParDevice, static_cast<uint16_t>(device_));
    return blocks_.Send(kCmdReadParameters, entries_);
}

base::Status CScan::SelectDevice(int index, bool film) {
    base::Status opened = Open(index);
    // Capabilities are read only for a device that opened.
    return opened ? ReadCapabilities(film) : opened;
}

bool CScan::ProbeDevice(int slot, int index) {
    // Binding the slot first makes current_ that slot's device list. Failures are not reported,
    // only false.
    if (!BindScannerSlot(slot) || index < 0 || index >= kMaxDevices || !current_[static_cast<size_t>(index)].Present())
        return false;
    return Open(index).Ok() && ReadCapabilities(false).Ok();
}

base::Status CScan::SelectHolder(int holderIndex, bool film) {
    // Uses device_'s record, so a device must already be open.
    uint8_t* holder = blocks_.Block(kCmdSelectHolder) + kHolderRecordSize * static_cast<size_t>(device_);
    Put<uint16_t>(holder, kHolderParameter, static_cast<uint16_t>(holderIndex));
    if (base::Status held = blocks_.Send(kCmdSelectHolder, entries_); !held) return held;
    holder_ = holderIndex;
    capabilityFlags_ = Get<uint32_t>(holder, kHolderCapability);
    return ReadCapabilities(film);
}

base::Status CScan::SelectForScan(bool film) {
    base::Status selected = SelectDevice(device_, film);
    // The holder is selected again only when the device has more than one.
    if (selected && holders_ > 1) selected = SelectHolder(holder_, film);
    // Any failure ends the scan so the driver is not left mid-scan.
    if (!selected) EndScan();
    return selected;
}

int CScan::SnapResolution(int dpi) const {
    // Snaps down to a listed resolution, clamped at the smallest. With {300, 600, 1200}: 200 gives
    // 300, 700 gives 600 (upper_bound finds 1200 and steps back one), and 5000 gives 1200.
    if ((capabilityFlags_ & kFlagAnyResolution) || resolutions_.empty()) return dpi;
    if (dpi <= resolutions_.front()) return resolutions_.front();
    auto above = std::upper_bound(resolutions_.begin(), resolutions_.end(), dpi);
    return *(above - 1);
}

}  // namespace tqx::scanner
