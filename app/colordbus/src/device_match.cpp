/*
 * Puts vendor and model strings into the helper's spelling, and decides from them and the serial
 * whether a colord device is the one the SANE helper made for a scanner.
 */
#include "device_match.h"

#include <algorithm>

namespace tqx::colordbus {

std::string HelperSpelling(const std::string& text) {
    std::string spelled = text;
    std::replace(spelled.begin(), spelled.end(), '_', ' ');
    const size_t first = spelled.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    // "_Acme_Scan " becomes " Acme Scan " and then "Acme Scan".
    return spelled.substr(first, spelled.find_last_not_of(' ') - first + 1);
}

bool IsSaneHelperDevice(const DeviceProperties& device, const ScannerDevice& scanner) {
    // Our own device has the scanner's id, so it is excluded here.
    if (scanner.saneName.empty() || device.id == scanner.id) return false;
    return device.serial == scanner.saneName && HelperSpelling(device.vendor) == HelperSpelling(scanner.vendor) &&
           HelperSpelling(device.model) == HelperSpelling(scanner.model);
}

}  // namespace tqx::colordbus
