// tqx-cli evaluate: how well a written profile reproduces the target. The
// patches of the scan are sampled as for profile creation and sent through
// the profile's A2B0 table by LittleCMS; the result is compared with the
// reference L*a*b* of the data file by CIEDE2000.

#include <cstdio>
#include <string>
#include <vector>

#include "cli_operator.h"
#include "cli_options.h"
#include "command.h"
#include "run_exports.h"
#include "scan_input.h"
#include "accuracy/target_accuracy.h"
#include "core/profiling_steps.h"
#include "base/string_table.h"

namespace tqx::cli {
namespace {

// Declared ahead because kEvaluateCommand below refers to it before its definition.
int RunEvaluate(const std::vector<std::string>& args);

const Command kEvaluateCommand{
    "evaluate", "report the colour error of a profile on a scanned target",
    "usage: tqx-cli evaluate --profile P.icm --scan FILE [--marks ULx,ULy,URx,URy,BRx,BRy]\n"
    "                        --target REF.Q60 --media reflective|film [--present]\n"
    "                        [--report FILE.html] [--measurements FILE.ti3]\n"
    "  --profile FILE  the profile to evaluate\n"
    "  --scan, --marks, --target, --media  as for 'tqx-cli profile'\n"
    "  --present       sample the present rendering (for the present profile)\n"
    "  --report FILE   the profile's quality report: one HTML page\n"
    "  --measurements FILE  the sampled patches with their references as CGATS\n"
    "Prints the mean and the largest CIEDE2000 difference between the profile's\n"
    "A2B0 colours of the sampled patches and their reference L*a*b*. Film\n"
    "profiles stretch lightness so that the target's gray scale spans it; their\n"
    "references are stretched the same way before they are compared.\n",
    RunEvaluate};

// Constructed during static initialisation, which adds this command to the list that main searches
// by name.
const CommandRegistration kRegistration{kEvaluateCommand};

int RunEvaluate(const std::vector<std::string>& args) {
    Options options;
    if (!options.Parse(kEvaluateCommand, args, {"--profile", "--scan", "--marks", "--target", "--media", "--report", "--measurements"},
                       {"--present"}))
        return options.usageStatus;
    // Has also covers valued options, so each of these must appear with a value. The first one
    // missing is the one reported.
    for (const char* required : {"--profile", "--scan", "--target", "--media"})
        if (!options.Has(required)) return UsageError(kEvaluateCommand, std::string("missing ") + required);
    const std::string media = options.ValueOr("--media", "");
    std::vector<int> marks;
    if (media != "reflective" && media != "film") return UsageError(kEvaluateCommand, "unknown media " + media);
    // --marks is optional. When it is absent, marks stays empty and is passed on as an empty list.
    if (options.Has("--marks") && !ParseIntegerList(options.ValueOr("--marks", ""), 6, marks))
        return UsageError(kEvaluateCommand, "--marks needs six integers");
    const bool film = media == "film";
    const std::string target = options.ValueOr("--target", "");
    const std::string profile = options.ValueOr("--profile", "");

    // Only a CliOperator is built, not a CliStart, so no libraries or scanner are loaded. The scan
    // is read by the ScanFileStep directly, with the media deciding how it is read.
    CliOperator op;
    base::Result<engine::TargetImage> scan = core::ScanFileStep{options.ValueOr("--scan", ""), film}.Run(op);
    if (!scan) {
        op.Show(scan);
        return kExitFailure;
    }
    engine::TargetImage image = std::move(scan).Value();
    // The marks are placed from the given list and the target file before any sampling. The result
    // overwrites image.marks, so the accuracy and the exports below both use the placed marks.
    const base::Result<engine::RegistrationMarks> placed = MarksFor(marks, target, image);
    if (!placed) {
        op.Show(placed);
        return kExitFailure;
    }
    image.marks = *placed;
    // --present samples the present rendering's plane; otherwise the sampling plane is used. The
    // same plane is passed to the exports, so the measurements file matches what was evaluated.
    const engine::SamplePlane plane =
        options.Has("--present") ? engine::SamplePlane::Present : engine::SamplePlane::Sampling;
    const base::Result<accuracy::TargetAccuracy> measured =
        accuracy::MeasureTargetAccuracy(profile, image, target, film, plane);
    if (!measured) {
        op.Show(measured);
        return kExitFailure;
    }
    // Only the overall figures are printed here; the per-part figures of the measurement are not
    // used.
    const accuracy::ProfileAccuracy& accuracy = measured->overall;
    std::printf("%s: mean dE2000 %.2f, max %.2f over %d patches%s\n", profile.c_str(), accuracy.mean, accuracy.max,
                accuracy.patches, film ? " (lightness stretched to the gray scale)" : "");
    // Only the facts this command knows are filled in. Fields such as the scanner keep their
    // defaults.
    report::ReportFacts facts;
    facts.film = film;
    facts.date = report::IsoDate(engine::LocalToday());
    facts.profile = profile;
    facts.scan = options.ValueOr("--scan", "");
    facts.targetFile = target;
    // Absent --measurements or --report options become empty paths. The summary line has already
    // been printed, so an export failure still exits with status 1 after it.
    const ExportFiles exports{options.ValueOr("--measurements", ""), options.ValueOr("--report", "")};
    return WriteExports(exports, image, plane, facts, op) ? kExitOk : kExitFailure;
}

}  // namespace
}  // namespace tqx::cli
