// Colour directories for the tests and the benchmark: profiles written by the
// builder library, and copies of files as they appear in a real profile
// folder.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "profgen_library.h"
#include "synthetic_scanner.h"

namespace colour_folder {

namespace fs = std::filesystem;

struct Scanner {
    uint16_t code;
    uint16_t variant;
    int32_t modelId() const { return static_cast<int32_t>(static_cast<uint32_t>(code) << 16 | variant); }
};

// A folder of its own under the temporary directory, removed at the end.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& name)
        : path_(fs::temp_directory_path() / (name + "_" + std::to_string(getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Writes a profile as profile creation does, with the defaults on; true when
// the builder wrote it.
inline bool WriteBuilderProfile(const ProfgenLibrary& builder, const fs::path& path, const Scanner& scanner,
                                int32_t film, int32_t present) {
    if (!builder.create) return false;
    auto target = synthetic::MakeTarget();
    BuildOptions options{};
    options.useDefaults = 1;
    options.presentVariant = present;
    return builder.create(path.c_str(), target.measurements.data(), target.references.data(), target.count(),
                          scanner.modelId(), film, present ? "test profile / present" : "test profile",
                          options) == 1;
}

// A copy under another name without writing the file again: a hard link where
// the file system allows it, else a copy.
inline void Duplicate(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::create_hard_link(from, to, error);
    if (error) fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

}  // namespace colour_folder
