// "TQX.ini" and every other profile (INI) file the program reads (the
// registry too), with the semantics of the platform's profile functions:
// a line whose first non-blank is "[" names a section (up to its "]"), one
// whose first non-blank is ";" is a comment, any other with an "=" holds a
// key; sections and keys match without regard to case, keys may contain
// blanks, values are kept exactly as written (only the blanks around them
// dropped), missing keys read as the default, and of repeated sections and
// keys the first counts. A write changes one line and keeps every other
// section, key, comment and their order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace tqx::base {

class SettingsFile {
public:
    // Files larger than this are not read (reads give defaults, writes fail)
    // so that a stray huge file never stalls start-up or gets rewritten.
    static constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

    SettingsFile() = default;

    // A missing, unreadable or oversized file gives an empty document;
    // loaded() then tells whether the text came from the file.
    static SettingsFile Load(const std::filesystem::path& path);
    static SettingsFile Parse(std::string_view text);

    bool loaded() const { return loaded_; }

    bool HasSection(std::string_view section) const;
    // The names of the sections in file order, as written (repeats too).
    std::vector<std::string> SectionNames() const;
    // Whether every line is blank, a comment, a section or a key: the text
    // is a profile file, not some other file that happens to be readable.
    bool WellFormed() const;
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    std::string String(std::string_view section, std::string_view key, std::string_view fallback = {}) const;
    // The leading decimal number of the value (optional sign), 0 when the
    // value does not start with one, fallback when the key is missing.
    int Integer(std::string_view section, std::string_view key, int fallback = 0) const;

    // Sets key=value in section, adding the key at the end of its section or
    // the section at the end of the file. False when a name or the value
    // would break the file's structure (line breaks, "]" in a section name,
    // "=" in a key, a key starting with "[" or ";", empty names).
    bool Set(std::string_view section, std::string_view key, std::string_view value);

    std::string Text() const;

    // Writes the whole text through a temporary file beside path, so that a
    // failed write never leaves a half-written settings file. The file keeps
    // its permissions (and its owner, when we may give it); a read-only file
    // is not replaced. A path that is a symbolic link is written through only
    // when it names a regular file of ours that is itself a well-formed
    // profile file: never some other file the link happens to point at.
    Status Save(const std::filesystem::path& path) const;

private:
    struct Line {
        std::string text;  // as written, without its line break
    };
    // Index of the section's header line, or npos.
    size_t FindSection(std::string_view section) const;
    // Index of the key's line within the section that starts at header, or npos.
    size_t FindKey(size_t header, std::string_view key) const;
    size_t SectionEnd(size_t header) const;

    std::vector<Line> lines_;
    std::string newline_ = "\n";
    bool finalNewline_ = true;
    bool byteOrderMark_ = false;
    bool loaded_ = false;
};

// The platform's one-call profile functions over a file path. A write
// re-reads the file first, so concurrent edits of other keys are kept; it
// fails (and leaves the file untouched) when an existing file cannot be read,
// and writes nothing when the file already holds the value.
std::string ReadProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view fallback = {});
int ReadProfileInt(const std::filesystem::path& file, std::string_view section, std::string_view key,
                   int fallback = 0);
Status WriteProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                          std::string_view value);

}  // namespace tqx::base
