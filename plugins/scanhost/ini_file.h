// The simulator's own reader of its INI-style configuration (devices.ini),
// apart from the program's settings-file module, so that a fault of either
// cannot cancel out in the tests that drive the program against the
// simulated scanners.
//
// A line is blank, a comment (';' or '#' first), a section "[name]" or a
// "key=value" pair of the section above it; names and values are trimmed of
// blanks, names compare without regard to case. Anything else, a pair before
// the first section, or a section or key named twice refuses the whole file:
// a configuration read in part would simulate another scanner than the one
// described.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scanhost {

class IniFile {
public:
    // More than any configuration needs, less than a mistake can fill.
    static constexpr size_t kMaxBytes = 4 << 20;

    // False, with Error() naming the file and the line or the reason, when
    // the file cannot be read, is larger than kMaxBytes or breaks the form.
    bool Load(const std::filesystem::path& path);
    // The same on text, whose lines Error() names by number alone.
    bool Parse(std::string_view text);

    bool HasSection(std::string_view section) const { return Find(section) != nullptr; }
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    const std::string& Error() const { return error_; }

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> pairs;
    };

    const Section* Find(std::string_view name) const;
    bool ParseLine(std::string_view line, size_t number);
    bool Refuse(size_t number, const std::string& why);

    std::vector<Section> sections_;
    std::string error_;
};

// The numbers of the file, the same in every locale: an integer in decimal
// or, after "0x", in hexadecimal, with an optional minus sign; a real number
// in decimal or exponent form. Nothing when the whole text is no such number.
std::optional<long long> ParseInteger(std::string_view text);
std::optional<double> ParseReal(std::string_view text);

}  // namespace scanhost
