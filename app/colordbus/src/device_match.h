// Which of colord's devices is the scanner's: the one colord's SANE helper
// made for it, known by SANE's device name (the device's serial), vendor and
// model. The helper writes the vendor and model with blanks for SANE's
// underscores.
#pragma once

#include <string>

#include "colordbus/scanner_registration.h"

namespace tqx::colordbus {

struct DeviceProperties {
    std::string id;
    std::string vendor;
    std::string model;
    std::string serial;
};

// A vendor or model as the helper writes it: underscores as blanks, without
// blanks at either end.
std::string HelperSpelling(const std::string& text);

// The device is the helper's for the scanner (never our own device for it).
bool IsSaneHelperDevice(const DeviceProperties& device, const ScannerDevice& scanner);

}  // namespace tqx::colordbus
