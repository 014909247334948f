#include "run_exports.h"

#include <cstdio>

#include "base/operator.h"

namespace tqx::cli {
namespace {

bool Shown(const report::ExportResult& result, Operator& op) {
    if (result.Done()) return true;
    op.ShowMessage(result.messageId, result.argument);
    return false;
}

}  // namespace

void PrintWritten(const std::filesystem::path& file) { std::printf("written: %s\n", file.c_str()); }

bool WriteExports(const ExportFiles& files, const TargetImage& image, SamplePlane plane,
                  const report::ReportFacts& facts, Operator& op) {
    if (!files.Any()) return true;
    report::RunRecord run;
    if (!Shown(report::ReadRun(image, plane, facts, run), op)) return false;
    bool ok = true;
    if (!files.measurements.empty()) {
        ok = Shown(report::ExportMeasurements(run, files.measurements), op) && ok;
        if (ok) PrintWritten(files.measurements);
    }
    if (!files.report.empty()) {
        const bool written = Shown(report::ExportReport(run, files.report), op);
        if (written) PrintWritten(files.report);
        ok = written && ok;
    }
    return ok;
}

}  // namespace tqx::cli
