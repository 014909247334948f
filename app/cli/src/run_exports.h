// The files a command leaves beside its own result when asked: the sampled
// measurements (--measurements FILE.ti3) and the quality report (--report
// FILE.html), both from one reading of the scan's patches.
#pragma once

#include <filesystem>
#include <string>

#include "report/run_record.h"

namespace tqx::base {
class Operator;
}  // namespace tqx::base

namespace tqx::cli {

struct ExportFiles {
    std::filesystem::path measurements;  // empty: not asked for
    std::filesystem::path report;
    bool Any() const { return !measurements.empty() || !report.empty(); }
};

// Failures are shown through op; false when a file was asked for and not written.
bool WriteExports(const ExportFiles& files, const engine::TargetImage& image, engine::SamplePlane plane,
                  const report::ReportFacts& facts, base::Operator& op);

// Prints the path of a written file, as the commands print their results.
void PrintWritten(const std::filesystem::path& file);

}  // namespace tqx::cli
