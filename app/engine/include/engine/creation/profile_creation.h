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
#include "base/result.h"
#include "base/step_progress.h"
#include "engine/reference/patch_tables.h"
#include "engine/creation/scanner_identity.h"
#include "engine/planes/target_image.h"

namespace tqx::engine {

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

// The tone and colour files a run wrote (an empty path: not written).
struct CalibrationFiles {
    std::filesystem::path toneFile;
    std::filesystem::path colourFile;
};

// Everything creation works from, as values: it runs on a worker thread of
// the desktop program while the windows go on showing the session.
struct ProfileCreationJob {
    std::string targetDataFile;
    ScannerIdentity scanner;
    bool film = false;
    bool kodakTarget = true;  // the maker flag of the choice; the data file's own line decides
    VtxCreatInputProfileFn builder = nullptr;
    // The session's tables as creation starts: the builder's measurement
    // table and the gray scale the tonal files use.
    MeasurementTable measurements{};
    NeutralTable neutrals{};
    std::filesystem::path settingsFile;
    std::function<CalendarDate()> today = LocalToday;
    // Writes and distributes the tone and colour files for the target's
    // entry count from the scan's raw plane and the tables as creation left
    // them; runs only after both profiles and the settings entry exist. A
    // failure is warned of (2121, with the failure's text as its reason):
    // the profiles are in place.
    std::function<base::Result<CalibrationFiles>(const TargetImage& image, int entryCount, NeutralTable& neutrals,
                                                 const MeasurementTable& measurements)>
        writeTonalFiles;
};

// The pre-parse's tables are copies until the profiles are built, so that a
// Cancel in the save dialog leaves the session's tables as they were.
struct PreparedCreation {
    int patchCount = 0;
    MeasurementTable measurements{};
    NeutralTable neutrals{};
};

struct CreatedProfiles {
    std::filesystem::path profile;
    std::filesystem::path presentProfile;
    bool isNew = true;
    int patchCount = 0;
    // The tables as the builder and the tonal files took them, for the
    // session to keep, and the calibration files written.
    MeasurementTable measurements{};
    NeutralTable neutrals{};
    CalibrationFiles calibrationFiles;
};

// The first step of "Create Profile...": the pre-parse of the target data
// file. Quick; the front end asks the save dialog after it. Fails with the
// message of what is wrong with the data file (2013, 2100, 2102, 2012), or
// 2044 when no profile builder is bound.
base::Result<PreparedCreation> PrepareProfileCreation(const ProfileCreationJob& job);

// The rest, once the save dialog has answered: reference data, sampling of
// image (whose marks the operator placed), both profiles, the calibration
// date and the tonal files. Both profiles are built beside their targets
// under short temporary names and put in place together at the end, so that
// a failure, or a cancel between the steps, leaves any earlier pair
// untouched. A Cancel in the save dialog, or the operator's cancel through
// progress, ends it as cancelled. Warnings (a description the profiles cut,
// a calibration date or calibration files not written) come as notices.
base::Result<CreatedProfiles> BuildProfiles(const ProfileCreationJob& job, const TargetImage& image,
                                            const PreparedCreation& prepared, const SaveProfileAnswer& answer,
                                            base::StepProgress& progress);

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

}  // namespace tqx::engine
