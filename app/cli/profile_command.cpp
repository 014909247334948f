// tqx-cli profile: the profiling chain of the desktop program on a scan file.
// The scan is turned into the image planes exactly as a scan from the
// scanner is, and creation runs the same path as "Create Profile...".
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_operator.h"
#include "cli/cli_options.h"
#include "cli/command.h"
#include "cli/scan_input.h"
#include "engine/profgen_binding.h"
#include "engine/profile_creation.h"
#include "engine/present_render.h"
#include "engine/target_image.h"
#include "engine/tonal_files.h"
#include "shell/driver_editions.h"
#include "shell/edition_folders.h"
#include "shell/program_paths.h"
#include "shell/registry.h"
#include "shell/string_table.h"

namespace tqx::cli {
namespace {

// Declared ahead because kProfileCommand names it before its definition.
int RunProfile(const std::vector<std::string>& args);

const Command kProfileCommand{
    "profile", "create the main and the present profile from a scanned target",
    "usage: tqx-cli profile --scan FILE [--marks ULx,ULy,URx,URy,BRx,BRy] --target REF.Q60\n"
    "                       --media reflective|film --model CODE[:VARIANT] --out PATH.icm\n"
    "                       [--description TEXT] [--model-name TEXT] [--dct-dir DIR] [--overwrite]\n"
    "  --scan FILE         the scanned target: TIFF or PNG, 8 or 16 bits per sample; a scan\n"
    "                      taller than wide is turned to landscape first, as the scanner's is\n"
    "  --marks LIST        upper-left, upper-right and bottom-right registration marks, in\n"
    "                      pixels of the landscape scan (origin top left, y downwards);\n"
    "                      without it they are found in the scan and printed\n"
    "  --target FILE       the target's IT8.7 reference data file\n"
    "  --media M           reflective or film\n"
    "  --model CODE[:VAR]  the scanner's model code and variant, hexadecimal (e.g. 4B17:0003);\n"
    "                      the variant counts only for the newer driver generation\n"
    "  --out PATH          the profile to write; the extension becomes .icm and the present\n"
    "                      profile is written beside it; a bare file name is placed in the\n"
    "                      colour directory ($TQX_COLOR_DIR, else $XDG_DATA_HOME/icc)\n"
    "  --description TEXT  the profile's description (default: the file name)\n"
    "  --model-name TEXT   the scanner's name in the colour file (default: Scanner CODE)\n"
    "  --dct-dir DIR       the driver edition folder whose DCT/ receives the tone and colour\n"
    "                      files (default: that of edition Alpha in the registry)\n"
    "  --overwrite         replace an existing profile without asking\n"
    "The registry is $TQX_REGISTRY, else registry.ini beside the program; the calibration\n"
    "date goes into TQX.ini beside the program. Exit status 0 when both profiles were\n"
    "written, 1 for a reported failure, 2 for bad usage.\n",
    RunProfile};

// Constructed at start-up with kProfileCommand; the object itself is not used further here.
const CommandRegistration kRegistration{kProfileCommand};

std::optional<unsigned> ParseHex16(const std::string& text) {
    // An optional 0x or 0X prefix is dropped first.
    std::string digits = text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0 ? text.substr(2) : text;
    // One to four hex digits: "4B17" gives 0x4B17 = 19223, while "", "0x" and "12345" are refused.
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    char* end = nullptr;
    unsigned long value = std::strtoul(digits.c_str(), &end, 16);
    // Any character that strtoul did not consume refuses the text.
    if (*end != '\0') return std::nullopt;
    return static_cast<unsigned>(value);
}

bool ParseModel(const std::string& text, ScannerIdentity& scanner) {
    size_t colon = text.find(':');
    auto code = ParseHex16(text.substr(0, colon));
    // Without a colon the variant is 0, and substr(0, npos) takes the whole text as the code;
    // "4B17:0003" gives code 0x4B17 and variant 3.
    auto variant = colon == std::string::npos ? std::optional<unsigned>(0) : ParseHex16(text.substr(colon + 1));
    // scanner is changed only when both parts parse.
    if (!code || !variant) return false;
    scanner.modelCode = static_cast<uint16_t>(*code);
    scanner.modelVariant = static_cast<uint16_t>(*variant);
    return true;
}

// The save dialog's rule for the typed name: cut at the last "." and end in ".icm".
std::string ProfileFileName(const std::filesystem::path& out) {
    std::string name = out.filename().string();
    // Only the last dot counts: "My.Scan.icc" becomes "My.Scan.icm", and "name" becomes
    // "name.icm".
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    return name + ".icm";
}

// The command line completed with its defaults; marks stays empty unless --marks gave six
// integers, and dctDir stays empty unless --dct-dir was given.
struct ProfileRequest {
    std::filesystem::path scan, target, out, dctDir;
    std::vector<int> marks;
    bool film = false;
    bool overwrite = false;
    ScannerIdentity scanner;
    std::string description;
    std::string modelName;
};

int ParseRequest(const std::vector<std::string>& args, ProfileRequest& request) {
    Options options;
    if (!options.Parse(kProfileCommand, args,
                       {"--scan", "--marks", "--target", "--media", "--model", "--out", "--description", "--model-name",
                        "--dct-dir"},
                       {"--overwrite"}))
        return options.usageStatus;
    // Required options are checked before any value, so a missing one is reported first.
    for (const char* required : {"--scan", "--target", "--media", "--model", "--out"})
        if (!options.Has(required)) return UsageError(kProfileCommand, std::string("missing ") + required);
    if (!options.Positionals().empty()) return UsageError(kProfileCommand, "unexpected " + options.Positionals()[0]);
    // --media was found present just above, so the optional holds a value.
    std::string media = *options.Value("--media");
    if (media != "reflective" && media != "film") return UsageError(kProfileCommand, "unknown media " + media);
    if (options.Has("--marks") && !ParseIntegerList(*options.Value("--marks"), 6, request.marks))
        return UsageError(kProfileCommand, "--marks needs six integers");
    if (!ParseModel(*options.Value("--model"), request.scanner))
        return UsageError(kProfileCommand, "--model needs a hexadecimal CODE[:VARIANT]");
    request.film = media == "film";
    request.scan = *options.Value("--scan");
    request.target = *options.Value("--target");
    // A bare file name goes into the colour directory, as the save dialog's does.
    std::filesystem::path out = options.ValueOr("--out", "");
    // absolute() resolves against the current directory: "--out p.icm" becomes
    // ColourDirectory()/p.icm, but "--out ./p.icm" has the parent "." and stays in the current
    // directory.
    request.out = std::filesystem::absolute(out.has_parent_path() ? out : ColourDirectory() / out);
    request.dctDir = options.ValueOr("--dct-dir", "");
    request.overwrite = options.Has("--overwrite");
    char defaultName[32];
    // "%04X" of 0x4B17 gives "Scanner 4B17".
    std::snprintf(defaultName, sizeof defaultName, "Scanner %04X", request.scanner.modelCode);
    request.modelName = options.ValueOr("--model-name", defaultName);
    // The default is out's stem, so "/c/My.icc" gives "My"; an explicit --description "" is
    // refused below.
    request.description = options.ValueOr("--description", request.out.stem().string());
    if (request.description.empty()) return UsageError(kProfileCommand, "the description must not be empty");
    return kExitOk;
}

// The tone and colour files go below the selected edition (Alpha's unless
// --dct-dir names another) and are copied into every known edition.
void WriteCalibrationFiles(const ProfileRequest& request, const TargetImage& image, int entryCount,
                           const std::filesystem::path& editionFolder) {
    TonalFilesJob tonal;
    tonal.image = &image;
    tonal.scanner = request.scanner;
    tonal.film = request.film;
    tonal.entryCount = entryCount;
    tonal.modelName = request.modelName;
    tonal.date = LocalToday();
    // --dct-dir takes precedence over the registry's Alpha folder.
    tonal.editionFolder = request.dctDir.empty() ? editionFolder : request.dctDir;
    tonal.editionFolders = InstalledEditionFolders().Known();
    // With neither folder, no calibration file is written and nothing is printed.
    if (tonal.editionFolder.empty()) return;
    TonalFilesResult written = WriteTonalFiles(tonal, NeutralPatches(), PatchMeasurements());
    // Only the files actually written, shown by non-empty paths, are printed.
    for (const auto& file : {written.toneFile, written.colourFile})
        if (!file.empty()) std::printf("calibration file: %s\n", file.c_str());
}

// Answers profile creation's dialogs from the request instead of asking anyone.
class CliFrontEnd : public ProfileCreationFrontEnd {
public:
    CliFrontEnd(const ProfileRequest& request, Operator& op) : request_(request), op_(op) {}

    SaveProfileAnswer AskSaveProfile() override {
        SaveProfileAnswer answer;
        answer.folder = request_.out.parent_path();
        answer.fileName = ProfileFileName(request_.out);
        answer.description = request_.description;
        std::error_code ec;
        // With an error code, a path that cannot be checked counts as new.
        answer.isNew = !std::filesystem::exists(answer.Path(), ec);
        // op was built with answerYes equal to --overwrite, so the question is reached only
        // without that flag; it is then printed and answered no.
        answer.accepted = answer.isNew || request_.overwrite ||
                          op_.AskYesNo(msg::kFileExistsOverwrite, answer.Path().string());
        return answer;
    }

    void ShowResult(const std::filesystem::path& profile, bool isNew) override {
        std::printf("%s%s%s%s%s\n", StringOrEmpty(text::kResultProfile), profile.filename().c_str(),
                    StringOrEmpty(text::kResultIn), profile.parent_path().c_str(),
                    StringOrEmpty(isNew ? text::kResultCreated : text::kResultUpdated));
    }

    // The console has no profiling view to close.
    void EndProfiling() override {}

private:
    const ProfileRequest& request_;
    Operator& op_;
};

int RunProfile(const std::vector<std::string>& args) {
    ProfileRequest request;
    if (int status = ParseRequest(args, request); status != kExitOk) return status;
    // Its fixed answer equals --overwrite; see AskSaveProfile.
    CliOperator op(request.overwrite);

    DriverEditions editions = ReadDriverEditions(Registry::Load(Registry::Locate(ProgramDirectory())));
    // Every edition's install path is recorded before the calibration step reads
    // InstalledEditionFolders().Known().
    for (int e = 0; e < kEditionCount; ++e) InstalledEditionFolders().Set(e, editions.installPath[e]);
    request.scanner.newDriverGeneration = editions.newDriverGeneration;
    // Only the newer driver generation uses the variant, so the older one gets 0.
    if (!editions.newDriverGeneration) request.scanner.modelVariant = 0;

    ProfgenBinding profgen;
    // Profile building depends on this library, so it is loaded before the scan is read; a failure
    // prints the message, then the library's error text.
    if (!profgen.Load(ProgramDirectory())) {
        op.ShowMessage(msg::kNoColorMatching);
        op.ShowText(profgen.Error());
        return kExitFailure;
    }
    TargetImage image;
    // Marks from --marks are set on the image right after loading; only when they are absent does
    // the next step search the scan for them.
    if (!LoadScanFile(request.scan, request.film, request.marks, RenderPresent, image, op)) return kExitFailure;
    if (!FindMarksUnlessGiven(request.marks, request.target, image, op)) return kExitFailure;
    // The profile records the bit depth of the scan as loaded, 8 or 16.
    request.scanner.bitsPerChannel = image.bitsPerChannel;

    // The job holds only its address, so the local must, and does, outlive CreateProfile.
    bool kodakTarget = true;
    ProfileCreationJob job;
    job.targetDataFile = request.target.string();
    job.scanner = request.scanner;
    job.film = request.film;
    job.image = &image;
    job.kodakTarget = &kodakTarget;
    job.builder = profgen.Builder();
    job.settingsFile = SettingsFilePath();
    const std::filesystem::path editionFolder = editions.TonalFolderFor(kEditionAlpha);
    // The callback captures request, image and editionFolder by reference; all of them live until
    // RunProfile returns, after CreateProfile calls it.
    job.writeTonalFiles = [&](int entryCount) { WriteCalibrationFiles(request, image, entryCount, editionFolder); };

    CliFrontEnd frontEnd(request, op);
    CreationResult result = CreateProfile(job, frontEnd, op);
    // Every outcome other than Created, a declined overwrite included, exits with 1.
    if (result.outcome != CreationOutcome::Created) return kExitFailure;
    // The main profile is printed first, then the present profile.
    std::printf("%s\n%s\n", result.profile.c_str(), result.presentProfile.c_str());
    return kExitOk;
}

}  // namespace
}  // namespace tqx::cli
