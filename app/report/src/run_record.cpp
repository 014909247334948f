/*
 * Reads one run's patches and, when a profile is named, its accuracy. It exports the run as a
 * measurement file or an HTML report, rewrapping write failures. ExportReport needs a run whose
 * accuracy ReadRun measured.
 */
#include "report/run_record.h"

#include <cstdio>

#include "base/string_table.h"
#include "report/measurement_file.h"

namespace tqx::report {
namespace {

// A successful status passes through unchanged; a failure is rewrapped so its text appears inside
// kFileNotWritten.
base::Status Written(const base::Status& written) {
    if (written) return written;
    return base::Message(base::msg::kFileNotWritten, written.Failure().Text());
}

}  // namespace

std::string IsoDate(const engine::CalendarDate& date) {
    char text[16];
    // The modulo limits each field to its printed width, so the text fits the 16-byte buffer.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year % 10000, date.month % 100, date.day % 100);
    return text;
}

base::Result<RunRecord> ReadRun(const engine::TargetImage& image, engine::SamplePlane plane, const ReportFacts& facts) {
    base::Result<engine::TargetPatches> patches = engine::ReadTargetPatches(image, facts.targetFile.string(), plane);
    if (!patches) return patches.GetStatus();
    RunRecord run;
    run.facts = facts;
    run.patches = std::move(patches).Value();
    if (!facts.profile.empty()) {
        base::Result<accuracy::TargetAccuracy> measured =
            accuracy::MeasurePatchAccuracy(facts.profile, run.patches, facts.film);
        // A failed accuracy measurement does not fail the read: measured stays false, and only
        // ExportReport refuses the run.
        run.measured = measured.Ok();
        if (measured) run.accuracy = std::move(measured).Value();
    }
    return run;
}

base::Status ExportMeasurements(const RunRecord& run, const std::filesystem::path& file) {
    const MeasurementSource source{run.facts.scan, run.facts.targetFile, run.facts.date};
    return Written(WriteMeasurementFile(file, run.patches, source));
}

base::Status ExportReport(const RunRecord& run, const std::filesystem::path& file) {
    if (!run.measured) return base::Message(base::msg::kAccuracyNotMeasured);
    return Written(WriteQualityReport(file, run.facts, run.patches, run.accuracy));
}

}  // namespace tqx::report
