// tqx-cli profile: the profiling chain of the desktop program on a scan file.
// It starts as the program does, the scan becomes the image planes exactly as
// a scan from the scanner does, and creation runs the same steps as
// "Create Profile...", with the command line in place of the save dialog.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli_options.h"
#include "cli_start.h"
#include "command.h"
#include "run_exports.h"
#include "scan_input.h"
#include "base/string_table.h"
#include "core/type_menu.h"
#include "engine/creation/profile_name.h"

namespace tqx::cli {
namespace {

namespace fs = std::filesystem;

// Declared ahead because kProfileCommand below refers to it before its definition.
int RunProfile(const std::vector<std::string>& args);

const Command kProfileCommand{
    "profile", "create the main and the present profile from a scanned target",
    "usage: tqx-cli profile --scan FILE [--marks ULx,ULy,URx,URy,BRx,BRy] (--target REF.Q60 | --type N)\n"
    "                       --media reflective|film --out PATH.icm [--model CODE[:VARIANT]]\n"
    "                       [--description TEXT] [--dct-dir DIR] [--overwrite] [--no-colord]\n"
    "                       [--measurements FILE.ti3] [--report FILE.html]\n"
    "  --scan FILE         the scanned target: TIFF or PNG, 8 or 16 bits per sample; a scan\n"
    "                      taller than wide is turned to landscape first, as the scanner's is\n"
    "  --marks LIST        upper-left, upper-right and bottom-right registration marks, in\n"
    "                      pixels of the landscape scan (origin top left, y downwards);\n"
    "                      without it they are found in the scan and printed\n"
    "  --target FILE       the target's IT8.7 reference data file, checked as the program's\n"
    "                      \"Select Target Data File...\" checks it\n"
    "  --type N            the entry N of the Type menu instead (see 'tqx-cli targets')\n"
    "  --media M           reflective or film\n"
    "  --model CODE[:VAR]  the scanner's model code and variant, hexadecimal (e.g. 4B17:0003);\n"
    "                      the variant counts only for the newer driver generation. Without\n"
    "                      it the scanner that start-up selects is the one profiled, or,\n"
    "                      when none is found, the generic scanner (0060:0000)\n"
    "  --out PATH          the profile to write; the extension becomes .icm and the present\n"
    "                      profile is written beside it; a bare file name is placed in the\n"
    "                      colour directory ($TQX_COLOR_DIR, else $XDG_DATA_HOME/icc)\n"
    "  --description TEXT  the profile's description (default: the file name)\n"
    "  --dct-dir DIR       the driver edition folder whose DCT/ receives the tone and colour\n"
    "                      files (default: that of the selected scanner's edition)\n"
    "  --overwrite         replace existing profiles without asking\n"
    "  --measurements FILE the sampled patches with their references as CGATS (see 'sample')\n"
    "  --report FILE       the profile's quality report: one HTML page\n"
    "  --no-colord         leave colord alone: without it the main profile becomes the default\n"
    "                      profile of the scanner's device in colord (a warning, not a failure,\n"
    "                      when colord is absent from the system bus or refuses)\n"
    "The registry is $TQX_REGISTRY, else registry.ini beside the program or in its parent;\n"
    "the calibration date goes into TQX.ini. Exit status 0 when both profiles were written,\n"
    "1 for a reported failure, 2 for bad usage.\n",
    RunProfile};

// Constructed during static initialisation, which adds this command to the list that main searches
// by name.
const CommandRegistration kRegistration{kProfileCommand};

std::optional<unsigned> ParseHex16(const std::string& text) {
    // An optional 0x or 0X prefix is dropped before the digits are checked.
    std::string digits = text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0 ? text.substr(2) : text;
    // Rejects an empty digit string, such as "0x" or the part after a trailing colon, and more
    // than four digits. The value therefore stays within 0xFFFF and fits the uint16_t fields.
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    for (char c : digits)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    return static_cast<unsigned>(std::strtoul(digits.c_str(), nullptr, 16));
}

bool ParseModel(const std::string& text, engine::ScannerIdentity& scanner) {
    size_t colon = text.find(':');
    auto code = ParseHex16(text.substr(0, colon));
    // Without a colon the variant is 0 and the whole text is the code. For example, "4B17:0003"
    // gives code 0x4B17 and variant 3, "4B17" gives variant 0, and "4B17:" fails on its empty
    // variant.
    auto variant = colon == std::string::npos ? std::optional<unsigned>(0) : ParseHex16(text.substr(colon + 1));
    if (!code || !variant) return false;
    scanner.modelCode = static_cast<uint16_t>(*code);
    scanner.modelVariant = static_cast<uint16_t>(*variant);
    return true;
}

// The save dialog's rule for the typed name: cut at the last "." and end in ".icm".
std::string ProfileFileName(const fs::path& out) {
    // Only the file name counts, so dots in folder names are ignored.
    std::string name = out.filename().string();
    size_t dot = name.rfind('.');
    // For example, "scanner.v2.icc" becomes "scanner.v2.icm" and "scanner" becomes "scanner.icm".
    // A name that is only a dot and an extension, such as ".icc", becomes ".icm".
    if (dot != std::string::npos) name.resize(dot);
    return name + ".icm";
}

// The parsed command line. ParseRequest fills it and RunProfile's steps read it. type stays -1
// when --target is used, and scanner is set only by --model.
struct ProfileRequest {
    fs::path scan, target, out, dctDir;
    int type = -1;
    std::vector<int> marks;
    bool film = false;
    bool overwrite = false;
    bool colord = true;
    std::optional<engine::ScannerIdentity> scanner;
    std::string description;
    ExportFiles exports;
};

int ParseRequest(const std::vector<std::string>& args, ProfileRequest& request) {
    Options options;
    if (!options.Parse(kProfileCommand, args,
                       {"--scan", "--marks", "--target", "--type", "--media", "--model", "--out", "--description",
                        "--dct-dir", "--measurements", "--report"},
                       {"--overwrite", "--no-colord"}))
        return options.usageStatus;
    // Has also covers valued options, so each of these must appear with a value. The first one
    // missing is the one reported.
    for (const char* required : {"--scan", "--media", "--out"})
        if (!options.Has(required)) return UsageError(kProfileCommand, std::string("missing ") + required);
    // Both calls return the same value exactly when both or neither are given, so this requires
    // exactly one of the two.
    if (options.Has("--target") == options.Has("--type"))
        return UsageError(kProfileCommand, "give either --target or --type");
    if (!options.Positionals().empty()) return UsageError(kProfileCommand, "unexpected " + options.Positionals()[0]);
    // The dereference relies on --media having passed the required check above.
    std::string media = *options.Value("--media");
    if (media != "reflective" && media != "film") return UsageError(kProfileCommand, "unknown media " + media);
    if (options.Has("--marks") && !ParseIntegerList(*options.Value("--marks"), 6, request.marks))
        return UsageError(kProfileCommand, "--marks needs six integers");
    if (auto model = options.Value("--model")) {
        engine::ScannerIdentity identity;
        if (!ParseModel(*model, identity))
            return UsageError(kProfileCommand, "--model needs a hexadecimal CODE[:VARIANT] of at most 4 digits each");
        request.scanner = identity;
    }
    if (auto type = options.Value("--type")) {
        std::vector<int> index;
        // --type must be a single integer in [0, kMaxTypeEntries). A count of 1 rejects "3,4" and
        // "3,", and the bounds reject "-1".
        if (!ParseIntegerList(*type, 1, index) || index[0] < 0 || index[0] >= core::kMaxTypeEntries)
            return UsageError(kProfileCommand, "--type needs the number of a Type menu entry");
        request.type = index[0];
    }
    request.film = media == "film";
    request.scan = *options.Value("--scan");
    request.target = options.ValueOr("--target", "");
    request.out = options.ValueOr("--out", "");
    // The name is checked on the --out text as given, before any colour directory is put in front
    // of it.
    if (base::Status named = engine::CheckProfileName(request.out.string(), false); !named)
        return UsageError(kProfileCommand, named.Failure().Text());
    request.dctDir = options.ValueOr("--dct-dir", "");
    request.overwrite = options.Has("--overwrite");
    request.exports = {options.ValueOr("--measurements", ""), options.ValueOr("--report", "")};
    request.colord = !options.Has("--no-colord");
    // The default description is the stem of the .icm name: --out /tmp/flatbed.tif gives
    // "flatbed". An explicit empty --description is refused below.
    request.description = options.ValueOr("--description", fs::path(ProfileFileName(request.out)).stem().string());
    if (request.description.empty()) return UsageError(kProfileCommand, "the description must not be empty");
    return kExitOk;
}

// The target reference file: a Type menu entry, or a file checked as a custom
// one is.
bool ChooseTarget(const ProfileRequest& request, core::Session& session, base::Operator& op) {
    // type is negative exactly when --target was given, because ParseRequest requires one of the
    // two and accepts only indexes from 0.
    if (request.type < 0) {
        const base::Status chosen = session.ChooseCustomTarget(request.target);
        op.Show(chosen);
        return chosen.Ok();
    }
    // Type menu entries are addressed as command ids offset from kTypeCommandBase, so entry N is
    // kTypeCommandBase + N. A false return is reported with the entry's number.
    if (session.ChooseType(core::kTypeCommandBase + request.type)) return true;
    std::fprintf(stderr, "tqx-cli: the Type menu has no entry %d (see 'tqx-cli targets')\n", request.type);
    return false;
}

// Both files of the pair are checked before anything is read: an existing
// profile is replaced only when asked to.
bool MayWrite(const engine::SaveProfileAnswer& answer, const fs::path& present, bool overwrite, base::Operator& op) {
    // Both the main profile and the present one are checked. With --overwrite nothing is asked;
    // otherwise a No for either file stops the run. An error from exists, collected in ec, counts
    // as the file being absent.
    for (const fs::path& file : {answer.Path(), present}) {
        std::error_code ec;
        if (fs::exists(file, ec) && !overwrite && !op.AskYesNo(base::msg::kFileExistsOverwrite, file.string()))
            return false;
    }
    return true;
}

void PrintResult(const engine::CreatedProfiles& result, const core::Session& session) {
    std::printf("%s%s%s%s%s\n", base::StringOrEmpty(base::text::kResultProfile), result.profile.filename().c_str(),
                base::StringOrEmpty(base::text::kResultIn), result.profile.parent_path().c_str(),
                base::StringOrEmpty(result.isNew ? base::text::kResultCreated : base::text::kResultUpdated));
    std::printf("%s\n%s\n", result.profile.c_str(), result.presentProfile.c_str());
    // Only calibration files the session reports as non-empty paths are printed.
    for (const fs::path& file : {session.ToneFile(), session.ColourFile()})
        if (!file.empty()) std::printf("calibration file: %s\n", file.c_str());
}

// What the report says of the run: the scanner as the Model menu names it,
// with the identity the profile carries.
report::ReportFacts Facts(const ProfileRequest& request, const engine::CreatedProfiles& created,
                          const core::Session& session) {
    report::ReportFacts facts;
    // With --model only the identity text is used. Otherwise the Model menu's caption leads, as
    // "caption (identity)", and an empty caption falls back to the identity alone.
    const std::string caption = request.scanner ? std::string() : session.Choices().ModelCaption();
    facts.scanner = caption.empty() ? session.Identity().Text() : caption + " (" + session.Identity().Text() + ")";
    facts.film = request.film;
    facts.date = report::IsoDate(engine::LocalToday());
    facts.profile = created.profile;
    facts.scan = request.scan;
    facts.targetFile = session.TargetFile();
    return facts;
}

// The scan, its marks and the creation, through the session's steps as the
// desktop program runs them; false when one failed (it has been shown).
// colord's warning is among the creation's notices.
bool Profile(const ProfileRequest& request, const engine::SaveProfileAnswer& answer, core::Session& session,
             base::Operator& op) {
    // The steps run in a fixed order, each building on the session state the last one left. The
    // scan is taken before marks are placed on session.Image(), the marks are set before
    // PrepareCreation, and TakeCreation records the result that LastResult later reads. Show is
    // given every result, successful or not.
    base::Result<engine::TargetImage> scan = session.OpenScan(request.scan).Run(op);
    op.Show(scan);
    if (!scan) return false;
    session.TakeScan(std::move(scan).Value());
    // The marks are placed with the target file that ChooseTarget set in the session, so that step
    // must already have run.
    const base::Result<engine::RegistrationMarks> marks =
        MarksFor(request.marks, session.TargetFile(), session.Image());
    op.Show(marks);
    if (!marks) return false;
    session.SetMarks(*marks);
    const base::Result<engine::PreparedCreation> prepared = session.PrepareCreation();
    op.Show(prepared);
    if (!prepared) return false;
    const base::Result<engine::CreatedProfiles> created = session.CreationAnswered(*prepared, answer).Run(op);
    op.Show(created);
    if (!created) return false;
    session.TakeCreation(*created);
    return true;
}

int RunProfile(const std::vector<std::string>& args) {
    ProfileRequest request;
    if (int status = ParseRequest(args, request); status != kExitOk) return status;
    // request.overwrite becomes the operator's reply to Yes/No questions, so --overwrite answers
    // every such question with yes.
    CliStart start(request.overwrite);
    // Without a scanner found the profile is the generic scanner's, as the
    // desktop program makes it from a scan file.
    if (!start.Start(!request.scanner, core::Application::WithoutScanner::kGoOn)) return kExitFailure;
    core::Session& session = start.GetSession();
    session.ForceMedia(request.film);
    if (!ChooseTarget(request, session, start.Op())) return kExitFailure;
    if (request.scanner) {
        engine::ScannerIdentity identity = *request.scanner;
        // --model carries no driver generation. It is taken from the editions of the libraries
        // that Start bound above.
        identity.newDriverGeneration = start.App().Libraries().Editions().newDriverGeneration;
        session.SetIdentity(identity);
    }
    if (!request.dctDir.empty()) session.SetTonalFolder(request.dctDir);
    session.SetColordRegistration(request.colord);

    // A bare file name goes into the colour directory, as the save dialog's does.
    const fs::path& colour = start.App().Paths().colourDirectory;
    // For example, with colour directory D, --out scan.icc becomes D/scan.icc. --out ./scan.icc
    // has a parent path, so it stays relative to the working directory and is made absolute below.
    const fs::path out = request.out.has_parent_path() ? request.out : colour / request.out;
    std::error_code ec;
    // The colour directory is created only for bare names, with errors collected in ec rather than
    // thrown.
    if (!request.out.has_parent_path()) fs::create_directories(colour, ec);
    // The folder is made absolute, so Path() and the present profile beside it are absolute even
    // for a relative --out.
    engine::SaveProfileAnswer answer{true, fs::absolute(out).parent_path(), ProfileFileName(out), request.description,
                                     true};
    // isNew is decided before anything is written. An error from exists, collected in ec, makes
    // the profile count as new.
    answer.isNew = !fs::exists(answer.Path(), ec);
    // The present profile's name depends on the session's identity, so it is derived only after
    // SetIdentity above.
    const fs::path present = answer.folder / engine::PresentProfileName(session.Identity(), request.film);
    // This check runs before MayWrite, so a refused name stops the run before any overwrite
    // question is asked.
    if (base::Status apart = engine::CheckNotPresentProfile(answer.Path(), session.Identity(), request.film); !apart) {
        start.Op().Show(apart);
        return kExitFailure;
    }
    if (!MayWrite(answer, present, request.overwrite, start.Op())) return kExitFailure;

    // Nothing has been read or written before this point, apart from the colour directory created
    // above.
    if (!Profile(request, answer, session, start.Op())) return kExitFailure;
    // LastResult is what TakeCreation recorded at the end of Profile.
    PrintResult(session.LastResult(), session);
    // The exports come after both profiles are written. An export failure therefore gives status 1
    // even though the profiles exist.
    return WriteExports(request.exports, session.Image(), engine::SamplePlane::Sampling,
                        Facts(request, session.LastResult(), session), start.Op())
               ? kExitOk
               : kExitFailure;
}

}  // namespace
}  // namespace tqx::cli
