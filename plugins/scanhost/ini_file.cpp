/*
 * Reads an INI-style text into an ordered list of sections, each holding its key and value pairs
 * in file order. Parse splits the text at each '\n' and passes every line with its 1-based number
 * to ParseLine, which appends to the last section. The first refused line clears all sections and
 * leaves its reason in error_ through Refuse. Load reads a whole file and puts the path before
 * that reason.
 */
#include "ini_file.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <type_traits>

namespace scanhost {
namespace {

std::string_view Trim(std::string_view s) {
    // '\n' is absent because Parse already splits there; '\r' is included so that lines ending in
    // CRLF trim cleanly.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The number the whole text spells, with no sign unless Number has one.
template <typename Number>
std::optional<Number> Whole(std::string_view text, int base = 10) {
    Number value{};
    const char* end = text.data() + text.size();
    std::from_chars_result read{};
    if constexpr (std::is_floating_point_v<Number>) read = std::from_chars(text.data(), end, value);
    else read = std::from_chars(text.data(), end, value, base);
    // Trailing characters, as in "12px", or an empty text are refused; from_chars also refuses
    // leading blanks and a '+' sign.
    if (text.empty() || read.ec != std::errc() || read.ptr != end) return std::nullopt;
    return value;
}

}  // namespace

bool IniFile::Load(const std::filesystem::path& path) {
    std::error_code failed;
    const auto size = std::filesystem::file_size(path, failed);
    std::ifstream in(path, std::ios::binary);
    // A failed size query and a failed open both count as unreadable; number 0 keeps the reason
    // free of a line number.
    if (failed || !in) return Refuse(0, path.string() + ": cannot be read");
    if (size > kMaxBytes) return Refuse(0, path.string() + ": larger than a configuration can be");
    const std::string text(std::istreambuf_iterator<char>(in), {});
    if (Parse(text)) return true;
    // Parse left "N: reason" in error_, so the result reads "path:N: reason".
    error_ = path.string() + ":" + error_;
    return false;
}

bool IniFile::Parse(std::string_view text) {
    sections_.clear();
    error_.clear();
    size_t number = 0;
    // The test is <= so that the text after the last '\n' is parsed too, even when empty; an empty
    // text is one empty line, which is accepted.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (!ParseLine(text.substr(start, end - start), ++number)) {
            // Sections gathered before the refused line are dropped, so no part of the file is
            // kept.
            sections_.clear();
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool IniFile::ParseLine(std::string_view raw, size_t number) {
    const std::string_view line = Trim(raw);
    // A ';' or '#' counts only as the first character; inside a value it stays part of the value.
    if (line.empty() || line.front() == ';' || line.front() == '#') return true;
    if (line.front() == '[') {
        if (line.back() != ']') return Refuse(number, "a section name without its ']'");
        const std::string_view name = Trim(line.substr(1, line.size() - 2));
        if (Find(name)) return Refuse(number, "section [" + std::string(name) + "] is named twice");
        sections_.push_back({std::string(name), {}});
        return true;
    }
    // Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c".
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return Refuse(number, "neither a section, a key=value pair nor a comment");
    if (sections_.empty()) return Refuse(number, "a key=value pair before the first section");
    const std::string_view key = Trim(line.substr(0, equals));
    auto& pairs = sections_.back().pairs;
    // Duplicates are checked only within the last section, so a key may appear once in each
    // section.
    if (std::any_of(pairs.begin(), pairs.end(), [&](const auto& pair) { return SameName(pair.first, key); }))
        return Refuse(number, "key " + std::string(key) + " is given twice in its section");
    pairs.emplace_back(std::string(key), std::string(Trim(line.substr(equals + 1))));
    return true;
}

bool IniFile::Refuse(size_t number, const std::string& why) {
    error_ = number == 0 ? why : std::to_string(number) + ": " + why;
    return false;
}

const IniFile::Section* IniFile::Find(std::string_view name) const {
    for (const Section& section : sections_)
        if (SameName(section.name, name)) return &section;
    return nullptr;
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
    if (const Section* found = Find(section))
        for (const auto& [name, value] : found->pairs)
            if (SameName(name, key)) return value;
    return std::nullopt;
}

std::optional<long long> ParseInteger(std::string_view text) {
    // The sign is handled here because the magnitude is read as unsigned, and from_chars refuses a
    // sign for that type; "-0x10" gives 16, then -16.
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    const bool hex = text.starts_with("0x") || text.starts_with("0X");
    // A bare "0x" leaves an empty text, which Whole refuses.
    const std::optional<unsigned long long> magnitude = Whole<unsigned long long>(hex ? text.substr(2) : text,
                                                                                  hex ? 16 : 10);
    constexpr unsigned long long kLargest = 1ull << 62;  // far beyond any value of the file, and negatable
    if (!magnitude || *magnitude > kLargest) return std::nullopt;
    const auto value = static_cast<long long>(*magnitude);
    return negative ? -value : value;
}

std::optional<double> ParseReal(std::string_view text) { return Whole<double>(text); }

}  // namespace scanhost
