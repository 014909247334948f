// tqx-cli check-target: the check a custom target data file gets when the
// operator picks it, plus the pre-parse that tells whether it can be profiled.
#include <cstdio>
#include <string>

#include "command.h"
#include "engine/reference/reference_data.h"
#include "base/string_table.h"

namespace tqx::cli {
namespace {

constexpr int kDeepestBits = 16;

int RunCheckTarget(const std::vector<std::string>& args);

const Command kCheckTarget{
    "check-target", "check a target data file for a media",
    "usage: tqx-cli check-target FILE --media reflective|film\n"
    "  Checks that FILE is an IT8.7 target data file for the media (IT8.7/2 for\n"
    "  reflective, IT8.7/1 for film) and counts its entries. Exit status 0 when\n"
    "  the file can be used, 1 when it is refused, 2 for bad usage.\n",
    RunCheckTarget};

int Refuse(const Message& why) {
    std::fprintf(stderr, "%s\n", why.Text().c_str());
    return kExitFailure;
}

int RunCheckTarget(const std::vector<std::string>& args) {
    std::string path;
    std::string media;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--media") {
            if (i + 1 == args.size()) return UsageError(kCheckTarget, "--media needs a value");
            media = args[++i];
        } else if (args[i].rfind("--", 0) == 0) {
            return UsageError(kCheckTarget, "unknown option '" + args[i] + "'");
        } else if (path.empty()) {
            path = args[i];
        } else {
            return UsageError(kCheckTarget, "more than one FILE given");
        }
    }
    if (path.empty()) return UsageError(kCheckTarget, "no FILE given");
    if (media.empty()) return UsageError(kCheckTarget, "--media reflective|film is required");
    if (media != "reflective" && media != "film") return UsageError(kCheckTarget, "--media must be reflective or film");

    const bool film = media == "film";
    if (const Status usable = CheckTargetDataFile(path, film); !usable) return Refuse(usable.Failure());
    NeutralTable neutrals{};
    MeasurementTable measurements{};
    const Result<int> entries = PreparseTargetData(path, kDeepestBits, neutrals, measurements);
    if (!entries) return Refuse(entries.Failure());
    const bool kodak = UpdateKodakFlag(path, true);
    std::printf("%s: %s target data, %d entries, %s maker\n", path.c_str(), film ? "IT8.7/1 film" : "IT8.7/2 reflective",
                *entries, kodak ? "Kodak" : "other");
    return kExitOk;
}

const CommandRegistration kRegistration{kCheckTarget};

}  // namespace
}  // namespace tqx::cli
