// The sampled measurements of a target as a CGATS.17 file ("CTI3"), the form
// colour tools exchange: for each patch its sample name as the reference file
// gives it, the device R, G, B sampled from the scan on a 0-100 scale with
// the standard deviation over the sampling window, and its reference X, Y, Z
// and L*a*b*.
#pragma once

#include <filesystem>
#include <string>

#include "base/result.h"
#include "engine/sampling/target_patches.h"

namespace tqx::report {

struct MeasurementSource {
    std::filesystem::path scan;        // the scanned target
    std::filesystem::path targetFile;  // its reference data file
    std::string created;               // the date, "2024-03-09"
};

// Decimals of the sampled values: more than the sampling resolves (a
// hundredth of a level is 0.004 on the 0-100 scale). Reference values are
// written as the reference file gave them.
inline constexpr int kMeasurementDecimals = 6;

// The whole file as text; patches as ReadTargetPatches read them.
std::string MeasurementFileText(const engine::TargetPatches& patches, const MeasurementSource& source);

// Writes it through a temporary file beside path; a failure gives the
// system's reason.
base::Status WriteMeasurementFile(const std::filesystem::path& path, const engine::TargetPatches& patches,
                                  const MeasurementSource& source);

}  // namespace tqx::report
