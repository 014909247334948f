/*
 * Works out the measurement and report files offered beside a profile, and gives a chosen path a
 * default extension when it has none.
 */
#include "workflow/result_exports.h"

namespace tqx::workflow {

ResultExports ExportsFor(const std::filesystem::path& profile, bool patchesRead, bool accuracyMeasured) {
    ResultExports exports;
    exports.measurementsOffered = patchesRead;
    exports.reportOffered = patchesRead && accuracyMeasured;
    std::filesystem::path base = profile;
    exports.measurementsFile = base.replace_extension(kMeasurementExtension);
    // replace_extension changes base in place, so this call swaps the measurement extension rather
    // than adding to it: "a.icm" gives "a" plus kReportExtension.
    exports.reportFile = base.replace_extension(kReportExtension);
    return exports;
}

std::filesystem::path WithExtension(const std::filesystem::path& chosen, const char* extension) {
    if (chosen.empty() || chosen.has_extension()) return chosen;
    std::filesystem::path named = chosen;
    return named.replace_extension(extension);
}

}  // namespace tqx::workflow
