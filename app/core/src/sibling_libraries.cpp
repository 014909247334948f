#include "core/sibling_libraries.h"

#include <system_error>

#include "base/library_file_check.h"
#include "base/program_paths.h"
#include "base/registry.h"
#include "base/string_table.h"

namespace tqx::core {
namespace {

// Binding takes the copies in the order Gamma, Beta, Delta, Alpha, each
// replacing what the one before gave: the last loaded copy wins.
constexpr int kEntryPrecedence[scanner::kEditionCount] = {scanner::kEditionAlpha, scanner::kEditionDelta,
                                                          scanner::kEditionBeta, scanner::kEditionGamma};

constexpr const char* kScannerManagerEntries[] = {
    scanhost::kExportScannerCall,     scanhost::kExportShowScsiProbe,     scanhost::kExportShowInterfaceInfo,
    scanhost::kExportShowScannerInfo, scanhost::kExportGetScsiChainInfo, scanhost::kExportGetErrorMsg,
};

}  // namespace

int SiblingLibraries::EntryEdition() const {
    for (int edition : kEntryPrecedence)
        if (scanhost_.Loaded(edition)) return edition;
    return -1;
}

base::Status SiblingLibraries::Fail(int message, std::string reason) {
    FreeAll();
    return base::Message(message, {}, std::move(reason));
}

// Only a file that is there but no whole library of this machine gets the
// reason; a library the loader refused for its own reasons (a missing
// dependency or entry point) keeps the plain message.
base::Status SiblingLibraries::Fail(int message, const std::filesystem::path& file, const base::Status& opened) {
    FreeAll();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec) || base::CheckLibraryFile(file)) return base::Message(message);
    return base::Message(message, {}, opened.Failure().Text());
}

bool SiblingLibraries::BindScannerManagerEntries() {
    const int edition = EntryEdition();
    if (edition < 0) return false;
    for (const char* name : kScannerManagerEntries)
        if (!scanhost_.Symbol(edition, name)) return false;
    return true;
}

bool SiblingLibraries::BindColourMatchingEntries() {
    for (const char* name : vtxcms::kEntryPoints)
        if (!vtxcms_.Entry<void*>(name)) return false;
    colourMatching_.initialize = vtxcms_.Entry<CM_InitializeFn>("CM_Initialize");
    colourMatching_.terminate = vtxcms_.Entry<CM_TerminateFn>("CM_Terminate");
    colourMatching_.enumInputProfile = vtxcms_.Entry<CM_EnumInputProfileFn>("CM_EnumInputProfile");
    return true;
}

bool SiblingLibraries::BindDisplayEntries() {
    display_.start = picshow_.Entry<StartShowImageFn>(picshow::kExportStartShowImage);
    display_.show = picshow_.Entry<ShowImageFn>(picshow::kExportShowImage);
    display_.end = picshow_.Entry<EndShowImageFn>(picshow::kExportEndShowImage);
    return display_.Complete();
}

base::Status SiblingLibraries::Bind(const base::ProgramPaths& paths) {
    FreeAll();
    // 2044 names the profile builder's library and why it did not load.
    if (base::Status builder = profgen_.Load(paths.LibraryDirectory()); !builder)
        return Fail(base::msg::kNoColorMatching, builder.Failure().Text());
    editions_ = scanner::ReadDriverEditions(base::Registry::Load(paths.registryFile));
    base::Status loaded = scanhost_.Load(editions_);
    if (!loaded) {
        // Which registry named no edition, or why none loaded.
        const std::string& why = loaded.Failure().reason;
        return Fail(
            base::msg::kNoScanhost,
            why.empty() ? base::FormatMessage(base::msg::kNoEditionInRegistry, paths.registryFile.string()) : why);
    }
    const std::filesystem::path display = paths.LibraryDirectory() / kPicshowLibrary;
    if (base::Status opened = picshow_.Open(display); !opened) return Fail(base::msg::kNoPicshow, display, opened);
    const std::filesystem::path colourMatching =
        paths.EditionsDirectory() / scanner::EditionFolderName(scanner::kEditionAlpha) / kVtxCmsLibrary;
    if (base::Status opened = vtxcms_.Open(colourMatching); !opened)
        return Fail(base::msg::kNoVtxCms, colourMatching, opened);
    // A colour-matching library without all of its entries is the wrong one
    // as much as a scanner manager without its own.
    if (!BindColourMatchingEntries() || !BindScannerManagerEntries() || !BindDisplayEntries())
        return Fail(base::msg::kWrongLibraries);
    // An edition that did not load is said, not dropped without a word.
    base::Status bound;
    for (const base::Message& notice : loaded.Notices()) bound.AddNotice(notice);
    return bound;
}

void SiblingLibraries::FreeAll() {
    colourMatching_ = {};
    display_ = {};
    vtxcms_.Close();
    picshow_.Close();
    scanhost_.Free();
    profgen_ = engine::ProfgenBinding{};
}

}  // namespace tqx::core
