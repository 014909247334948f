#include "report/run_record.h"

#include <cstdio>

#include "base/string_table.h"
#include "report/measurement_file.h"

namespace tqx::report {
namespace {

int MessageOf(TargetPatchesStatus status) {
    switch (status) {
    case TargetPatchesStatus::Read: return 0;
    case TargetPatchesStatus::NoPatches: return msg::kNoPatchesInTarget;
    case TargetPatchesStatus::SamplingOutside: return msg::kSamplingOutside;
    case TargetPatchesStatus::ReferenceIncomplete: return msg::kReferenceNotReadInFull;
    case TargetPatchesStatus::TooFewPatches: return msg::kTooFewPatches;
    }
    return msg::kNoPatchesInTarget;
}

ExportResult Written(bool written, const std::string& error) {
    return written ? ExportResult{} : ExportResult{msg::kFileNotWritten, error};
}

}  // namespace

std::string IsoDate(const CalendarDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year % 10000, date.month % 100, date.day % 100);
    return text;
}

ExportResult ReadRun(const TargetImage& image, SamplePlane plane, const ReportFacts& facts, RunRecord& run) {
    run = RunRecord{};
    run.facts = facts;
    if (const int message = MessageOf(ReadTargetPatches(image, facts.targetFile.string(), plane, run.patches)))
        return {message, {}};
    run.measured = !facts.profile.empty() &&
                   MeasurePatchAccuracy(facts.profile, run.patches, facts.film, run.accuracy) ==
                       TargetAccuracyStatus::Measured;
    return {};
}

ExportResult ExportMeasurements(const RunRecord& run, const std::filesystem::path& file) {
    std::string error;
    const MeasurementSource source{run.facts.scan, run.facts.targetFile, run.facts.date};
    return Written(WriteMeasurementFile(file, run.patches, source, error), error);
}

ExportResult ExportReport(const RunRecord& run, const std::filesystem::path& file) {
    if (!run.measured) return {msg::kAccuracyNotMeasured, {}};
    std::string error;
    return Written(WriteQualityReport(file, run.facts, run.patches, run.accuracy, error), error);
}

}  // namespace tqx::report
