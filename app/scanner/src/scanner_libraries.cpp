#include "scanner/scanner_libraries.h"

#include "base/string_table.h"

namespace tqx {

Status ScannerLibraries::Load(const DriverEditions& editions) {
    bool any = false;
    for (int e = 0; e < kEditionCount; ++e) {
        auto& library = libraries_[static_cast<size_t>(e)];
        library.Close();
        folders_[static_cast<size_t>(e)].clear();
        if (!editions.usable[static_cast<size_t>(e)]) continue;
        const auto& folder = editions.installPath[static_cast<size_t>(e)];
        if (library.Open(folder / "Scanners" / kScanhostLibrary).Ok()) {
            folders_[static_cast<size_t>(e)] = folder;
            any = true;
        }
    }
    if (!any) return Message(msg::kNoScanhost);
    return {};
}

bool ScannerLibraries::AnyLoaded() const {
    for (const auto& library : libraries_)
        if (library.IsOpen()) return true;
    return false;
}

void ScannerLibraries::Free() {
    for (auto& library : libraries_) library.Close();
    for (auto& folder : folders_) folder.clear();
}

ScannerSlots ScannerLibraries::Slots() {
    ScannerSlots slots;
    for (int e = 0; e < kEditionCount; ++e) {
        auto& library = libraries_[static_cast<size_t>(e)];
        if (!library.IsOpen()) continue;
        slots[static_cast<size_t>(e)].driverFolder = folders_[static_cast<size_t>(e)];
        slots[static_cast<size_t>(e)].lookup = [&library](const char* name) { return library.Entry<void*>(name); };
    }
    return slots;
}

}  // namespace tqx
