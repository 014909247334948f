#include "scanner/scanner_libraries.h"

#include <system_error>

#include "base/library_file_check.h"
#include "base/string_table.h"

namespace tqx {

Status ScannerLibraries::Load(const DriverEditions& editions) {
    bool any = false;
    std::string refused;  // why a copy that is there is no whole library
    for (int e = 0; e < kEditionCount; ++e) {
        auto& library = libraries_[static_cast<size_t>(e)];
        library.Close();
        folders_[static_cast<size_t>(e)].clear();
        if (!editions.usable[static_cast<size_t>(e)]) continue;
        const auto& folder = editions.installPath[static_cast<size_t>(e)];
        const std::filesystem::path file = folder / "Scanners" / kScanhostLibrary;
        if (library.Open(file)) {
            folders_[static_cast<size_t>(e)] = folder;
            any = true;
        } else if (std::error_code ec; std::filesystem::exists(file, ec)) {
            if (Status whole = CheckLibraryFile(file); !whole) refused = whole.Failure().Text();
        }
    }
    if (!any) return Message(msg::kNoScanhost, {}, refused);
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
