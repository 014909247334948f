// The quality report of a profile: one self-contained HTML page (no file or
// address outside it, pictures as inline SVG) that says what was profiled
// and how closely the profile reproduces the target's own patches.
#pragma once

#include <filesystem>
#include <string>

#include "accuracy/target_accuracy.h"
#include "base/result.h"
#include "engine/sampling/target_patches.h"

namespace tqx::report {

struct ReportFacts {
    std::string scanner;  // as the program names it; empty when not known
    bool film = false;
    std::string date;     // "2024-03-09"
    std::filesystem::path profile, scan, targetFile;
};

// The page for patches as ReadTargetPatches read them and the accuracy
// measured on them; the profile's tone curves are read from facts.profile.
std::string QualityReportPage(const ReportFacts& facts, const engine::TargetPatches& patches,
                              const accuracy::TargetAccuracy& accuracy);

// Writes the page through a temporary file beside path; a failure gives the
// system's reason.
base::Status WriteQualityReport(const std::filesystem::path& path, const ReportFacts& facts,
                                const engine::TargetPatches& patches, const accuracy::TargetAccuracy& accuracy);

}  // namespace tqx::report
