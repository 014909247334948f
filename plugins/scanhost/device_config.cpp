#include "device_config.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace scanhost {
namespace {

using Section = std::map<std::string, std::string>;

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::map<std::string, Section> ReadSections(const std::filesystem::path& file) {
    std::map<std::string, Section> sections;
    std::ifstream in(file);
    std::string line, current;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            current = Trim(line.substr(1, line.size() - 2));
            sections[current];
            continue;
        }
        size_t eq = line.find('=');
        if (eq != std::string::npos) sections[current][Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1));
    }
    return sections;
}

long Number(const Section& s, const char* key, long fallback) {
    auto it = s.find(key);
    if (it == s.end() || it->second.empty()) return fallback;
    char* end = nullptr;
    long v = std::strtol(it->second.c_str(), &end, 0);
    return end == it->second.c_str() ? fallback : v;
}

double Real(const Section& s, const char* key, double fallback) {
    auto it = s.find(key);
    if (it == s.end() || it->second.empty()) return fallback;
    char* end = nullptr;
    double v = std::strtod(it->second.c_str(), &end);
    return end == it->second.c_str() ? fallback : v;
}

std::string Text(const Section& s, const char* key, const std::string& fallback) {
    auto it = s.find(key);
    return it == s.end() ? fallback : it->second;
}

std::vector<uint16_t> NumberList(const std::string& text) {
    std::vector<uint16_t> values;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        long v = std::strtol(item.c_str(), nullptr, 0);
        if (v > 0 && v <= 65535) values.push_back(static_cast<uint16_t>(v));
    }
    return values;
}

uint16_t U16(long v) { return static_cast<uint16_t>(v < 0 ? 0 : (v > 65535 ? 65535 : v)); }

SimDevice ReadDevice(const Section& s) {
    SimDevice d;
    d.modelCode = U16(Number(s, "ModelCode", 0));
    d.modelVariant = U16(Number(s, "ModelVariant", 0));
    d.name = Text(s, "Name", "Simulated Scanner");
    d.bedWidth = U16(Number(s, "BedWidth", d.bedWidth));
    d.bedHeight = U16(Number(s, "BedHeight", d.bedHeight));
    auto list = NumberList(Text(s, "Resolutions", ""));
    if (!list.empty()) d.resolutions = list;
    d.anyResolution = Number(s, "AnyResolution", 0) != 0;
    d.depthWord = U16(Number(s, "DepthWord", d.depthWord));
    d.reflective = Number(s, "Reflective", 1) != 0;
    d.transparency = Number(s, "Transparency", 1) != 0;
    d.adapterPresent = Number(s, "AdapterPresent", 1) != 0;
    d.holders = U16(Number(s, "Holders", 1));
    d.opticalModes = U16(Number(s, "OpticalModes", 1));
    auto modes = NumberList(Text(s, "ModeResolutions", ""));
    for (size_t i = 0; i < modes.size() && i < 2; ++i) d.modeResolutions[i] = modes[i];
    d.lampOnSeconds = static_cast<int32_t>(Number(s, "LampOnSeconds", d.lampOnSeconds));
    d.lampTimeout = static_cast<int32_t>(Number(s, "LampTimeout", -1));
    d.calibrationModel = Number(s, "CalibrationModel", 0) != 0;
    d.calibrationMillis = static_cast<int32_t>(Number(s, "CalibrationMillis", d.calibrationMillis));
    d.filmHolderFlag = Number(s, "FilmHolderFlag", 0) != 0;
    d.extendedProtocol = Number(s, "ExtendedProtocol", 0) != 0;
    d.hasCalibrationMode = Number(s, "CalibrationMode", 1) != 0;
    d.noiseSeed = static_cast<uint32_t>(Number(s, "NoiseSeed", 1));
    d.noise = Real(s, "Noise", d.noise);
    d.target.referenceFile = Text(s, "Target", "");
    d.target.left = static_cast<int32_t>(Number(s, "TargetLeft", d.target.left));
    d.target.top = static_cast<int32_t>(Number(s, "TargetTop", d.target.top));
    d.target.width = static_cast<int32_t>(Number(s, "TargetWidth", d.target.width));
    d.target.angleDegrees = Real(s, "TargetAngle", 0.0);
    return d;
}

}  // namespace

SimConfig LoadSimConfig(const std::filesystem::path& file) {
    SimConfig config;
    auto sections = ReadSections(file);
    for (int id = 0; id < 7; ++id) {
        auto it = sections.find("Device " + std::to_string(id));
        if (it == sections.end()) break;
        config.devices.push_back(ReadDevice(it->second));
    }
    auto faults = sections.find("Faults");
    if (faults != sections.end()) {
        const Section& s = faults->second;
        config.faults.failCommand = static_cast<int32_t>(Number(s, "FailCommand", -1));
        config.faults.failAfterCalls = static_cast<int32_t>(Number(s, "FailAfterCalls", 0));
        config.faults.failStatus = static_cast<int16_t>(Number(s, "FailStatus", -5));
        config.faults.shortReadAtLine = static_cast<int32_t>(Number(s, "ShortReadAtLine", -1));
    }
    auto paths = sections.find("Paths");
    if (paths != sections.end()) config.q60Folder = Text(paths->second, "Q60", "");
    return config;
}

}  // namespace scanhost
