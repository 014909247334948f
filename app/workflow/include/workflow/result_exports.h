// The result window's exports: "Save Measurements..." while the scan's
// patches could be read, "Save Report..." while the profile's accuracy could
// also be measured, each proposing a file named after the profile beside it.
#pragma once

#include <filesystem>

namespace tqx::workflow {

inline constexpr const char* kMeasurementExtension = ".ti3";
inline constexpr const char* kReportExtension = ".html";

struct ResultExports {
    bool measurementsOffered = false;
    bool reportOffered = false;
    std::filesystem::path measurementsFile;  // "<folder>/<profile's name>.ti3"
    std::filesystem::path reportFile;        // "<folder>/<profile's name>.html"
};

ResultExports ExportsFor(const std::filesystem::path& profile, bool patchesRead, bool accuracyMeasured);

// The name chosen in a save dialog with the export's extension added when
// it has none ("report" becomes "report.html"; "report.htm" stays).
std::filesystem::path WithExtension(const std::filesystem::path& chosen, const char* extension);

}  // namespace tqx::workflow
