// What tqx-cli's scanner commands share: the driver editions from the
// registry, their scanner managers and an enumerated scanner object.
#pragma once

#include <memory>

#include "scanner/cscan.h"
#include "scanner/scanner_libraries.h"
#include "shell/driver_editions.h"

namespace tqx::cli {

struct ScannerSetup {
    DriverEditions editions;
    ScannerLibraries libraries;
    std::unique_ptr<CScan> scanner;
    int enumeration = kNoScanners;
};

// Reads the registry, loads the scanner managers and enumerates. Reports
// through op what start-up would; false when no scanner can be used.
bool SetUpScanner(Operator& op, ScannerSetup& setup);

}  // namespace tqx::cli
