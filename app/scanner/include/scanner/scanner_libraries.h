// The scanner-manager library of every usable driver edition, loaded into
// its slot, with the lookups the scanner object binds its entry points from.
#pragma once

#include <array>
#include <string>

#include "scanner/scanhost_slots.h"
#include "scanner/driver_editions.h"
#include "base/dynamic_library.h"
#include "base/result.h"

namespace tqx::scanner {

// "<InstallPath>/Scanners/libScanhost32.so"
inline constexpr const char* kScanhostLibrary = "libScanhost32.so";

class ScannerLibraries {
public:
    ScannerLibraries() = default;
    ScannerLibraries(const ScannerLibraries&) = delete;
    ScannerLibraries& operator=(const ScannerLibraries&) = delete;

    // Loads the copies in edition order. Fails with 2002 when none loads.
    base::Status Load(const DriverEditions& editions);

    // The slots for the scanner object; they refer to this object's
    // libraries, which must outlive them.
    ScannerSlots Slots();

    bool Loaded(int slot) const { return libraries_[static_cast<size_t>(slot)].IsOpen(); }
    bool AnyLoaded() const;
    void* Symbol(int slot, const char* name) { return libraries_[static_cast<size_t>(slot)].Entry<void*>(name); }
    void Free();

private:
    std::array<base::DynamicLibrary, kEditionCount> libraries_;
    std::array<std::filesystem::path, kEditionCount> folders_;
};

}  // namespace tqx::scanner
