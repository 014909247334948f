#include "base/registry.h"

#include <strings.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

namespace tqx {
namespace {

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Registry names compare without regard to case; a trailing "\" is no part
// of a key's name.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

std::string NormaliseKey(std::string key) {
    while (!key.empty() && key.back() == '\\') key.pop_back();
    return key;
}

// A value written in quotes, as registry exports write paths, is the text
// between them.
std::string Unquoted(std::string value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
    return value;
}

// A file saved with a UTF-8 byte order mark starts with its three bytes.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

Registry Registry::Parse(const std::string& text) {
    Registry registry;
    std::istringstream in(text.rfind(kByteOrderMark, 0) == 0 ? text.substr(kByteOrderMark.size()) : text);
    std::string line;
    Key* current = nullptr;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            registry.keys_.push_back({NormaliseKey(Trim(line.substr(1, line.size() - 2))), {}});
            current = &registry.keys_.back();
            continue;
        }
        size_t eq = line.find('=');
        if (current && eq != std::string::npos) current->values.emplace_back(Trim(line.substr(0, eq)), Unquoted(Trim(line.substr(eq + 1))));
    }
    return registry;
}

Registry Registry::Load(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::file_size(file, ec) > kMaxFileBytes || ec) return {};
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

const Registry::Key* Registry::Find(const std::string& key) const {
    std::string wanted = NormaliseKey(key);
    for (const auto& k : keys_)
        if (SameName(k.path, wanted)) return &k;
    return nullptr;
}

bool Registry::KeyOpens(const std::string& key) const { return Find(key) != nullptr; }

std::optional<std::string> Registry::Value(const std::string& key, const std::string& name) const {
    const Key* k = Find(key);
    if (!k) return std::nullopt;
    for (const auto& [n, v] : k->values)
        if (SameName(n, name)) return v;
    return std::nullopt;
}

std::vector<std::string> Registry::SubkeyNames(const std::string& key) const {
    std::string prefix = NormaliseKey(key) + "\\";
    std::vector<std::string> names;
    for (const auto& k : keys_) {
        if (k.path.size() <= prefix.size() || strncasecmp(k.path.c_str(), prefix.c_str(), prefix.size()) != 0)
            continue;
        std::string rest = k.path.substr(prefix.size());
        if (rest.find('\\') == std::string::npos) names.push_back(rest);
    }
    return names;
}

}  // namespace tqx
