/*
 * Turns the option descriptors of an open SANE device into a DeviceCapabilities record: its
 * resolution list, whether 16-bit depth is offered, its colour mode and source entries, and the
 * bed size in thousandths of an inch. ReadCapabilities drives the whole path. It asks
 * DeviceOptions for each well-known option, then hands the entries to ResolutionList, ColourMode,
 * FilmSource and FlatbedSource. It settles millimetres and pixelsPerInch before converting the
 * bottom-right maxima, because Thousandths reads both. ToDeviceUnits goes the other way, from
 * thousandths back to the unit that the same two fields name.
 */
#include "device_capabilities.h"

#include <sane/saneopts.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "scanhost_protocol.h"

namespace scanhost::sane {
namespace {

constexpr double kMillimetresPerInch = 25.4;

// The value is rounded to the nearest whole dpi; anything that rounds to 0 or exceeds a uint16_t
// (for example 70000) is dropped rather than wrapped.
void AddResolution(std::vector<uint16_t>& list, double dpi) {
    long value = std::lround(dpi);
    if (value > 0 && value <= 65535) list.push_back(static_cast<uint16_t>(value));
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Matching is a case-insensitive substring search, so "ADF Duplex" matches "duplex"; the words
// passed in must already be lower case.
bool Mentions(const std::string& entry, std::initializer_list<const char*> words) {
    std::string lower = Lower(entry);
    for (const char* w : words)
        if (lower.find(w) != std::string::npos) return true;
    return false;
}

// Film for a positive target: transparency units and slide holders, never a
// negative holder.
bool IsFilm(const std::string& entry) {
    // For example, "Transparency Unit" is film, but "Negative Film" is not, because it mentions
    // "negative"; IsFeeder counts that entry as a feeder, so FlatbedSource skips it too.
    return Mentions(entry, {"transparen", "film", "slide", "positive", "tpu", "tma"}) &&
           !Mentions(entry, {"negative"});
}

bool IsFeeder(const std::string& entry) { return Mentions(entry, {"adf", "feeder", "duplex", "negative"}); }

// The largest value a geometry option allows: the far edge of the bed.
double RangeMaximum(const SANE_Option_Descriptor* d) {
    if (!d) return 0;
    // A range's maximum word is turned into a number in the option's own type, so fixed-point
    // limits come back as millimetres.
    if (d->constraint_type == SANE_CONSTRAINT_RANGE) return OptionNumber(d->constraint.range->max, d->type);
    if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        // The word list's element 0 is its count, so entries run from 1 to that count; the maximum
        // starts at 0, so a list of negative values yields 0.
        double most = 0;
        for (SANE_Int i = 1; i <= d->constraint.word_list[0]; ++i)
            most = std::max(most, OptionNumber(d->constraint.word_list[i], d->type));
        return most;
    }
    // Any other constraint gives 0, which Capabilities treats as an unknown scan area.
    return 0;
}

uint16_t Thousandths(double deviceUnits, const DeviceCapabilities& caps) {
    // Example: 215.9 mm / 25.4 = 8.5 in, so the result is 8500; geometry in pixels with no known
    // resolution gives 0 inches, which again reads as unknown.
    double inches = caps.millimetres ? deviceUnits / kMillimetresPerInch
                                     : (caps.pixelsPerInch > 0 ? deviceUnits / caps.pixelsPerInch : 0);
    // 254 mm is 10000 thousandths, not 9999.99...
    constexpr double kRoundingNoise = 1e-6;
    // Results are clamped to the uint16_t range, so any bed wider than 65.535 inches reports
    // 65535.
    return static_cast<uint16_t>(std::clamp(std::floor(inches * 1000.0 + kRoundingNoise), 0.0, 65535.0));
}

}  // namespace

std::vector<uint16_t> ResolutionList(const SANE_Option_Descriptor& d, bool& anyResolution) {
    std::vector<uint16_t> list;
    // Reset first, so a word list or an unconstrained option never leaves a stale true behind.
    anyResolution = false;
    if (d.constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        for (SANE_Int i = 1; i <= d.constraint.word_list[0]; ++i)
            AddResolution(list, OptionNumber(d.constraint.word_list[i], d.type));
    } else if (d.constraint_type == SANE_CONSTRAINT_RANGE) {
        // The lower bound is raised to 1 and the step to at least 1, so a zero quant cannot make
        // the loop below run forever.
        double low = std::max(1.0, OptionNumber(d.constraint.range->min, d.type));
        double high = OptionNumber(d.constraint.range->max, d.type);
        double step = std::max(1.0, OptionNumber(d.constraint.range->quant, d.type));
        // Example: a range of 50 to 9600 with step 1 has 9551 values, which is more than
        // kMaxListedResolutions, so only 50 and 9600 are listed, with anyResolution set.
        if (high >= low && (high - low) / step + 1 > kMaxListedResolutions) {
            anyResolution = true;
            AddResolution(list, low);
            AddResolution(list, high);
        } else {
            // The 1e-9 slack keeps the top value in the list despite floating-point drift from
            // repeated additions; if high is below low, nothing is added.
            for (double dpi = low; dpi <= high + 1e-9; dpi += step) AddResolution(list, dpi);
        }
    }
    // Word lists need not be sorted, and rounding can merge entries (75.4 and 75 both give 75), so
    // the list is sorted and repeats are removed to keep the ascending, unique order.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

std::string FilmSource(const std::vector<std::string>& sources) {
    for (const auto& s : sources)
        if (IsFilm(s)) return s;
    // An empty string means no film source, which CapabilityFlags reads as no transparency
    // adapter.
    return {};
}

// Preference order: an entry naming "flatbed", then the first entry that is neither film nor a
// feeder, then the first entry of all.
std::string FlatbedSource(const std::vector<std::string>& sources) {
    for (const auto& s : sources)
        if (Mentions(s, {"flatbed"})) return s;
    for (const auto& s : sources)
        if (!IsFilm(s) && !IsFeeder(s)) return s;
    return sources.empty() ? std::string() : sources.front();
}

std::string ColourMode(const std::vector<std::string>& modes) {
    // The standard SANE colour value wins; failing that, any entry that mentions colour, such as
    // "24bit Color", is taken.
    for (const auto& m : modes)
        if (m == SANE_VALUE_SCAN_MODE_COLOR) return m;
    for (const auto& m : modes)
        if (Mentions(m, {"color", "colour"})) return m;
    return {};
}

DeviceCapabilities ReadCapabilities(const DeviceOptions& options) {
    DeviceCapabilities caps;
    // Without an active resolution option the list stays empty and anyResolution stays false.
    if (const SANE_Option_Descriptor* r = options.Find(SANE_NAME_SCAN_RESOLUTION))
        caps.resolutions = ResolutionList(*r, caps.anyResolution);
    // depthWord is only ever raised to kDepth16; a device offering no 16-bit choice keeps it at 0.
    if (const SANE_Option_Descriptor* d = options.Find(SANE_NAME_BIT_DEPTH)) {
        if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
            for (SANE_Int i = 1; i <= d->constraint.word_list[0]; ++i)
                if (d->constraint.word_list[i] == 16) caps.depthWord = kDepth16;
        } else if (d->constraint_type == SANE_CONSTRAINT_RANGE && d->constraint.range->max >= 16) {
            caps.depthWord = kDepth16;
        }
    }
    caps.colourMode = ColourMode(options.StringList(SANE_NAME_SCAN_MODE));
    std::vector<std::string> sources = options.StringList(SANE_NAME_SCAN_SOURCE);
    caps.filmSource = FilmSource(sources);
    caps.flatbedSource = FlatbedSource(sources);

    const SANE_Option_Descriptor* right = options.Find(SANE_NAME_SCAN_BR_X);
    const SANE_Option_Descriptor* bottom = options.Find(SANE_NAME_SCAN_BR_Y);
    // Geometry counts as pixels only when the bottom-right x option uses SANE_UNIT_PIXEL; a
    // missing option falls back to millimetres.
    caps.millimetres = !right || right->unit != SANE_UNIT_PIXEL;
    double dpi = 0;
    // If the current resolution cannot be read, pixelsPerInch stays 0 and both bed dimensions come
    // out as 0.
    if (!caps.millimetres && options.GetNumber(SANE_NAME_SCAN_RESOLUTION, dpi)) caps.pixelsPerInch = dpi;
    caps.bedWidth = Thousandths(RangeMaximum(right), caps);
    caps.bedHeight = Thousandths(RangeMaximum(bottom), caps);
    return caps;
}

// Example: 1000 thousandths at 300 pixels per inch gives 300 pixels; in millimetres, 1000 with an
// allowance of 0.5 gives 1000.5 / 1000 * 25.4 = 25.4127 mm.
double ToDeviceUnits(int32_t thousandths, const DeviceCapabilities& caps, double allowance) {
    if (!caps.millimetres) return thousandths / 1000.0 * caps.pixelsPerInch;
    return (thousandths + allowance) / 1000.0 * kMillimetresPerInch;
}

}  // namespace scanhost::sane
