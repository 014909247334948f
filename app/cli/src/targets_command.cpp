// tqx-cli targets: the Type menu as the main window would show it, with the
// catalogue of installed reference files behind it.
#include <cstdio>
#include <string>
#include <vector>

#include "cli_options.h"
#include "cli_start.h"
#include "command.h"
#include "engine/creation/scanner_identity.h"
#include "core/type_menu.h"

namespace tqx::cli {
namespace {

// Declared ahead so that kTargets can hold it as its handler.
int RunTargets(const std::vector<std::string>& args);

const Command kTargets{
    "targets", "show the Type menu: the installed targets of a scanner and media",
    "usage: tqx-cli targets [--media reflective|film] [--model CODE]\n"
    "  Starts as the program does, fills the Model and Media menus and builds the\n"
    "  catalogue of the reference files in the program's Q60/ (and, installed, in\n"
    "  the user's ~/.local/share/tqx/Q60/), then prints the Type menu: each entry's\n"
    "  number (for 'tqx-cli profile --type N'), its command\n"
    "  id and its text, '*' at the checked entry, '----' for separators; then the\n"
    "  reference file of the checked entry and whether it is a Kodak target.\n"
    "  --media M     the media to show (default: the saved one)\n"
    "  --model CODE  the scanner of that hexadecimal model code (default: the saved one)\n",
    RunTargets};

// Follows kTargets, which is initialised first in this file.
const CommandRegistration kRegistration{kTargets};

// Reads the code as hexadecimal, so "12a" and "0x12A" are both accepted; empty text or a non-hex
// character gives false. The first model entry with that code is chosen unless it is already
// checked, and the outcome of choosing is only shown. False means only that no entry has the code.
bool ChooseModel(core::Session& session, const std::string& code, base::Operator& op) {
    char* end = nullptr;
    const unsigned long wanted = std::strtoul(code.c_str(), &end, 16);
    if (code.empty() || *end != '\0') return false;
    for (const core::ModelEntry& entry : session.Choices().Models()) {
        if (entry.modelCode != wanted) continue;
        if (entry.command != session.Choices().Models()[size_t(session.Choices().CheckedModel())].command)
            op.Show(session.ChooseModel(entry.command));
        return true;
    }
    return false;
}

// Separators print as "----". The select-target-file item prints without a number. Other items
// print their number relative to kTypeCommandBase, for example base+3 as 3, then the command id
// and the text.
void PrintMenu(const core::Session& session) {
    const core::TypeMenu& menu = session.Types();
    std::printf("Type menu of %s, %s:\n", session.Choices().ModelCaption().c_str(),
                session.Choices().MediaCaption().c_str());
    const int checked = menu.CheckedCommand();
    bool checkShown = false;
    for (const core::TypeMenuItem& item : menu.Items()) {
        if (item.separator) {
            std::printf("      ----\n");
            continue;
        }
        // A menu checks the first item of a command.
        const bool mark = item.command == checked && !checkShown;
        // Once one item is marked, later items of the same command are not.
        checkShown = checkShown || mark;
        if (item.command == core::kSelectTargetFileCommand)
            std::printf("%c     %5d  %s\n", mark ? '*' : ' ', item.command, item.text.c_str());
        else
            std::printf("%c %3d %5d  %s\n", mark ? '*' : ' ', item.command - core::kTypeCommandBase, item.command,
                        item.text.c_str());
    }
    // The reference file of the checked entry, or "(none)" when the path is empty.
    const std::filesystem::path reference = menu.ReferencePath();
    std::printf("reference file: %s\n", reference.empty() ? "(none)" : reference.c_str());
    std::printf("Kodak target: %s\n", menu.KodakTarget() ? "yes" : "no");
}

int RunTargets(const std::vector<std::string>& args) {
    Options options;
    if (!options.Parse(kTargets, args, {"--media", "--model"})) return options.usageStatus;
    if (!options.Positionals().empty()) return UsageError(kTargets, "unexpected argument");
    // Empty means the saved media is left as it is.
    const std::string media = options.ValueOr("--media", "");
    if (!media.empty() && media != "reflective" && media != "film")
        return UsageError(kTargets, "--media must be reflective or film");

    CliStart start;
    if (!start.Start(true)) return kExitFailure;
    core::Session& session = start.GetSession();
    // The model is chosen before the media, so the media check below asks the scanner that is now
    // chosen.
    if (auto model = options.Value("--model"); model && !ChooseModel(session, *model, start.Op())) {
        std::fprintf(stderr, "tqx-cli: no attached scanner has model code %s\n", model->c_str());
        return kExitFailure;
    }
    if (!media.empty() && !session.SelectMedia(media == "film")) {
        std::fprintf(stderr, "tqx-cli: the scanner offers no %s scanning\n", media.c_str());
        return kExitFailure;
    }
    PrintMenu(session);
    return kExitOk;
}

}  // namespace
}  // namespace tqx::cli
