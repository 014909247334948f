// After a profile pair is written, the main profile becomes the default
// profile of the scanner's colour device in colord, so that the desktop's
// colour management uses it. colord absent, refusing or not answering is a
// warning, never a failure of the run.
#pragma once

#include <filesystem>
#include <string>

#include "base/result.h"
#include "colordbus/scanner_registration.h"
#include "engine/creation/scanner_identity.h"

namespace tqx::scanner {
class CScan;
}  // namespace tqx::scanner

namespace tqx::core {

// What the program knows of the profiled scanner: its identity, its name
// (the Model menu's, without a two-mode scanner's resolution) and, as the
// scanner manager reports them, the device's name in the system that drives
// it and its vendor (for a scanner that SANE drives, SANE's).
struct ProfiledScanner {
    engine::ScannerIdentity identity;
    std::string name;
    std::string systemName;
    std::string vendor;
};

// The selected scanner of the scanner object as the profiled one.
ProfiledScanner SelectedScanner(const scanner::CScan& scanner, const engine::ScannerIdentity& identity);

// The scanner's colour device: vendor and model (the maker's name and the
// scanner's name when no system names a vendor that begins the name), SANE's
// device name when it is the generic scanner, which stands for every SANE
// device, and the id of our own device, the same in every run: "tqx-" and
// the identity, and for the generic scanner its vendor and model too.
colordbus::ScannerDevice ColordDeviceOf(const ProfiledScanner& scanner);

// The main profile registered; the warning to show (2150), an empty message
// when it is the device's default now.
base::Message RegisterWithColord(const ProfiledScanner& scanner, const std::filesystem::path& profile);

// The warning for a registration that did not succeed (2150, its detail the
// reason: 2151, 2152 or 2153); an empty message when it did.
base::Message ColordWarning(const colordbus::Registration& registration);

}  // namespace tqx::core
