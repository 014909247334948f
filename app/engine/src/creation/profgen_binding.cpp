#include "engine/creation/profgen_binding.h"

#include <system_error>

namespace tqx {

bool ProfgenBinding::Load(const std::filesystem::path& programDirectory) {
    std::filesystem::path beside = programDirectory / kProfgenFileName;
    std::error_code ec;
    if (!programDirectory.empty() && std::filesystem::exists(beside, ec)) return LoadFile(beside);
    return LoadFile(kProfgenFileName);
}

bool ProfgenBinding::LoadFile(const std::filesystem::path& library) {
    builder_ = nullptr;
    if (!library_.Open(library)) {
        error_ = library_.Error();
        return false;
    }
    return Resolve();
}

bool ProfgenBinding::Resolve() {
    builder_ = library_.Entry<VtxCreatInputProfileFn>(kBuilderEntryName);
    if (!builder_) {
        error_ = library_.Error();
        library_.Close();
        return false;
    }
    error_.clear();
    return true;
}

}  // namespace tqx
