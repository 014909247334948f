// The settings-file module on any text, and the files read through it:
// TQX.ini (parse, look up, change one key, save and read back) and
// Scanner.map (the model-code remapping); a change keeps every other line,
// a refused change leaves the text as it was. The same text as devices.ini
// goes through the simulated scanner manager's own reader, which reads a
// file whole or refuses it whole.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "device_config.h"
#include "fuzz_support.h"
#include "scanner/scanner_models.h"
#include "base/settings_file.h"

namespace tqx::fuzz {
namespace {

constexpr size_t kMaxCheckedPairs = 40;

std::string_view Trimmed(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    a = Trimmed(a);
    b = Trimmed(b);
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

struct Pair {
    std::string section, key;
    bool firstSection;  // a later section of the same name is never read
};

// Section and key names as a person reading the text would take them; an
// editor shows no UTF-8 byte order mark in front of the first line.
std::vector<Pair> NamedPairs(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<Pair> pairs;
    std::vector<std::string> seen;
    std::string section;
    bool first = false;
    size_t start = 0;
    while (start <= text.size() && pairs.size() < kMaxCheckedPairs) {
        size_t end = text.find('\n', start);
        std::string_view line = Trimmed(text.substr(start, end == std::string_view::npos ? std::string_view::npos
                                                                                          : end - start));
        if (!line.empty() && line.front() == '[') {
            line.remove_prefix(1);
            section = std::string(Trimmed(line.substr(0, line.find(']'))));
            first = std::none_of(seen.begin(), seen.end(), [&](const std::string& s) { return SameName(s, section); });
            seen.push_back(section);
        } else if (!line.empty() && line.front() != ';' && line.find('=') != std::string_view::npos) {
            pairs.push_back({section, std::string(Trimmed(line.substr(0, line.find('=')))), first});
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return pairs;
}

void CheckSettingsFile(std::string_view text) {
    base::SettingsFile file = base::SettingsFile::Parse(text);
    FUZZ_CHECK(file.Text() == text);
    const std::vector<Pair> pairs = NamedPairs(text);
    std::vector<std::optional<std::string>> before;
    for (const Pair& p : pairs) {
        before.push_back(file.Value(p.section, p.key));
        if (p.firstSection) FUZZ_CHECK(before.back().has_value());
    }
    // Change the middle key (or add one) to the value of the first.
    const Pair target = pairs.empty() ? Pair{"Settings", "Key", true} : pairs[pairs.size() / 2];
    const std::string value = before.empty() || !before.front() ? "1" : *before.front() + " x";
    const std::string original = file.Text();
    if (!file.Set(target.section, target.key, value)) {
        FUZZ_CHECK(file.Text() == original);
        return;
    }
    FUZZ_CHECK(file.Value(target.section, target.key) == std::string(Trimmed(value)));
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (SameName(pairs[i].section, target.section) && SameName(pairs[i].key, target.key)) continue;
        FUZZ_CHECK(file.Value(pairs[i].section, pairs[i].key) == before[i]);
    }
    const std::filesystem::path path = WriteInput("TQX.ini", text.data(), text.size());
    if (text.size() <= base::SettingsFile::kMaxFileBytes) {
        // A file that already holds the value is not written at all.
        const bool held =
            base::SettingsFile::Parse(text).Value(target.section, target.key) == std::string(Trimmed(value));
        FUZZ_CHECK(base::WriteProfileString(path, target.section, target.key, value));
        FUZZ_CHECK(base::SettingsFile::Load(path).Text() == (held ? original : file.Text()));
        FUZZ_CHECK(base::ReadProfileString(path, target.section, target.key) == std::string(Trimmed(value)));
    }
}

// devices.ini and Scanner.map are one file under two names (a hard link
// made once), so one write per execution serves both readers.
std::filesystem::path WriteDevicesAndMap(std::string_view text) {
    const std::filesystem::path devices = WriteInput("devices.ini", text.data(), text.size());
    static const bool linked = [&] {
        std::error_code ec;
        std::filesystem::create_hard_link(devices, WorkFolder() / "Scanner.map", ec);
        return !ec;
    }();
    if (!linked) WriteInput("Scanner.map", text.data(), text.size());
    return devices;
}

void CheckDevices(const std::filesystem::path& path) {
    const scanhost::SimConfig config = scanhost::LoadSimConfig(path);
    FUZZ_CHECK(config.devices.size() <= 7);
    FUZZ_CHECK(config.error.empty() || config.devices.empty());
    for (const scanhost::SimDevice& d : config.devices) {
        FUZZ_CHECK(!d.resolutions.empty() && d.resolutions.size() <= scanhost::kMaxResolutions);
        for (uint16_t dpi : d.resolutions) FUZZ_CHECK(dpi > 0);
    }
}

void CheckScannerMap() {
    for (uint16_t code : {uint16_t{0x3C}, uint16_t{0xEF}, uint16_t{0xF0}, uint16_t{0xF1}, uint16_t{0xFFFF}}) {
        const uint16_t mapped = scanner::RemapModelCode(code, WorkFolder());
        FUZZ_CHECK(code >= 0xF0 ? mapped != 0 : mapped == code);
    }
}

}  // namespace
}  // namespace tqx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tqx::fuzz::CheckDevices(tqx::fuzz::WriteDevicesAndMap(text));
    tqx::fuzz::CheckScannerMap();
    tqx::fuzz::CheckSettingsFile(text);
    return 0;
}
