// What a profiling run leaves for its exports: the target's patches as read
// from the scan, the profile's accuracy on them, and the facts a report
// names. The front ends read it once and write the measurement file and the
// report from it, each on the operator's request.
#pragma once

#include <filesystem>
#include <string>

#include "accuracy/target_accuracy.h"
#include "base/result.h"
#include "engine/creation/profile_creation.h"
#include "engine/sampling/target_patches.h"
#include "report/quality_report.h"

namespace tqx::report {

struct RunRecord {
    engine::TargetPatches patches;
    bool measured = false;  // accuracy holds the profile's differences
    accuracy::TargetAccuracy accuracy;
    ReportFacts facts;
};

// "2024-03-09".
std::string IsoDate(const engine::CalendarDate& date);

// Reads the patches of the image against facts.targetFile and, when
// facts.profile is named, measures the profile on them (a film profile as
// film profiles are scored). Fails only when the patches cannot be read, as
// ReadTargetPatches fails.
base::Result<RunRecord> ReadRun(const engine::TargetImage& image, engine::SamplePlane plane, const ReportFacts& facts);

// A file not written fails with 2130, its detail the system's reason.
base::Status ExportMeasurements(const RunRecord& run, const std::filesystem::path& file);

// Needs the accuracy (2138 without it); fails as ExportMeasurements does.
base::Status ExportReport(const RunRecord& run, const std::filesystem::path& file);

}  // namespace tqx::report
