// tqx-cli sample: the patches of a scanned target sampled as profile
// creation samples them, written with their reference values as a CGATS
// measurement file for other colour tools.
#include <cstdio>
#include <string>
#include <vector>

#include "cli_operator.h"
#include "cli_options.h"
#include "command.h"
#include "run_exports.h"
#include "scan_input.h"
#include "core/profiling_steps.h"
#include "engine/reference/reference_data.h"
#include "report/measurement_file.h"

namespace tqx::cli {
namespace {

// Declared ahead so that kSampleCommand can hold it as its handler.
int RunSample(const std::vector<std::string>& args);

const Command kSampleCommand{
    "sample", "write the sampled patches of a scanned target as a CGATS measurement file",
    "usage: tqx-cli sample --scan FILE --target REF.Q60 [--marks ULx,ULy,URx,URy,BRx,BRy]\n"
    "                      [--media reflective|film] [--present] [--out FILE.ti3]\n"
    "  --scan, --marks, --target  as for 'tqx-cli profile'\n"
    "  --media M   reflective or film; without it the reference file's IT8.7 part\n"
    "              says which (IT8.7/2 reflective, IT8.7/1 film)\n"
    "  --present   sample the present rendering (for the present profile)\n"
    "  --out FILE  the file to write (default: standard output)\n"
    "Every patch's device R, G, B on a 0-100 scale as the profile builder receives\n"
    "them, the standard deviation over its sampling window, and its reference XYZ\n"
    "and L*a*b*, in CGATS.17 (CTI3, DEVICE_CLASS \"INPUT\", COLOR_REP \"XYZ_RGB\").\n",
    RunSample};

// Placed after kSampleCommand, which is initialised first in this file.
const CommandRegistration kRegistration{kSampleCommand};

// The media the reference file is made for, when none was named; a file
// that suits neither fails as a reflective one.
base::Result<bool> FilmOf(const Options& options, const std::string& target) {
    // A named media is checked against the reference file, and that check's failure is returned as
    // it stands.
    if (auto media = options.Value("--media")) {
        const bool film = *media == "film";
        if (base::Status usable = engine::CheckTargetDataFile(target, film); !usable) return usable;
        return film;
    }
    // Film is tried first, so a file that passes both checks counts as film.
    if (engine::CheckTargetDataFile(target, true)) return true;
    if (base::Status usable = engine::CheckTargetDataFile(target, false); !usable) return usable;
    return false;
}

int RunSample(const std::vector<std::string>& args) {
    Options options;
    // The second list names the flags that take no value; on a parse failure the status the parser
    // chose is returned.
    if (!options.Parse(kSampleCommand, args, {"--scan", "--marks", "--target", "--media", "--out"}, {"--present"}))
        return options.usageStatus;
    for (const char* required : {"--scan", "--target"})
        if (!options.Has(required)) return UsageError(kSampleCommand, std::string("missing ") + required);
    if (!options.Positionals().empty()) return UsageError(kSampleCommand, "unexpected " + options.Positionals()[0]);
    // The default only lets the check pass. FilmOf still sees no --media and takes the media from
    // the reference file.
    const std::string media = options.ValueOr("--media", "reflective");
    if (media != "reflective" && media != "film") return UsageError(kSampleCommand, "unknown media " + media);
    std::vector<int> marks;
    // Without --marks the list stays empty, and MarksFor then proposes marks from the scan.
    if (options.Has("--marks") && !ParseIntegerList(options.ValueOr("--marks", ""), 6, marks))
        return UsageError(kSampleCommand, "--marks needs six integers");
    const std::string target = options.ValueOr("--target", "");
    const std::string scan = options.ValueOr("--scan", "");

    CliOperator op;
    // Shown whether it holds a value or a failure.
    const base::Result<bool> film = FilmOf(options, target);
    op.Show(film);
    if (!film) return kExitFailure;
    // The scan file is read for the media just decided.
    base::Result<engine::TargetImage> read = core::ScanFileStep{scan, *film}.Run(op);
    op.Show(read);
    if (!read) return kExitFailure;
    engine::TargetImage image = std::move(read).Value();
    // Without --out, standard output carries the measurement file, so the found-marks line goes to
    // standard error and the file on standard output is not interleaved with it.
    const base::Result<engine::RegistrationMarks> placed =
        MarksFor(marks, target, image, options.Has("--out") ? stdout : stderr);
    op.Show(placed);
    if (!placed) return kExitFailure;
    image.marks = *placed;
    // --present samples the present rendering; the sampling plane is the default.
    const engine::SamplePlane plane =
        options.Has("--present") ? engine::SamplePlane::Present : engine::SamplePlane::Sampling;
    report::ReportFacts facts;
    facts.film = *film;
    facts.scan = scan;
    facts.targetFile = target;
    facts.date = report::IsoDate(engine::LocalToday());
    // The report path is left empty, so only the measurement file is written.
    if (auto out = options.Value("--out"))
        return WriteExports({*out, {}}, image, plane, facts, op) ? kExitOk : kExitFailure;
    // Same reading as WriteExports does, but the CGATS text goes to standard output.
    const base::Result<report::RunRecord> run = report::ReadRun(image, plane, facts);
    op.Show(run);
    if (!run) return kExitFailure;
    const std::string text = report::MeasurementFileText(run->patches, {facts.scan, facts.targetFile, facts.date});
    std::fwrite(text.data(), 1, text.size(), stdout);
    return kExitOk;
}

}  // namespace
}  // namespace tqx::cli
