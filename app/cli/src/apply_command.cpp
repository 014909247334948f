// tqx-cli apply: a scan through the scanner's profile into a known colour
// space, or the scan kept as it is with the profile embedded.
#include <cstdio>
#include <string>
#include <vector>

#include "cli_operator.h"
#include "cli_options.h"
#include "command.h"
#include "conversion/scan_conversion.h"

namespace tqx::cli {
namespace {

// Declared ahead because kApplyCommand names it before its definition.
int RunApply(const std::vector<std::string>& args);

const Command kApplyCommand{
    "apply", "convert a scan through its scanner's profile, or embed the profile",
    "usage: tqx-cli apply --profile P.icm [--to sRGB|AdobeRGB|ProPhoto|Lab|FILE.icc]\n"
    "                     [--intent perceptual|relative|absolute|saturation] [--bpc] IN OUT\n"
    "       tqx-cli apply --profile P.icm --embed-only IN OUT\n"
    "  --profile P   the scanner's RGB input profile, as 'tqx-cli profile' writes it\n"
    "  --to SPACE    the colour space of OUT (default sRGB): a built-in space or an\n"
    "                output profile; Lab and CMYK need a TIFF OUT\n"
    "  --intent I    the rendering intent (default perceptual)\n"
    "  --bpc         black point compensation\n"
    "  --embed-only  the pixels of IN unchanged, with P embedded\n"
    "IN and OUT are TIFF or PNG files (OUT's kind by its extension, else IN's);\n"
    "16-bit scans stay 16-bit. OUT carries its colour space's profile and is put in\n"
    "place only when complete. Exit status 0 when OUT was written, 1 for a reported\n"
    "failure, 2 for bad usage.\n",
    RunApply};

const CommandRegistration kRegistration{kApplyCommand};

bool ParseIntent(const std::string& name, conversion::Intent& intent) {
    // Maps the command-line names to intents; an unknown name leaves intent untouched and returns
    // false.
    const std::pair<const char*, conversion::Intent> intents[] = {
        {"perceptual", conversion::Intent::Perceptual},
        {"relative", conversion::Intent::RelativeColorimetric},
        {"absolute", conversion::Intent::AbsoluteColorimetric},
        {"saturation", conversion::Intent::Saturation}};
    for (const auto& [known, value] : intents)
        if (name == known) {
            intent = value;
            return true;
        }
    return false;
}

int ParseRequest(const std::vector<std::string>& args, conversion::ConversionRequest& request) {
    Options options;
    // The first list holds the options that take a value; the second holds the bare flags.
    if (!options.Parse(kApplyCommand, args, {"--profile", "--to", "--intent"}, {"--bpc", "--embed-only"}))
        return options.usageStatus;
    if (!options.Has("--profile")) return UsageError(kApplyCommand, "missing --profile");
    // Exactly two positionals, read as IN then OUT.
    if (options.Positionals().size() != 2) return UsageError(kApplyCommand, "give the input and the output file");
    request.embedOnly = options.Has("--embed-only");
    // Embedding converts nothing, so conversion options are rejected rather than ignored.
    if (request.embedOnly && (options.Has("--to") || options.Has("--intent") || options.Has("--bpc")))
        return UsageError(kApplyCommand, "--embed-only converts nothing: it takes no --to, --intent or --bpc");
    // Without --intent the default "perceptual" always parses, so this error arises only for a
    // given name.
    if (!ParseIntent(options.ValueOr("--intent", "perceptual"), request.intent))
        return UsageError(kApplyCommand, "unknown intent " + options.ValueOr("--intent", ""));
    const std::string to = options.ValueOr("--to", "sRGB");
    // A known built-in name sets space; anything else is taken as an output profile path, so "--to
    // sRGB" and "--to my.icc" take different routes.
    if (auto space = conversion::ParseBuiltInSpace(to))
        request.space = *space;
    else
        request.outputProfile = to;
    request.profile = options.ValueOr("--profile", "");
    request.blackPointCompensation = options.Has("--bpc");
    request.input = options.Positionals()[0];
    request.output = options.Positionals()[1];
    return kExitOk;
}

int RunApply(const std::vector<std::string>& args) {
    conversion::ConversionRequest request;
    if (int status = ParseRequest(args, request); status != kExitOk) return status;
    CliOperator op;
    const base::Status converted = conversion::ConvertScan(request, op);
    op.Show(converted);
    // Failure exits with 1; on success only OUT's path is printed.
    if (!converted) return kExitFailure;
    std::printf("%s\n", request.output.c_str());
    return kExitOk;
}

}  // namespace
}  // namespace tqx::cli
