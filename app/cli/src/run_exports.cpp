/*
 * Writes the export files a command asked for from one reading of the run. ReadRun turns the
 * image, plane and facts into one record, and that record feeds both the measurement file and the
 * report. Each outcome is shown through the operator, and each written path is printed.
 */
#include "run_exports.h"

#include <cstdio>

#include "base/operator.h"

namespace tqx::cli {
void PrintWritten(const std::filesystem::path& file) { std::printf("written: %s\n", file.c_str()); }

bool WriteExports(const ExportFiles& files, const engine::TargetImage& image, engine::SamplePlane plane,
                  const report::ReportFacts& facts, base::Operator& op) {
    // Nothing asked for: success, without reading the patches.
    if (!files.Any()) return true;
    const base::Result<report::RunRecord> run = report::ReadRun(image, plane, facts);
    op.Show(run);
    if (!run) return false;
    bool ok = true;
    if (!files.measurements.empty()) {
        const base::Status written = report::ExportMeasurements(*run, files.measurements);
        op.Show(written);
        ok = written.Ok() && ok;
        if (ok) PrintWritten(files.measurements);
    }
    if (!files.report.empty()) {
        const base::Status written = report::ExportReport(*run, files.report);
        op.Show(written);
        if (written) PrintWritten(files.report);
        // A failed measurement file does not skip the report; the result is false if either
        // asked-for file failed.
        ok = written.Ok() && ok;
    }
    return ok;
}

}  // namespace tqx::cli
