// The scanner's colour device in colord: the SANE helper's when colord has
// one for the scanner, else ours, created (kept on disk by colord) when it
// is missing.
#pragma once

#include <string>

#include "bus_connection.h"
#include "colordbus/scanner_registration.h"

namespace tqx::colordbus {

struct ColourDevice {
    std::string path;  // the object's path
    std::string id;
    bool created = false;
};

// False when the bus or colord failed (bus.Failure() says why).
bool ChooseColourDevice(BusConnection& bus, const ScannerDevice& scanner, ColourDevice& device);

}  // namespace tqx::colordbus
