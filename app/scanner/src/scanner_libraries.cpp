/*
 * Loads the scanhost library from the Scanners folder of each usable edition and remembers the
 * folder of each copy that loads. Load first closes and clears every slot, so a reload starts
 * fresh. A failed copy becomes a warning, and it is an error only when no copy loads at all; that
 * error carries every reason. Slots hands the loaded copies on as ScannerSlots whose lookup refers
 * to the library inside this object, so the object must outlive them and Free leaves them
 * unusable.
 */
#include "scanner/scanner_libraries.h"

#include "base/string_table.h"

namespace tqx::scanner {

base::Status ScannerLibraries::Load(const DriverEditions& editions) {
    bool any = false;
    base::Status loaded;
    std::string reasons;  // why each usable edition's copy did not load
    for (int e = 0; e < kEditionCount; ++e) {
        auto& library = libraries_[static_cast<size_t>(e)];
        library.Close();
        folders_[static_cast<size_t>(e)].clear();
        if (!editions.usable[static_cast<size_t>(e)]) continue;
        const auto& folder = editions.installPath[static_cast<size_t>(e)];
        // For example, installPath/Scanners/kScanhostLibrary.
        const std::filesystem::path file = folder / "Scanners" / kScanhostLibrary;
        if (base::Status opened = library.Open(file); !opened) {
            const std::string why = file.string() + ": " + opened.Failure().Text();
            // Reasons are joined one per line for the single error shown when nothing loads.
            reasons += (reasons.empty() ? "" : "\n") + why;
            loaded.AddNotice(
                base::Message(base::msg::kEditionNotLoaded, EditionFolderName(e), why, base::BoxKind::Warning));
            continue;
        }
        folders_[static_cast<size_t>(e)] = folder;
        any = true;
    }
    // None usable leaves the reason to the caller, which knows the registry.
    if (!any) return base::Message(base::msg::kNoScanhost, {}, reasons);
    return loaded;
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
        // The lambda captures the library by reference, not the slot.
        slots[static_cast<size_t>(e)].lookup = [&library](const char* name) { return library.Entry<void*>(name); };
    }
    return slots;
}

}  // namespace tqx::scanner
