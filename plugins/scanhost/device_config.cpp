/*
 * Reads the simulator's INI configuration into a SimConfig. LoadSimConfig loads the file, reads
 * consecutive "Device N" sections through ReadDevice, and then reads the optional Faults section
 * and the Q60 path. Every key goes through a Section, which looks up the key's text in the
 * IniFile, parses it and checks its range. A bad value is reported on stderr with its file,
 * section and key, and the default is kept. A missing key takes its default without any message.
 */
#include "device_config.h"

#include <cmath>
#include <cstdio>

#include "ini_file.h"
#include "scanhost_protocol.h"

namespace scanhost {
namespace {

// One section of the configuration. A value that cannot be what its key
// means is refused, named with its file and key on stderr (the simulated
// hardware has no other voice), and the default stands.
struct Section {
    const IniFile& file;
    std::string name;
    std::filesystem::path path;

    void Refuse(const char* key, const std::string& value, const char* why) const {
        std::fprintf(stderr, "%s: [%s] %s=%s %s; the default is used\n", path.c_str(), name.c_str(), key,
                     value.c_str(), why);
    }

    std::string Text(const char* key, const std::string& fallback) const {
        return file.Value(name, key).value_or(fallback);
    }
    long long Number(const char* key, long long fallback) const {
        // An absent key returns the fallback silently; only a value that is present but unparsable
        // is refused.
        const std::optional<std::string> value = file.Value(name, key);
        if (!value) return fallback;
        const std::optional<long long> number = ParseInteger(*value);
        if (!number) Refuse(key, *value, "is not a number");
        return number.value_or(fallback);
    }
    double Real(const char* key, double fallback) const {
        const std::optional<std::string> value = file.Value(name, key);
        if (!value) return fallback;
        const std::optional<double> real = ParseReal(*value);
        if (!real || !std::isfinite(*real)) {
            Refuse(key, *value, "is not a finite number");
            return fallback;
        }
        return *real;
    }
    // A count of seconds: 0 to a day; lampTimeout also takes -1 (no timer).
    int32_t Seconds(const char* key, int32_t fallback, int32_t lowest) const {
        constexpr long long kDay = 24 * 3600;
        // Number has already refused a non-number and returned the fallback, so the range test
        // also covers the fallback. For example, LampTimeout=90000 exceeds the 86400 seconds of a
        // day, so it is refused and -1 stands.
        const long long v = Number(key, fallback);
        if (v < lowest || v > kDay) {
            // The refusal re-reads the raw text, because v no longer holds what the file said.
            Refuse(key, Text(key, ""), "is not a number of seconds this simulator takes");
            return fallback;
        }
        return static_cast<int32_t>(v);
    }
    // A length on the bed in thousandths of an inch: 1 to 65535.
    uint16_t Extent(const char* key, uint16_t fallback) const {
        const long long v = Number(key, fallback);
        if (v < 1 || v > 65535) {
            Refuse(key, Text(key, ""), "is not a length on the bed");
            return fallback;
        }
        return static_cast<uint16_t>(v);
    }
    // A signed 32-bit quantity: a position, a count, a code.
    int32_t Int32(const char* key, int32_t fallback) const {
        const long long v = Number(key, fallback);
        // Number parses into long long, so values that fit there but not in 32 bits reach this
        // test; for example, 5000000000 is refused.
        if (v < INT32_MIN || v > INT32_MAX) {
            Refuse(key, Text(key, ""), "is out of range");
            return fallback;
        }
        return static_cast<int32_t>(v);
    }
    // A name for a NUL-padded field of size bytes: one that does not fit
    // is refused.
    std::string FieldText(const char* key, size_t size) const {
        const std::string value = Text(key, "");
        // The name must be strictly shorter than the field, which leaves room for at least one
        // NUL. A field of n bytes therefore takes at most n-1 characters.
        if (value.size() < size) return value;
        Refuse(key, value, "is too long for its field of the device record");
        return {};
    }
    std::vector<uint16_t> List(const char* key) const;
};

// The entries that are numbers of 1 to 65535; the others are left out.
std::vector<uint16_t> Section::List(const char* key) const {
    const std::string text = Text(key, "");
    std::vector<uint16_t> values;
    // Using <= visits the empty item after a trailing comma, and a single empty item when the text
    // is empty. Empty or non-numeric items parse as 0 and are skipped. For example, "75, 150,,abc"
    // gives {75, 150}.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::string_view item(text.data() + start, end - start);
        start = end + 1;
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        const long long v = ParseInteger(item).value_or(0);
        if (v <= 0 || v > 65535) continue;
        // The cap is tested before each push, so only a valid entry beyond the limit triggers the
        // single refusal that ends the list.
        if (values.size() == kMaxResolutions) {
            Refuse(key, "...", "lists more entries than a scanner has; the first ones are kept");
            break;
        }
        values.push_back(static_cast<uint16_t>(v));
    }
    return values;
}

// Clamps rather than refuses: -5 becomes 0 and 70000 becomes 65535, with nothing printed.
uint16_t U16(long long v) { return static_cast<uint16_t>(v < 0 ? 0 : (v > 65535 ? 65535 : v)); }

SimDevice ReadDevice(const Section& s) {
    SimDevice d;
    d.modelCode = U16(s.Number("ModelCode", 0));
    d.modelVariant = U16(s.Number("ModelVariant", 0));
    d.name = s.Text("Name", "Simulated Scanner");
    d.systemName = s.FieldText("SystemName", kDevRec2SystemNameSize);
    d.vendor = s.FieldText("Vendor", kDevRec2VendorSize);
    d.bedWidth = s.Extent("BedWidth", d.bedWidth);
    d.bedHeight = s.Extent("BedHeight", d.bedHeight);
    auto list = s.List("Resolutions");
    // An absent key, or a list with no valid entry, keeps the default resolution list.
    if (!list.empty()) d.resolutions = list;
    d.anyResolution = s.Number("AnyResolution", 0) != 0;
    d.depthWord = U16(s.Number("DepthWord", d.depthWord));
    d.reflective = s.Number("Reflective", 1) != 0;
    d.transparency = s.Number("Transparency", 1) != 0;
    d.adapterPresent = s.Number("AdapterPresent", 1) != 0;
    d.holders = U16(s.Number("Holders", 1));
    d.opticalModes = U16(s.Number("OpticalModes", 1));
    auto modes = s.List("ModeResolutions");
    // Only the first two entries are used. A single entry replaces only the first mode resolution,
    // so the second keeps its default of 2400.
    for (size_t i = 0; i < modes.size() && i < 2; ++i) d.modeResolutions[i] = modes[i];
    d.lampOnSeconds = s.Seconds("LampOnSeconds", d.lampOnSeconds, -1);
    d.lampTimeout = s.Seconds("LampTimeout", -1, -1);
    d.calibrationModel = s.Number("CalibrationModel", 0) != 0;
    d.calibrationMillis = s.Int32("CalibrationMillis", d.calibrationMillis);
    d.filmHolderFlag = s.Number("FilmHolderFlag", 0) != 0;
    d.extendedProtocol = s.Number("ExtendedProtocol", 0) != 0;
    d.hasCalibrationMode = s.Number("CalibrationMode", 1) != 0;
    // The conversion to uint32_t wraps, so NoiseSeed=-1 gives 4294967295.
    d.noiseSeed = static_cast<uint32_t>(s.Number("NoiseSeed", 1));
    d.noise = s.Real("Noise", d.noise);
    d.target.referenceFile = s.Text("Target", "");
    d.target.left = s.Int32("TargetLeft", d.target.left);
    d.target.top = s.Int32("TargetTop", d.target.top);
    d.target.width = s.Int32("TargetWidth", d.target.width);
    d.target.angleDegrees = s.Real("TargetAngle", 0.0);
    return d;
}

}  // namespace

SimConfig LoadSimConfig(const std::filesystem::path& file) {
    SimConfig config;
    IniFile ini;
    // A file that cannot be loaded yields no devices, default faults and an empty Q60 folder, with
    // the reason in error.
    if (!ini.Load(file)) {
        config.error = "The scanner configuration cannot be read: " + ini.Error();
        std::fprintf(stderr, "%s; no scanner is attached\n", config.error.c_str());
        return config;
    }
    // Sections must run without a gap from "Device 0". If "Device 2" is absent, any later sections
    // are ignored, and at most seven devices are read.
    for (int id = 0; id < 7; ++id) {
        Section device{ini, "Device " + std::to_string(id), file};
        if (!ini.HasSection(device.name)) break;
        config.devices.push_back(ReadDevice(device));
    }
    if (ini.HasSection("Faults")) {
        const Section s{ini, "Faults", file};
        config.faults.failCommand = s.Int32("FailCommand", -1);
        config.faults.failAfterCalls = s.Int32("FailAfterCalls", 0);
        // FailStatus is not range-checked; the cast keeps only its low 16 bits.
        config.faults.failStatus = static_cast<int16_t>(s.Number("FailStatus", -5));
        config.faults.shortReadAtLine = s.Int32("ShortReadAtLine", -1);
    }
    // Without a Paths section or a Q60 key, the folder is left empty.
    config.q60Folder = Section{ini, "Paths", file}.Text("Q60", "");
    return config;
}

}  // namespace scanhost
