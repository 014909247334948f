// The libraries the program loads beside itself, bound in start-up's order:
// the profile builder, the scanner manager of every usable driver edition,
// the display library and the colour-matching library. Every failure shows
// its message; the program never calls an entry point it did not bind.
#pragma once

#include "engine/creation/profgen_binding.h"
#include "picshow.h"
#include "scanner/scanner_libraries.h"
#include "scanner/driver_editions.h"
#include "base/dynamic_library.h"
#include "base/result.h"
#include "vtxcms.h"

namespace tqx::base {
struct ProgramPaths;
}  // namespace tqx::base

namespace tqx::core {

inline constexpr const char* kPicshowLibrary = "libPicshow32.so";
inline constexpr const char* kVtxCmsLibrary = "libVtxCMS1.so";

// The three colour-matching entries the program calls; the other fourteen
// need only be there.
struct ColourMatchingEntries {
    CM_InitializeFn initialize = nullptr;
    CM_TerminateFn terminate = nullptr;
    CM_EnumInputProfileFn enumInputProfile = nullptr;
};

struct DisplayEntries {
    StartShowImageFn start = nullptr;
    ShowImageFn show = nullptr;
    EndShowImageFn end = nullptr;
    bool Complete() const { return start && show && end; }
};

class SiblingLibraries {
public:
    SiblingLibraries() = default;
    SiblingLibraries(const SiblingLibraries&) = delete;
    SiblingLibraries& operator=(const SiblingLibraries&) = delete;

    // Loads and binds everything. The first failure (2044, 2002, 2003, 2045
    // or 2004) frees everything loaded again.
    base::Status Bind(const base::ProgramPaths& paths);
    void FreeAll();

    const scanner::DriverEditions& Editions() const { return editions_; }
    VtxCreatInputProfileFn Builder() const { return profgen_.Builder(); }
    scanner::ScannerLibraries& ScannerManagers() { return scanhost_; }
    const DisplayEntries& Display() const { return display_; }
    const ColourMatchingEntries& ColourMatching() const { return colourMatching_; }
    bool ColourMatchingLoaded() const { return vtxcms_.IsOpen() && colourMatching_.initialize; }

    // The edition whose scanner manager provides the bound entries: the first
    // loaded of Alpha, Delta, Beta, Gamma (each copy loaded later in the
    // order Gamma, Beta, Delta, Alpha replaces the earlier one's). -1: none.
    int EntryEdition() const;

private:
    // The message, with the system's reason below it when there is one.
    base::Status Fail(int message, std::string reason = {});
    // The missing-library message; for a file that is there but cannot be
    // loaded (cut short, built for another machine) with the reason, which
    // names the file.
    base::Status Fail(int message, const std::filesystem::path& file, const base::Status& opened);
    bool BindScannerManagerEntries();
    bool BindColourMatchingEntries();
    bool BindDisplayEntries();

    engine::ProfgenBinding profgen_;
    scanner::DriverEditions editions_;
    scanner::ScannerLibraries scanhost_;
    base::DynamicLibrary picshow_;
    base::DynamicLibrary vtxcms_;
    DisplayEntries display_;
    ColourMatchingEntries colourMatching_;
};

}  // namespace tqx::core
