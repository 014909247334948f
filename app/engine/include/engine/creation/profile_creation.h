// Profile creation: from the scanned target, its registration marks and its
// reference data file to the main and the "present" ICC profiles, the
// calibration date in the settings file and the tonal calibration files.
// The front ends (the desktop program, tqx-cli, tests) ask the save dialog
// between the two steps and show the result.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "profgen.h"
#include "engine/reference/patch_tables.h"
#include "engine/creation/scanner_identity.h"
#include "engine/planes/target_image.h"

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
    // The session's tables: the builder's measurement table and the gray
    // scale the tonal files use.
    MeasurementTable* measurements = nullptr;
    NeutralTable* neutrals = nullptr;
    std::filesystem::path settingsFile;
    std::function<CalendarDate()> today = LocalToday;
    // Writes and distributes the tone and colour files for the target's
    // entry count; runs only after both profiles and the settings entry
    // exist. Returns false when they could not be written.
    std::function<bool(int entryCount)> writeTonalFiles;

    bool Ready() const { return image && builder && measurements && neutrals; }
};

enum class CreationOutcome {
    Prepared,           // the pre-parse succeeded; the save dialog comes next
    Created,
    Cancelled,
    NoPatches,          // the pre-parse found no usable data
    SamplingOutside,    // message 2009
    PatchesDisagree,    // the sampled patches are not the reference's target
    ProfileNotWritten,  // the builder, or placing its file, failed
    NotReady,           // no image, no builder or no tables bound
};

// The pre-parse's tables are copies until the profiles are built, so that a
// Cancel in the save dialog leaves the session's tables as they were.
struct PreparedCreation {
    CreationOutcome outcome = CreationOutcome::NotReady;
    int patchCount = 0;
    MeasurementTable measurements{};
    NeutralTable neutrals{};
};

struct CreationResult {
    CreationOutcome outcome = CreationOutcome::NotReady;
    int patchCount = 0;
    std::filesystem::path profile;
    std::filesystem::path presentProfile;
    bool isNew = true;
};

// The first steps of "Create Profile...": the pre-parse of the target data
// file. Reports its failures through op; outcome Prepared when the save
// dialog may be asked. Quick; the front end asks the save dialog after it.
PreparedCreation PrepareProfileCreation(const ProfileCreationJob& job, Operator& op);

// The rest, once the save dialog has answered OK: reference data, sampling,
// both profiles, the calibration date and the tonal files. Both profiles are
// built beside their targets under short temporary names and put in place
// together at the end, so that a failure, or a cancel between the steps,
// leaves any earlier pair untouched. The front end shows the result and
// closes the profiling windows when the outcome is Created.
CreationResult BuildProfiles(const ProfileCreationJob& job, PreparedCreation& prepared,
                             const SaveProfileAnswer& answer, Operator& op);

// How much of the description a profile keeps (its ASCII text), for the
// main profile and the present one with its " / present".
inline constexpr size_t kStoredDescriptionBytes = 36;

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
