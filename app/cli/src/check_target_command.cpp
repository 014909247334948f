// tqx-cli check-target: the check a custom target data file gets when the
// operator picks it, the same one profile creation makes.
#include <cstdio>
#include <string>

#include "command.h"
#include "engine/reference/reference_data.h"
#include "base/string_table.h"

namespace tqx::cli {
namespace {

// Declared ahead because kCheckTarget names it before its definition.
int RunCheckTarget(const std::vector<std::string>& args);

const Command kCheckTarget{
    "check-target", "check a target data file for a media",
    "usage: tqx-cli check-target FILE --media reflective|film\n"
    "  Checks that FILE is an IT8.7 target data file for the media (IT8.7/2 for\n"
    "  reflective, IT8.7/1 for film) that can be profiled: its entries are the\n"
    "  patches of its target's layout in order, and their X, Y, Z and L*a*b*\n"
    "  agree. A refusal names the first entry at fault. Exit status 0 when the\n"
    "  file can be used, 1 when it is refused, 2 for bad usage.\n",
    RunCheckTarget};

// Prints the refusal on stderr and gives exit status 1.
int Refuse(const base::Message& why) {
    std::fprintf(stderr, "%s\n", why.Text().c_str());
    return kExitFailure;
}

int RunCheckTarget(const std::vector<std::string>& args) {
    std::string path;
    std::string media;
    // "a.it8 --media film" and "--media film a.it8" parse alike: --media takes the next word, any
    // other "--" word is unknown, the first plain word is FILE, and a second plain word is an
    // error.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--media") {
            // A trailing --media has no value to take.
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
    // FILE is checked first, then whether --media was given, then its value.
    if (path.empty()) return UsageError(kCheckTarget, "no FILE given");
    if (media.empty()) return UsageError(kCheckTarget, "--media reflective|film is required");
    if (media != "reflective" && media != "film") return UsageError(kCheckTarget, "--media must be reflective or film");

    const bool film = media == "film";
    // The result holds either a summary of the usable file or the reason it is refused.
    const base::Result<engine::TargetDataSummary> usable = engine::CheckCustomTargetFile(path, film);
    if (!usable) return Refuse(usable.Failure());
    std::printf("%s: %s target data, %d entries, %s maker\n", path.c_str(), film ? "IT8.7/1 film" : "IT8.7/2 reflective",
                usable->entries, usable->kodakTarget ? "Kodak" : "other");
    return kExitOk;
}

// Constructed at start-up with kCheckTarget; the object itself is not used further here.
const CommandRegistration kRegistration{kCheckTarget};

}  // namespace
}  // namespace tqx::cli
