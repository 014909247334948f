// The profile builder bound at run time: libprofgen.so loaded by file name,
// beside the executable first and then through the system's library search,
// and its one export resolved by name.
#pragma once

#include <filesystem>
#include <string>

#include "profgen.h"
#include "base/dynamic_library.h"
#include "base/result.h"

namespace tqx::engine {

inline constexpr const char* kProfgenFileName = "libprofgen.so";
inline constexpr const char* kBuilderEntryName = "VtxCreatInputProfile";

class ProfgenBinding {
public:
    // Loads kProfgenFileName from programDirectory, else by name. A failure
    // gives the loader's reason when neither loads or the export is missing.
    base::Status Load(const std::filesystem::path& programDirectory);

    // Loads one given file (tests, and callers that know the path).
    base::Status LoadFile(const std::filesystem::path& library);

    VtxCreatInputProfileFn Builder() const { return builder_; }

private:
    base::Status Resolve();

    base::DynamicLibrary library_;
    VtxCreatInputProfileFn builder_ = nullptr;
};

}  // namespace tqx::engine
