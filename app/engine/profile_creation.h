// Profile creation: from the scanned target, its registration marks and its
// reference data file to the main and the "present" ICC profiles, the
// calibration date in the settings file and the tonal calibration files.
// The front ends (the desktop program, tqx-cli, tests) supply the save
// dialog's answer, the result display and the operator.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "profgen.h"
#include "engine/scanner_identity.h"
#include "engine/target_image.h"

namespace tqx {

class Operator;

// What the save dialog answers: OK with the folder, the file name (ending
// in ".icm") and the description, or Cancel.
struct SaveProfileAnswer {
    bool accepted = false;
    std::filesystem::path folder;
    std::string fileName;
    std::string description;
    bool isNew = true;  // no profile existed at the path

    std::filesystem::path Path() const { return folder / fileName; }
};

// The parts of creation that are windows in the desktop program.
class ProfileCreationFrontEnd {
public:
    virtual ~ProfileCreationFrontEnd() = default;
    virtual SaveProfileAnswer AskSaveProfile() = 0;
    virtual void ShowResult(const std::filesystem::path& profile, bool isNew) = 0;
    // Closes the instruction and profiling windows and restores the main one.
    virtual void EndProfiling() = 0;
};

struct CalendarDate {
    int year = 0;
    int month = 0;  // 1-12
    int day = 0;
};

CalendarDate LocalToday();

struct ProfileCreationJob {
    std::string targetDataFile;
    ScannerIdentity scanner;
    bool film = false;
    TargetImage* image = nullptr;
    bool* kodakTarget = nullptr;  // the maker flag, refreshed from the data file
    VtxCreatInputProfileFn builder = nullptr;
    std::filesystem::path settingsFile;
    std::function<CalendarDate()> today = LocalToday;
    // Writes and distributes the tone and colour files for the target's
    // entry count; runs only after both profiles and the settings entry exist.
    std::function<void(int entryCount)> writeTonalFiles;
};

enum class CreationOutcome {
    Created,
    Cancelled,
    NoPatches,          // the pre-parse found no usable data
    SamplingOutside,    // message 2009
    PatchesDisagree,    // the sampled patches are not the reference's target
    ProfileNotWritten,  // the builder reported failure
    NotReady,           // no image or no builder bound
};

struct CreationResult {
    CreationOutcome outcome = CreationOutcome::NotReady;
    int patchCount = 0;
    std::filesystem::path profile;
    std::filesystem::path presentProfile;
};

CreationResult CreateProfile(const ProfileCreationJob& job, ProfileCreationFrontEnd& frontEnd, Operator& op);

// The description handed to the builder: at most 127 characters in a
// zero-filled buffer of 128 bytes.
using ProfileDescription = std::array<char, 128>;
ProfileDescription MakeDescription(const std::string& text);
// Appends " / present" as far as it fits in the buffer.
void AppendPresentSuffix(ProfileDescription& description);

// "sm%.4X_%.4Xrk_present.icm" and its kin.
std::string PresentProfileName(const ScannerIdentity& scanner, bool film);
// The key of the "Calibration Time" section, e.g. "4B17_0003_P" or "2c_R".
std::string CalibrationTimeKey(const ScannerIdentity& scanner, bool film);
std::string CalibrationTimeValue(const CalendarDate& date);

inline constexpr const char* kCalibrationTimeSection = "Calibration Time";

}  // namespace tqx
