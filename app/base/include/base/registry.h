// The registry of this platform: a text file in INI form whose section names
// are key paths below the local-machine root. A key opens when its section
// exists; its subkeys are the sections whose names extend it by one "\"
// component, in file order; values are strings. The file is read by the
// settings file's parser, so both follow one rule for sections, comments
// and blanks (base/settings_file.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/settings_file.h"

namespace tqx::base {

class Registry {
public:
    // An empty registry: no key opens.
    Registry() = default;

    // Reads the file; a missing, unreadable or oversized file gives an empty
    // registry. Lines that are neither sections nor values are ignored.
    static Registry Load(const std::filesystem::path& file);
    static Registry Parse(const std::string& text);

    static constexpr std::uintmax_t kMaxFileBytes = SettingsFile::kMaxFileBytes;

    bool KeyOpens(const std::string& key) const;
    std::optional<std::string> Value(const std::string& key, const std::string& name) const;
    std::vector<std::string> SubkeyNames(const std::string& key) const;

private:
    // The section of key as the file writes it, or nothing.
    std::optional<std::string> Find(const std::string& key) const;

    SettingsFile file_;
    std::vector<std::string> sections_;  // as written, in file order
};

}  // namespace tqx::base
