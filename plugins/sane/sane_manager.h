// The scanner manager over SANE: the devices SANE finds, the one that is
// open, and its scan, driven by the same command blocks as every scanner
// manager.
//
// Status words: a SANE failure is -(100 + its SANE_Status) with the text of
// sane_strstatus; the manager's own failures are small negative numbers with
// texts of their own. Devices without lamp control or calibration answer
// the lamp and calibration commands as such devices do: no warm-up to wait
// for, no calibration mode (-1010), no complete calibration due.
#pragma once

#include <sane/sane.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device_capabilities.h"
#include "device_options.h"
#include "line_format.h"

namespace scanhost::sane {

// The manager's own status words.
inline constexpr int16_t kSaneStatusBase = 100;
inline constexpr int16_t kStatusNoDevice = -2;
inline constexpr int16_t kStatusBadParameter = -3;
inline constexpr int16_t kStatusNotScanning = -4;
inline constexpr int16_t kStatusNoAdapter = -7;
inline constexpr int16_t kStatusNoHolder = -8;
inline constexpr int16_t kStatusUnknownCommand = -9;
inline constexpr int16_t kStatusFrameFormat = -10;
inline constexpr int16_t kStatusShortFrame = -11;

struct DeviceEntry {
    std::string saneName;  // what sane_open takes
    std::string label;     // vendor and model: the scanner's name
    std::string vendor;    // the label's first part; empty when the label is not vendor and model
};

struct ScanSession {
    bool started = false;  // sane_start succeeded; sane_cancel still due
    bool active = false;   // lines may be read
    LineFormat format;
    int32_t lines = 0;
    int32_t nextLine = 0;
    std::vector<uint8_t> frameLine;  // one line as the device sends it
};

class SaneManager {
public:
    SaneManager() = default;
    ~SaneManager() { Shutdown(); }
    SaneManager(const SaneManager&) = delete;
    SaneManager& operator=(const SaneManager&) = delete;

    int32_t Call(uint8_t* block);
    int32_t ChainInfo(uint8_t* records28);
    int32_t ChainInfo2(uint8_t* records178);
    void ErrorText(char* text, int32_t size) const;

    // Closes the device and leaves SANE, so the next call finds the devices
    // (and reads SANE's configuration) anew.
    void Shutdown();

private:
    bool Fail(uint8_t* block, int16_t status, const std::string& text);
    bool SaneFailure(uint8_t* block, SANE_Status status);
    const std::vector<DeviceEntry>& Devices();
    bool OpenDevice(uint8_t* block);
    void CloseDevice();
    uint32_t CapabilityFlags() const;

    void Open(uint8_t* block);
    void Capabilities(uint8_t* block);
    void ReadParameters(uint8_t* block);
    void StartScan(uint8_t* block, bool extended);
    SANE_Status ApplyScanOptions(int depth, int dpi, const int32_t rect[4], bool preview);
    SANE_Status SelectSource();
    void ReadLines(uint8_t* block);
    SANE_Status ReadFrameBytes(uint8_t* into, size_t bytes);
    void EndScan();
    void SelectHolder(uint8_t* block);

    bool initialised_ = false;
    std::vector<DeviceEntry> devices_;
    bool listed_ = false;
    SANE_Handle handle_ = nullptr;
    int openIndex_ = -1;
    std::unique_ptr<DeviceOptions> options_;
    DeviceCapabilities caps_;
    uint16_t announcedResolutions_ = 0;  // the list length command 0 promised
    bool transparency_ = false;          // the media of the last command 1
    ScanSession scan_;
    std::string lastError_ = "No error.";
};

}  // namespace scanhost::sane
