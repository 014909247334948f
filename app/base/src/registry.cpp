/*
 * Reads registry-style keys from a settings file, where each section header names a key path
 * separated by backslashes. The section names are listed once when loading, and every lookup scans
 * that list. Names compare without regard to ASCII case, and trailing backslashes are ignored. A
 * value comes back as the file holds it, less one pair of surrounding quotes.
 */
#include "base/registry.h"

#include <strings.h>

namespace tqx::base {
namespace {

// Registry names compare without regard to case; a trailing "\" is no part
// of a key's name.
bool SameName(const std::string& a, const std::string& b) {
    // The lengths are checked first, so comparing a.size() bytes covers the whole of both names.
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// "Software\Tqx\\" becomes "Software\Tqx"; a key made only of backslashes becomes empty.
std::string NormaliseKey(std::string key) {
    while (!key.empty() && key.back() == '\\') key.pop_back();
    return key;
}

// A value written in quotes, as registry exports write paths, is the text
// between them.
void Unquote(std::string& value) {
    // A value of just two quotes becomes empty, while a lone quote is left as it is.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return;
    value.pop_back();
    value.erase(0, 1);
}

}  // namespace

Registry Registry::Parse(const std::string& text) {
    Registry registry;
    registry.file_ = SettingsFile::Parse(text);
    registry.sections_ = registry.file_.SectionNames();
    return registry;
}

Registry Registry::Load(const std::filesystem::path& file) {
    Registry registry;
    registry.file_ = SettingsFile::Load(file);
    registry.sections_ = registry.file_.SectionNames();
    return registry;
}

std::optional<std::string> Registry::Find(const std::string& key) const {
    const std::string wanted = NormaliseKey(key);
    for (const std::string& section : sections_)
        if (SameName(NormaliseKey(section), wanted)) return section;
    return std::nullopt;
}

bool Registry::KeyOpens(const std::string& key) const { return Find(key).has_value(); }

std::optional<std::string> Registry::Value(const std::string& key, const std::string& name) const {
    const std::optional<std::string> section = Find(key);
    if (!section) return std::nullopt;
    std::optional<std::string> value = file_.Value(*section, name);
    if (value) Unquote(*value);
    return value;
}

std::vector<std::string> Registry::SubkeyNames(const std::string& key) const {
    // Only direct children count. With key A\B, the section A\B\C gives C, while A\B\C\D and A\B
    // itself are skipped.
    const std::string prefix = NormaliseKey(key) + "\\";
    std::vector<std::string> names;
    for (const std::string& section : sections_) {
        const std::string path = NormaliseKey(section);
        if (path.size() <= prefix.size() || strncasecmp(path.c_str(), prefix.c_str(), prefix.size()) != 0) continue;
        std::string rest = path.substr(prefix.size());
        if (rest.find('\\') == std::string::npos) names.push_back(rest);
    }
    return names;
}

}  // namespace tqx::base
