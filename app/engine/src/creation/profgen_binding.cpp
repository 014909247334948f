/*
 * Loads the profile builder library and resolves its builder entry point. A copy beside the
 * program is preferred, and otherwise the library is opened by its bare name.
 */
#include "engine/creation/profgen_binding.h"

#include <system_error>

namespace tqx::engine {

base::Status ProfgenBinding::Load(const std::filesystem::path& programDirectory) {
    std::filesystem::path beside = programDirectory / kProfgenFileName;
    std::error_code ec;
    // An error while testing for the file counts as absent and falls back to the bare name.
    if (!programDirectory.empty() && std::filesystem::exists(beside, ec)) return LoadFile(beside);
    return LoadFile(kProfgenFileName);
}

base::Status ProfgenBinding::LoadFile(const std::filesystem::path& library) {
    // Cleared first, so a failed load leaves no stale entry point.
    builder_ = nullptr;
    if (base::Status opened = library_.Open(library); !opened) return opened;
    return Resolve();
}

base::Status ProfgenBinding::Resolve() {
    base::Result<void*> entry = library_.Symbol(kBuilderEntryName);
    if (!entry) {
        // A library without the entry is closed rather than kept half loaded.
        library_.Close();
        return entry.GetStatus();
    }
    builder_ = reinterpret_cast<VtxCreatInputProfileFn>(*entry);
    return {};
}

}  // namespace tqx::engine
