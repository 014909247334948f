// CGATS.17 as colour tools exchange measurements of an input device: a
// "CTI3" sheet, keywords in the header, one data format line and one line
// per patch. The layout constants of the file are all here, beside its writer.
#include "report/measurement_file.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/decimal_text.h"
#include "text_file.h"

namespace tqx::report {
namespace {

constexpr std::string_view kSheetType = "CTI3";
constexpr std::string_view kOriginator = "TQX";
constexpr std::string_view kDeviceClass = "INPUT";
constexpr std::string_view kColourRepresentation = "XYZ_RGB";
// Keywords of our own are declared before use, as CGATS asks.
constexpr std::string_view kScanKeyword = "SCAN_FILE";
constexpr std::string_view kTargetKeyword = "TARGET_FILE";
constexpr std::array<std::string_view, 13> kFields = {"SAMPLE_ID", "RGB_R",   "RGB_G", "RGB_B", "STDEV_R",
                                                       "STDEV_G",   "STDEV_B", "XYZ_X", "XYZ_Y", "XYZ_Z",
                                                       "LAB_L",     "LAB_A",   "LAB_B"};
constexpr size_t kFieldCount = kFields.size();
constexpr double kDeviceScale = 100.0 / 255.0;  // sampled 0..255 to the file's 0..100

// A quoted CGATS string cannot hold a double quote or a line break.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) quoted += (c == '"' || c == '\n' || c == '\r') ? '\'' : c;
    return quoted + "\"";
}

void Header(std::string& out, const MeasurementSource& source) {
    out.append(kSheetType).append("\n\n");
    out.append("DESCRIPTOR ").append(Quoted("Patches of " + source.scan.filename().string() + " sampled against " +
                                            source.targetFile.filename().string())).append("\n");
    out.append("ORIGINATOR \"").append(kOriginator).append("\"\n");
    out.append("CREATED ").append(Quoted(source.created)).append("\n");
    out.append("KEYWORD \"").append(kScanKeyword).append("\"\n");
    out.append(kScanKeyword).append(" ").append(Quoted(source.scan.string())).append("\n");
    out.append("KEYWORD \"").append(kTargetKeyword).append("\"\n");
    out.append(kTargetKeyword).append(" ").append(Quoted(source.targetFile.string())).append("\n");
    out.append("DEVICE_CLASS \"").append(kDeviceClass).append("\"\n");
    out.append("COLOR_REP \"").append(kColourRepresentation).append("\"\n\n");
}

void DataFormat(std::string& out) {
    out.append("NUMBER_OF_FIELDS ").append(std::to_string(kFieldCount)).append("\nBEGIN_DATA_FORMAT\n");
    for (size_t f = 0; f < kFieldCount; ++f) out.append(kFields[f]).append(f + 1 < kFieldCount ? " " : "\n");
    out.append("END_DATA_FORMAT\n\n");
}

// A sample name with blanks in it would split the line.
std::string SampleId(const engine::TargetPatches& patches, size_t i) {
    std::string name = i < patches.references.names.size() ? patches.references.names[i] : std::string{};
    for (char& c : name)
        if (c == ' ' || c == '\t') c = '_';
    return name.empty() ? std::to_string(i + 1) : name;
}

void Line(std::string& out, const engine::TargetPatches& patches, size_t i) {
    const engine::WindowSpread& spread = patches.spread[i];
    const PatchReference& reference = patches.references.records[i];
    out += SampleId(patches, i);
    auto number = [&out](double value) { out.append(" ").append(base::Fixed(value, kMeasurementDecimals)); };
    for (double mean : spread.mean) number(mean * kDeviceScale);
    for (double deviation : spread.deviation) number(deviation * kDeviceScale);
    // The reference values were read as floats: written as they were read.
    for (double value : {reference.X, reference.Y, reference.Z, reference.L, reference.a, reference.b})
        out.append(" ").append(base::ShortestFloat(static_cast<float>(value)));
    out += "\n";
}

}  // namespace

std::string MeasurementFileText(const engine::TargetPatches& patches, const MeasurementSource& source) {
    std::string out;
    Header(out, source);
    DataFormat(out);
    const size_t count = std::min({static_cast<size_t>(patches.count), patches.spread.size(),
                                   patches.references.records.size()});
    out.append("NUMBER_OF_SETS ").append(std::to_string(count)).append("\nBEGIN_DATA\n");
    for (size_t i = 0; i < count; ++i) Line(out, patches, i);
    out.append("END_DATA\n");
    return out;
}

base::Status WriteMeasurementFile(const std::filesystem::path& path, const engine::TargetPatches& patches,
                                  const MeasurementSource& source) {
    return WriteTextFile(path, MeasurementFileText(patches, source));
}

}  // namespace tqx::report
