#include "base/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <system_error>

#include "base/temporary_file.h"

namespace tqx::base {
namespace {

constexpr size_t npos = std::string::npos;
// What a file saved as UTF-8 "with signature" starts with.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The name of a "[name]" line, or nothing when the line is no section header.
std::optional<std::string_view> SectionName(std::string_view line) {
    std::string_view t = Trim(line);
    if (t.empty() || t.front() != '[') return std::nullopt;
    t.remove_prefix(1);
    size_t close = t.find(']');
    return Trim(close == npos ? t : t.substr(0, close));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyLine> ParseKeyLine(std::string_view line) {
    std::string_view t = Trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
    size_t eq = t.find('=');
    if (eq == npos) return std::nullopt;
    return KeyLine{Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
}

// Appending in place: gcc 12 misreads a chain of operator+ on temporaries
// at -O3 as an overlapping copy (-Wrestrict).
std::string Joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) text.append(part);
    return text;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != npos; }

int LeadingInteger(std::string_view s) {
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    long long n = 0;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
        n = n * 10 + (s[i] - '0');
        if (n > static_cast<long long>(INT_MAX) + 1) break;  // clamped below
    }
    if (negative) n = -n;
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return static_cast<int>(n);
}

namespace fs = std::filesystem;

// Where a save of path writes: path itself, or the settings file that the
// link path names. A link to anything else (a system file, a file of
// another user, a dangling link) is refused: replacing what it names would
// write where the settings were never meant to go.
Result<fs::path> SaveTarget(const fs::path& path) {
    struct stat entry{};
    if (::lstat(path.c_str(), &entry) != 0)
        return errno == ENOENT ? Result<fs::path>(path) : Message::Verbatim(path.string() + ": " + std::strerror(errno));
    if (!S_ISLNK(entry.st_mode)) return path;
    std::error_code ec;
    const fs::path target = fs::canonical(path, ec);
    struct stat file{};
    if (ec || ::stat(target.c_str(), &file) != 0 || !S_ISREG(file.st_mode) || file.st_uid != ::geteuid())
        return Message::Verbatim(path.string() + ": a link to no settings file of ours; left as it is");
    const SettingsFile named = SettingsFile::Load(target);
    if (!named.loaded() || !named.WellFormed())
        return Message::Verbatim(path.string() + ": a link to a file that is not a settings file; left as it is");
    return target;
}

// A file its owner made read-only stays unwritten, even for a user (root)
// whom the system would let write it.
bool ReadOnly(const fs::path& file, const struct stat& status) {
    return (status.st_mode & S_IWUSR) == 0 || ::access(file.c_str(), W_OK) != 0;
}

// The replacement takes the permissions (and, where we may give it, the
// owner) of the file it replaces: a private file stays private.
void TakeOver(const fs::path& replacement, const struct stat& replaced) {
    if (::geteuid() == 0) (void)!::chown(replacement.c_str(), replaced.st_uid, replaced.st_gid);
    (void)::chmod(replacement.c_str(), replaced.st_mode & 07777);
}

}  // namespace

SettingsFile SettingsFile::Parse(std::string_view text) {
    SettingsFile file;
    file.loaded_ = true;
    // A file saved with a UTF-8 byte order mark keeps it, in front of its
    // first line rather than in it.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        file.byteOrderMark_ = true;
        text.remove_prefix(kByteOrderMark.size());
    }
    if (text.empty()) return file;
    size_t firstBreak = text.find('\n');
    if (firstBreak != npos && firstBreak > 0 && text[firstBreak - 1] == '\r') file.newline_ = "\r\n";
    file.finalNewline_ = text.back() == '\n';
    if (file.finalNewline_) text.remove_suffix(1);
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        file.lines_.push_back({std::string(text.substr(start, end == npos ? npos : end - start))});
        if (end == npos) break;
        start = end + 1;
    }
    return file;
}

SettingsFile SettingsFile::Load(const std::filesystem::path& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileBytes) return SettingsFile{};
    std::ifstream in(path, std::ios::binary);
    if (!in) return SettingsFile{};
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || text.size() > kMaxFileBytes) return SettingsFile{};
    return Parse(text);
}

size_t SettingsFile::FindSection(std::string_view section) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        auto name = SectionName(lines_[i].text);
        if (name && SameName(*name, Trim(section))) return i;
    }
    return npos;
}

size_t SettingsFile::SectionEnd(size_t header) const {
    size_t i = header + 1;
    while (i < lines_.size() && !SectionName(lines_[i].text)) ++i;
    return i;
}

size_t SettingsFile::FindKey(size_t header, std::string_view key) const {
    size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        auto line = ParseKeyLine(lines_[i].text);
        if (line && SameName(line->key, Trim(key))) return i;
    }
    return npos;
}

bool SettingsFile::HasSection(std::string_view section) const { return FindSection(section) != npos; }

std::vector<std::string> SettingsFile::SectionNames() const {
    std::vector<std::string> names;
    for (const Line& line : lines_)
        if (auto name = SectionName(line.text)) names.emplace_back(*name);
    return names;
}

bool SettingsFile::WellFormed() const {
    for (const Line& line : lines_) {
        const std::string_view t = Trim(line.text);
        if (t.find('\0') != npos) return false;
        const bool header = !t.empty() && t.front() == '[' && t.find(']') != npos;
        if (!t.empty() && t.front() != ';' && !header && !ParseKeyLine(t)) return false;
    }
    return true;
}

std::optional<std::string> SettingsFile::Value(std::string_view section, std::string_view key) const {
    size_t header = FindSection(section);
    if (header == npos) return std::nullopt;
    size_t at = FindKey(header, key);
    if (at == npos) return std::nullopt;
    return std::string(ParseKeyLine(lines_[at].text)->value);
}

std::string SettingsFile::String(std::string_view section, std::string_view key, std::string_view fallback) const {
    auto v = Value(section, key);
    return v ? *v : std::string(fallback);
}

int SettingsFile::Integer(std::string_view section, std::string_view key, int fallback) const {
    auto v = Value(section, key);
    return v ? LeadingInteger(*v) : fallback;
}

bool SettingsFile::Set(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    value = Trim(value);
    if (section.empty() || key.empty() || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) ||
        section.find(']') != npos || key.find('=') != npos || key.front() == '[' || key.front() == ';')
        return false;
    // A line added to a file written with CR LF keeps its convention.
    std::string_view cr = newline_ == "\r\n" ? "\r" : "";
    std::string keyLine = Joined({key, "=", value, cr});
    size_t header = FindSection(section);
    if (header == npos) {
        lines_.push_back({Joined({"[", section, "]", cr})});
        lines_.push_back({keyLine});
        return true;
    }
    size_t at = FindKey(header, key);
    if (at != npos) {
        // The key keeps the spelling it was written with.
        std::string_view written = ParseKeyLine(lines_[at].text)->key;
        lines_[at].text = Joined({written, "=", value, cr});
        return true;
    }
    // After the section's last non-blank line, so blank separators stay put.
    size_t insert = SectionEnd(header);
    while (insert > header + 1 && Trim(lines_[insert - 1].text).empty()) --insert;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert), Line{keyLine});
    return true;
}

std::string SettingsFile::Text() const {
    std::string text(byteOrderMark_ ? kByteOrderMark : std::string_view{});
    for (size_t i = 0; i < lines_.size(); ++i) {
        text += lines_[i].text;
        if (i + 1 < lines_.size() || finalNewline_) text += '\n';
    }
    return text;
}

Status SettingsFile::Save(const std::filesystem::path& path) const {
    Result<fs::path> target = SaveTarget(path);
    if (!target) return target.GetStatus();
    struct stat replaced{};
    const bool exists = ::stat(target->c_str(), &replaced) == 0;
    if (exists && !S_ISREG(replaced.st_mode)) return Message::Verbatim(path.string() + ": not a regular file");
    if (exists && ReadOnly(*target, replaced)) return Message::Verbatim(path.string() + ": the file is read-only");
    return WriteReplacing(*target, [&](const fs::path& file) {
        // Before the text goes in: a private file's text is never readable.
        if (exists) TakeOver(file, replaced);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        const std::string text = Text();
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        return out ? Status() : Status(Message::Verbatim(path.string() + ": the file could not be written"));
    });
}

std::string ReadProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                              std::string_view fallback) {
    return SettingsFile::Load(file).String(section, key, fallback);
}

int ReadProfileInt(const std::filesystem::path& file, std::string_view section, std::string_view key,
                   int fallback) {
    return SettingsFile::Load(file).Integer(section, key, fallback);
}

Status WriteProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                          std::string_view value) {
    std::error_code ec;
    bool exists = std::filesystem::exists(file, ec);
    SettingsFile settings = SettingsFile::Load(file);
    // Rewriting a file we could not read would throw its content away.
    if (exists && !settings.loaded()) return Message::Verbatim(file.string() + ": the file could not be read");
    SettingsFile changed = settings;
    if (!changed.Set(section, key, value))
        return Message::Verbatim(file.string() + ": the key or value does not fit a settings file");
    // A file that already holds the value is left alone, however it spaces
    // its line: no new file, no new date.
    if (exists && changed.Value(section, key) == settings.Value(section, key)) return {};
    return changed.Save(file);
}

}  // namespace tqx::base
